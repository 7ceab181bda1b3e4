/*
 * Tests that LedgerBuilder fills the dzday ledger table from the estate's money sources over a
 * date range, and that BatchLock restamps the bills of a range. The fixture lets one unit through
 * EstateBuilder and seeds other rows with raw SQL. Each test then calls buildFor and reads one
 * dzday column back through ledger(). ledger() always sorts by thismonth, then czy, then ssje, so
 * every expected list is written in that order. Sources dated on different days therefore come
 * back in date order.
 */
#include "admin/EstateBuilder.h"
#include "TestDatabase.h"
#include "data/Dataset.h"
#include "framework/Clock.h"
#include "reports/LedgerBuilder.h"
#include "reports/ReportQueries.h"

class LedgerTest : public DatabaseTest {
protected:
    // The base SetUp runs first so the database is ready before letUnit writes to it through
    // build. The returned id is kept in unit for the readings and rent bills the tests add.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        EstateBuilder::LetUnit lease;
        lease.code = QStringLiteral("A#101");
        unit = build.letUnit(lease);
    }
    // Inserts one check-in for unit 500 / B#1 with istrue false. The received amount is bound to
    // both hj and ysje, so what was due equals what was received. The deposit goes to sbyj and
    // comes out in the ledger's cqgf column. Rows with the same day and memo are summed into one
    // ledger row.
    void checkIn(int id, const char* day, double received, const char* memo, double deposit = 1000)
    {
        SqlStatement insert(QStringLiteral(
            "insert into client_into (id, fw_id, fw_code, glc, zkhname, kdrq, hj, ysje, sbyj, yjfy, memo, jzlx_old, "
            "istrue) values (:id, 500, 'B#1', '一号厂区', '乙公司', :day, :hj, :hj, :yj, 800, :memo, '月交租', false)"));
        insert.bind(QStringLiteral("id"), id)
            .bind(QStringLiteral("day"), QString::fromLatin1(day))
            .bind(QStringLiteral("hj"), received)
            .bind(QStringLiteral("yj"), deposit)
            .bind(QStringLiteral("memo"), QString::fromUtf8(memo));
        ASSERT_TRUE(db.execute(insert));
    }
    // Reads all of dzday with no filter and turns each value into text, so amounts compare as
    // strings such as "120" or "-500". A failed open is only an EXPECT failure, and the helper
    // then returns an empty list.
    QStringList ledger(const char* column)
    {
        Dataset rows(db);
        EXPECT_TRUE(rows.open(QStringLiteral("select * from dzday order by thismonth, czy, ssje")));
        QStringList values;
        for (int row = 0; row < rows.rowCount(); ++row)
            values << rows.value(row, QString::fromLatin1(column)).toString();
        return values;
    }
    // lastError is overwritten on every call, success included, so it always holds the most recent
    // build's message.
    bool buildFor(const QDate& from, const QDate& to)
    {
        QString error;
        const bool ok = LedgerBuilder(db).build(from, to, &error);
        lastError = error;
        return ok;
    }

    // Fixture members are built before SetUp runs, so build already holds db when SetUp calls
    // letUnit.
    EstateBuilder build{db};
    int unit = 0;
    QString lastError;
};

// Two paid readings on consecutive days and a one-day range: only the 03-05 reading may appear.
// thismonth holds that day as yyyyMMdd, and 120 is what one paid EstateBuilder reading brings in,
// the same figure the all-sources test expects.
TEST_F(LedgerTest, ASingleDayTakesOnlyThatDaysMovements)
{
    build.reading(unit, 202403, {}, true, QDate(2024, 3, 5));
    build.reading(unit, 202404, {}, true, QDate(2024, 3, 6));
    ASSERT_TRUE(buildFor(QDate(2024, 3, 5), QDate(2024, 3, 5))) << lastError.toStdString();
    EXPECT_EQ(ledger("thismonth"), QStringList{QStringLiteral("20240305")});
    EXPECT_EQ(ledger("ssje"), QStringList{QStringLiteral("120")});
}

// Both rows fall inside the range, but the reading is unpaid and the cb_zj row has isover false,
// so neither reaches the ledger.
TEST_F(LedgerTest, UnpaidBillsNeverReachTheLedger)
{
    build.reading(unit, 202403, {}, false, QDate(2024, 3, 5));
    ASSERT_TRUE(db.execute(QStringLiteral("insert into cb_zj (id, fw_id, isover, cldate, ssje) values (9, 1, false, "
                                          "'2024-03-05', 500)")));
    ASSERT_TRUE(buildFor(QDate(2024, 3, 1), QDate(2024, 3, 31)));
    EXPECT_TRUE(ledger("czy").isEmpty());
}

// Both the refunded amount (tfje 500) and the returned deposit (yj 1000) are entered negated, in
// ssje and cqgf. czy joins the source's marker and the memo with ★.
TEST_F(LedgerTest, ARefundAndItsDepositAreEnteredAsMoneyOut)
{
    ASSERT_TRUE(db.execute(QStringLiteral("insert into tf (id, fw_code, lxr, tfdate, tfje, yj, memo) values (1, "
                                          "'A#101', '甲公司', '2024-03-08', 500, 1000, '合同到期')")));
    ASSERT_TRUE(buildFor(QDate(2024, 3, 1), QDate(2024, 3, 31)));
    EXPECT_EQ(ledger("czy"), QStringList{QStringLiteral("退房★合同到期")});
    EXPECT_EQ(ledger("ssje"), QStringList{QStringLiteral("-500")});
    EXPECT_EQ(ledger("cqgf"), QStringList{QStringLiteral("-1000")});
}

// Two check-ins share the day and memo, so they fold into one row: 3000 + 2000 = 5000 received and
// 1000 + 1000 = 2000 deposit. The third has its own memo and stays a separate row of 700 with a
// deposit of 1000.
TEST_F(LedgerTest, CheckInsOfOneDayAndRemarkAreGroupedIntoOneRow)
{
    checkIn(1, "2024-03-10", 3000, "首期");
    checkIn(2, "2024-03-10", 2000, "首期");
    checkIn(3, "2024-03-10", 700, "补签");
    ASSERT_TRUE(buildFor(QDate(2024, 3, 10), QDate(2024, 3, 10)));
    EXPECT_EQ(ledger("czy"), (QStringList{QStringLiteral("入住★补签"), QStringLiteral("入住★首期")}));
    EXPECT_EQ(ledger("ssje"), (QStringList{QStringLiteral("700"), QStringLiteral("5000")}));
    EXPECT_EQ(ledger("cqgf"), (QStringList{QStringLiteral("1000"), QStringLiteral("2000")}));
}

// One source per day from 03-02 to 03-09, so the thismonth sort lists them in seed order. The
// baseinfo row with flag 23 comes out negated (-80), the flag 8 row stays positive (50), and the
// flag 29 row appears as 500. The refund comes out as -200.
TEST_F(LedgerTest, EverySourceAppearsOnceWithItsMarkerAndSign)
{
    checkIn(1, "2024-03-02", 3000, "");
    ASSERT_TRUE(db.execute(QStringLiteral(
        "insert into baseinfo (id, flag, name, expand2, expand12, expand9, expand20) values "
        "(300, 23, '修水管', '维修', 80, '2024-03-03', '厂区'), (301, 8, null, '停车费', 50, '2024-03-04', '月卡'), "
        "(302, 29, '赵六', null, 500, '2024-03-05', null)")));
    // Only rows 301 and 302 get a code. Row 300 keeps none, yet its ledger fw_code is built from
    // name and expand2 joined by '/', as the last check shows.
    ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set code = 'A#101' where id in (301, 302)")));
    ASSERT_TRUE(db.execute(QStringLiteral("insert into tf (id, fw_code, tfdate, tfje, yj) values (1, 'A#101', "
                                          "'2024-03-06', 200, 0)")));
    build.reading(unit, 202403, {}, true, QDate(2024, 3, 7));
    build.rentBill(unit, 202403, 1000, QDate(2024, 3, 8));
    // expand9 carries a time of day, and the row still lands on 03-09 as the last entry.
    ASSERT_TRUE(db.execute(QStringLiteral("insert into bfy (fw_id, code, expand9, hj, expand20) values (1, 'A#101', "
                                          "'2024-03-09 16:20:00', 66, '补电费')")));
    ASSERT_TRUE(buildFor(QDate(2024, 3, 1), QDate(2024, 3, 31)));
    EXPECT_EQ(ledger("czy"), (QStringList{QStringLiteral("入住★"), QStringLiteral("其他支出★厂区"),
                                          QStringLiteral("其他收入★月卡"), QStringLiteral("定金★"),
                                          QStringLiteral("退房★"), QStringLiteral("水电费用★正常结算时间"),
                                          QStringLiteral("收取租金★结算月份202403"), QStringLiteral("中途补费★补电费")}));
    EXPECT_EQ(ledger("ssje"), (QStringList{QStringLiteral("3000"), QStringLiteral("-80"), QStringLiteral("50"),
                                           QStringLiteral("500"), QStringLiteral("-200"), QStringLiteral("120"),
                                           QStringLiteral("1000"), QStringLiteral("66")}));
    EXPECT_EQ(ledger("fw_code").at(1), QStringLiteral("修水管/维修"));
}

// A first successful build leaves one row. Dropping bfy makes the next build fail, with an error
// naming that source, and the earlier row is still there afterwards. A reversed range is refused
// with its own message.
TEST_F(LedgerTest, AFailingSourceLeavesTheLastLedgerAsItWas)
{
    build.reading(unit, 202403, {}, true, QDate(2024, 3, 7));
    ASSERT_TRUE(buildFor(QDate(2024, 3, 1), QDate(2024, 3, 31)));
    ASSERT_TRUE(db.execute(QStringLiteral("drop table bfy")));
    EXPECT_FALSE(buildFor(QDate(2024, 3, 1), QDate(2024, 3, 31)));
    EXPECT_TRUE(lastError.contains(QStringLiteral("中途补费")));
    EXPECT_EQ(ledger("czy"), QStringList{QStringLiteral("水电费用★正常结算时间")});
    EXPECT_FALSE(buildFor(QDate(2024, 3, 31), QDate(2024, 3, 1)));
    EXPECT_EQ(lastError, QStringLiteral("开始日期不能大于结束日期"));
}

// Of the three bills, only the paid one dated inside March gets the locker's name. It overwrites
// the name already stored on it. The April one lies outside the range, and the February one dated
// in March is unpaid.
TEST_F(LedgerTest, BatchLockRestampsEveryRecordOfTheRange)
{
    const int bill = build.reading(unit, 202403, {}, true, QDate(2024, 3, 7));
    build.reading(unit, 202404, {}, true, QDate(2024, 4, 7));
    build.reading(unit, 202402, {}, false, QDate(2024, 3, 7));
    ASSERT_TRUE(db.execute(QStringLiteral("update cb set js_man = '李四' where id = %1").arg(bill)));
    QList<int> steps;
    QString error;
    // The callback records each progress value, and the lock reports eight steps numbered 1 to 8.
    ASSERT_TRUE(BatchLock(db).lock(QDate(2024, 3, 1), QDate(2024, 3, 31), QStringLiteral("张三"), [&steps](int done) { steps << done; }, &error));
    EXPECT_EQ(steps, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(db.scalar(QStringLiteral("select js_man from cb where id = %1").arg(bill)).toString(), QStringLiteral("张三"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from cb where js_man = '张三'")), 1);
}

// A rent bill of 1,125 due (rent 1,000 with 125 carried from before) of which 900 was paid: the
// ledger and the statements read from it keep what was received, what was due and what is left
// apart.
TEST_F(LedgerTest, APartPaidRentBillShowsReceivedDueAndLeftApart)
{
    // Carried 125 plus rent 1000 makes 1125 due; 900 paid leaves 225 in yskye.
    ASSERT_TRUE(db.execute(QStringLiteral(
        "insert into cb_zj (id, fw_id, fw_code, glc, thismonth, istrue, isover, cldate, fwzj, up_yskye, zj, ysje, ssje, yskye) "
        "values (9, %1, 'A#101', '一号厂区', 202403, true, true, '2024-03-08', 1000, 125, 1125, 1125, 900, 225)")
                               .arg(unit)));
    ASSERT_TRUE(buildFor(QDate(2024, 3, 1), QDate(2024, 3, 31))) << lastError.toStdString();
    // The ledger keeps the parts apart: ssje takes the 900 received, ysje the 1125 due, wsfy the
    // 125 carried from up_yskye, gz the 225 left, and zj the 1000 rent.
    EXPECT_EQ(ledger("ssje"), QStringList{QStringLiteral("900")});
    EXPECT_EQ(ledger("ysje"), QStringList{QStringLiteral("1125")});
    EXPECT_EQ(ledger("wsfy"), QStringList{QStringLiteral("125")});
    EXPECT_EQ(ledger("gz"), QStringList{QStringLiteral("225")});
    EXPECT_EQ(ledger("zj"), QStringList{QStringLiteral("1000")});

    Dataset summary(db);
    // The daily summary is read from the ledger just built. It subtracts the carried 125 from the
    // amount due (1125 - 125 = 1000), so what is left this time is 1000 - 900 = 100.
    ASSERT_TRUE(summary.open(ReportQueries::dailySummary())) << summary.lastError().toStdString();
    ASSERT_EQ(summary.rowCount(), 1);
    EXPECT_DOUBLE_EQ(summary.number(QStringLiteral("ssje")), 900);
    EXPECT_DOUBLE_EQ(summary.number(QStringLiteral("ysje")), 1000) << "due this time, without what was carried";
    EXPECT_DOUBLE_EQ(summary.number(QStringLiteral("cy")), 100) << "left this time, without what was carried";

    Dataset detail(db);
    // The detail for A#101 gives the 900 received, 1000 in hj1 and the full 225 still owed.
    ASSERT_TRUE(detail.open(ReportQueries::ledgerDetail(QStringLiteral("A#101"), {}))) << detail.lastError().toStdString();
    ASSERT_EQ(detail.rowCount(), 1);
    EXPECT_DOUBLE_EQ(detail.number(QStringLiteral("ssje")), 900);
    EXPECT_DOUBLE_EQ(detail.number(QStringLiteral("hj1")), 1000);
    EXPECT_DOUBLE_EQ(detail.number(QStringLiteral("gz")), 225);
}
