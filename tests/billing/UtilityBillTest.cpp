/*
 * Drives the meter-reading billing code against a test database. Tclass_ctr_CB fills a bill's
 * previous readings, prepares it from its tenancy and tenant, and computes its charges.
 * UtilityBillEntry wraps that in a start, choose-unit, save and edit cycle. Each test starts from
 * the rows inserted in SetUp and one open, empty cb dataset. It appends a bill row with newBill or
 * readPower and reads the written fields back. Tests change rules between calls and the next
 * computation follows the change, so billing works from this same rules object.
 */
#include "TestDatabase.h"
#include "billing/Tclass_ctr_CB.h"
#include "billing/UtilityCharges.h"
#include "billing/UtilityBillEntry.h"
#include "data/Dataset.h"
#include "framework/Clock.h"
#include "runtime/ProgramValues.h"
#include "tenancy/RentTerms.h"

#include <QSqlQuery>

// Unit 101 let to tenant 201 from 2023-10-05, settlement day 15, with check-in readings hot 10,
// cold 20, power 300, gas 40; every price 2, multiplier 1, no loss, no minimum.
class UtilityBillTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        // Runs first because every insert below goes through db.
        DatabaseTest::SetUp();
        // These two captions are the meter names that the refusal messages in
        // ARefusedComputationWritesNoChargeAndNamesTheMeterOrField are expected to contain.
        rules.meterCaptions[UtilityCharges::Cold] = QStringLiteral("冷水");
        rules.meterCaptions[UtilityCharges::Power] = QStringLiteral("电表");
        ProgramValues::current().CurrentOperator = Operator::withEveryPermission(QStringLiteral("管理员"));
        // Row 101 has expand5 2000, which comes back as fwzj_new, and expand10 true, which
        // AMonthBeforeTheTenancyOrOfAVacantUnitIsRefused sets to false to make the unit vacant.
        ASSERT_TRUE(db.execute(QStringLiteral(
            "insert into baseinfo (id, flag, code, dxze, expand30, expand5, expand10, z1, z2, z3, z4, z5, z6, z7, z8, "
            "z9, z10, bl1, bl2, bl3, bl4, bl5, bl6, bl7, bl8, bl9, bl10) values (101, 4, 'A101', 'N-1', '一区', 2000, true, "
            "2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)")));
        // Row 201's name, expand3 and expand2 come back on a prepared bill as lxr, qymc and sfzh.
        ASSERT_TRUE(db.execute(QStringLiteral(
            "insert into baseinfo (id, flag, name, expand2, expand3, expand4) values (201, 2, '甲公司', "
            "'110101199003070012', '张三', '13800000000')")));
        // jfdate 15 sets the day the billing period starts on, and jznum 2 is the head count
        // behind the per-head water fee of 45 in PreparedBillCarriesTenancyTenantAndCharges.
        ASSERT_TRUE(db.execute(QStringLiteral(
            "insert into client_into (id, fw_id, kh_id, istrue, jzlx, jfdate, jznum, startdate, enddate, cs_cb_date, "
            "rs, ls, df, mq) values (1, 101, 201, true, '季度交租', 15, 2, '2023-10-05', '2025-10-04', '2023-10-05', "
            "10, 20, 300, 40)")));
        // The filter matches no row, so the dataset opens empty with cb's columns and each test
        // appends its own bill.
        ASSERT_TRUE(bills.open(QStringLiteral("select * from cb where id = 0")));
    }

    void tenancy(const QString& assignments)
    {
        // The assignments are spliced unquoted into the SET clause, so callers pass SQL such as
        // "isls = true".
        ASSERT_TRUE(db.execute(QStringLiteral("update client_into set %1 where id = 1").arg(assignments)));
    }
    // A saved bill of the unit for a month with its readings and usages.
    void storedBill(int id, int month, double power, double powerUsage, const QString& readOn)
    {
        // Only power, power usage and read date vary; rs 11, ls 21 and mq 41 are the same for
        // every stored bill.
        ASSERT_TRUE(db.execute(QStringLiteral("insert into cb (id, fw_id, thismonth, istrue, isover, df, ydl, rs, ls, mq, "
                                              "cbdatetime) values (%1, 101, %2, true, false, %3, %4, 11, 21, 41, '%5')")
                                   .arg(id)
                                   .arg(month)
                                   .arg(power)
                                   .arg(powerUsage)
                                   .arg(readOn)));
    }
    // Appends bill 900 for unit 101, fills its previous readings with the tenancy's own day "15"
    // and quarterly rent, then sets all ten price columns to 2. Because the id is fixed, callers
    // cancel the row before appending another.
    void newBill(int month)
    {
        ASSERT_TRUE(bills.append());
        bills.setField(QStringLiteral("id"), 900);
        bills.setField(QStringLiteral("fw_id"), 101);
        billing.FillPreviousReadings(bills, month, 101, QStringLiteral("15"), RentTerms::Quarterly);
        for (const char* price : {"rsprice", "sfprice", "dfprice", "mqprice", "rsprice1", "rsprice2", "rsprice3",
                                  "rsprice4", "rsprice5", "rsprice6"})
            bills.setField(QString::fromLatin1(price), 2);
    }

    // Declared before billing, which is built from it, because members are initialised in
    // declaration order.
    EstateRules rules;
    Tclass_ctr_CB billing{db, rules};
    Dataset bills{db};
};

TEST_F(UtilityBillTest, PreviousReadingsComeFromOneCycleBackThenTheMonthBeforeThenTheCheckIn)
{
    // given adds stored bills, and cb is never cleared between cases, so each case also sees the
    // bills of the cases before it.
    struct Case {
        const char* name;
        std::function<void()> given;
        double previousPower;
        double previousUsage;
        QDate previousReadOn;
    };
    // Trace: with no bill the check-in gives 300, usage 0, read on 2023-10-05. Adding 202401 gives
    // 350. Adding 202311 while 202401 still exists gives 320, so the bill one quarter back
    // outranks the month before.
    const Case cases[] = {
        {"check-in", [] {}, 300, 0, QDate(2023, 10, 5)},
        {"month before", [&] { storedBill(1, 202401, 350, 30, QStringLiteral("2024-01-15")); }, 350, 30, QDate(2024, 1, 15)},
        {"one cycle back", [&] { storedBill(2, 202311, 320, 20, QStringLiteral("2023-11-15")); }, 320, 20, QDate(2023, 11, 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.given();
        newBill(202402);
        // 202311 is one quarter back from 202402 in every case, even when the values come from the
        // check-in or the 202401 bill.
        EXPECT_EQ(bills.integer(QStringLiteral("upthismonth")), 202311);
        EXPECT_DOUBLE_EQ(bills.number(QStringLiteral("upydl")), c.previousPower);
        // This month's power starts equal to the previous reading, so an untouched bill shows zero
        // power usage.
        EXPECT_DOUBLE_EQ(bills.number(QStringLiteral("df")), c.previousPower);
        EXPECT_DOUBLE_EQ(bills.number(QStringLiteral("up_db1")), c.previousUsage);
        EXPECT_EQ(bills.date(QStringLiteral("up_cbdatetime")), c.previousReadOn);
        // The period runs from day 15 of the bill month to day 15 a quarter later: 2024-02-15 to
        // 2024-05-15.
        EXPECT_EQ(bills.date(QStringLiteral("cb_update")), QDate(2024, 2, 15));
        EXPECT_EQ(bills.date(QStringLiteral("cb_thisdate")), QDate(2024, 5, 15));
        // Drops the appended row so the next case can append id 900 again.
        bills.cancel();
    }
}

TEST_F(UtilityBillTest, PreparedBillCarriesTenancyTenantAndCharges)
{
    // The lsfy values below are worked from this 7.5 and the tenancy's jznum 2.
    ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set expand11 = true, expand12 = 7.5 where id = 101")));
    newBill(202402);
    // df 400 over the check-in 300 gives power usage 100; fwzj 100 is added into zj.
    bills.setField(QStringLiteral("df"), 400);
    bills.setField(QStringLiteral("fwzj"), 100);
    ASSERT_TRUE(billing.PrepareUtilityBill(bills, 101, 202402));
    EXPECT_EQ(bills.text(QStringLiteral("lxr")), QStringLiteral("甲公司"));
    EXPECT_EQ(bills.text(QStringLiteral("qymc")), QStringLiteral("张三"));
    EXPECT_EQ(bills.text(QStringLiteral("sfzh")), QStringLiteral("110101199003070012"));
    EXPECT_EQ(bills.text(QStringLiteral("jfdate1")), QStringLiteral("29"));
    EXPECT_EQ(bills.date(QStringLiteral("enddate")), QDate(2025, 10, 4));
    EXPECT_DOUBLE_EQ(bills.number(QStringLiteral("fwzj_new")), 2000);
    // Two heads at 7.50 a month for a quarter; the cold-water meter is not read.
    EXPECT_DOUBLE_EQ(bills.number(QStringLiteral("lsfy")), 45);
    // 200 = usage 100 × price 2 × multiplier 1.
    EXPECT_DOUBLE_EQ(bills.number(QStringLiteral("ydfy")), 200);
    // 345 = lsfy 45 + ydfy 200 + fwzj 100.
    EXPECT_DOUBLE_EQ(bills.number(QStringLiteral("zj")), 345);
    EXPECT_DOUBLE_EQ(bills.number(QStringLiteral("ssje")), 345);

    // One month instead of a quarter: 2 heads × 7.5 = 15.
    rules.everyMonth = true;
    ASSERT_TRUE(billing.PrepareUtilityBill(bills, 101, 202402));
    EXPECT_DOUBLE_EQ(bills.number(QStringLiteral("lsfy")), 15);
    // Setting isls on the tenancy takes the per-head fee to 0.
    tenancy(QStringLiteral("isls = true"));
    ASSERT_TRUE(billing.PrepareUtilityBill(bills, 101, 202402));
    EXPECT_DOUBLE_EQ(bills.number(QStringLiteral("lsfy")), 0);
}

TEST_F(UtilityBillTest, ARefusedComputationWritesNoChargeAndNamesTheMeterOrField)
{
    struct Case {
        const char* name;
        std::function<void()> given;
        QString message;
    };
    // Each case breaks one input: ls 5 under the check-in 20, df 5 under 300, dfprice empty or
    // "inf", or a null Power loss base.
    const Case cases[] = {
        {"falling cold water", [&] { bills.setField(QStringLiteral("ls"), 5); }, QStringLiteral("冷水刻度本月刻度不能小于上月或初始刻度,请核对!")},
        {"falling power", [&] { bills.setField(QStringLiteral("df"), 5); }, QStringLiteral("(电表刻度)本月刻度不能小于上月或初始刻度,请核对!")},
        {"empty price", [&] { bills.setField(QStringLiteral("dfprice"), QVariant()); }, QStringLiteral("电表的单价（dfprice）为空或不是数值，请输入单价!")},
        {"infinite price", [&] { bills.setField(QStringLiteral("dfprice"), QStringLiteral("inf")); },
         QStringLiteral("电表的单价（dfprice）为空或不是数值，请输入单价!")},
        {"loss base no number", [&] { rules.lossBases[UtilityCharges::Power] = std::nullopt; },
         QStringLiteral("电表的损耗基数（login.ini 中的 sh3）不是数值，请改正后再抄表!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newBill(202402);
        bills.setField(QStringLiteral("rs"), 50); // would be charged if anything were written
        c.given();
        const Status computed = billing.ComputeUtilityCharges(bills, 0);
        EXPECT_EQ(computed.error(), c.message);
        // Both stay null, so the refusal comes before any field is written, even the hot-water
        // usage of 40 that rs 50 would give.
        EXPECT_TRUE(bills.value(QStringLiteral("rsyl")).isNull());
        EXPECT_TRUE(bills.value(QStringLiteral("zj")).isNull());
        bills.cancel();
        // Restores Power's loss base so the next iteration does not inherit the null one.
        rules.lossBases[UtilityCharges::Power] = 0.0;
    }
}

TEST_F(UtilityBillTest, AMissingLossBaseCountsAsNothing)
{
    // Gives the unit a loss rate of 0.1, which shows up as the power loss fee db_sh.
    ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set shl3 = 0.1 where id = 101")));
    newBill(202402);
    bills.setField(QStringLiteral("df"), 400);
    ASSERT_TRUE(billing.ComputeUtilityCharges(bills, 0));
    // 20 = 2 × (0 + 100) × 0.1: with no base set for Power, the base counts as 0.
    EXPECT_DOUBLE_EQ(bills.number(QStringLiteral("db_sh")), 20);
    rules.lossBases[UtilityCharges::Power] = 50;
    ASSERT_TRUE(billing.ComputeUtilityCharges(bills, 0));
    // 30 = 2 × (50 + 100) × 0.1.
    EXPECT_DOUBLE_EQ(bills.number(QStringLiteral("db_sh")), 30);
}

class UtilityBillEntryTest : public UtilityBillTest {
protected:
    void SetUp() override
    {
        UtilityBillTest::SetUp();
        // February 2024 is fixed so month defaults and read dates do not depend on the day the
        // tests run.
        Clock::setFixed(QDate(2024, 2, 20));
        ASSERT_TRUE(entry.list());
    }
    // Runs the whole entry cycle for one month and returns the first failing Status, so a test
    // sees which step refused. The default confirm answers yes to any question.
    Status readPower(int month, double power, const Confirm& confirm = [](const QString&) { return true; })
    {
        if (Status started = entry.startNew(); !started)
            return started;
        // 202402 is split into year "2024" and month "2".
        bills.setField(QStringLiteral("cb_year"), QString::number(month / 100));
        bills.setField(QStringLiteral("cb_month"), QString::number(month % 100));
        if (Status chosen = entry.unitChosen(SelectedUnit{101, QStringLiteral("A101"), QStringLiteral("N-1"), QStringLiteral("一区")}); !chosen)
            return chosen;
        bills.setField(QStringLiteral("df"), power);
        return entry.save(confirm, QStringLiteral("管理员"));
    }
    int billCount()
    {
        return db.scalar(QStringLiteral("select count(*) from cb where fw_id = 101")).toInt();
    }

    UtilityBillEntry entry{bills, billing};
};

TEST_F(UtilityBillEntryTest, OneBillPerUnitAndMonthWhileEditingTheBillIsAccepted)
{
    ASSERT_TRUE(readPower(202402, 350));
    EXPECT_EQ(bills.text(QStringLiteral("oprman_cb")), QStringLiteral("管理员"));
    // Month "2" is stored zero-padded.
    EXPECT_EQ(bills.text(QStringLiteral("cb_month")), QStringLiteral("02"));
    // 100 = (350 − check-in 300) × 2.
    EXPECT_DOUBLE_EQ(bills.number(QStringLiteral("ydfy")), 100);
    // A second bill for the same unit and month is refused even after the first was saved.
    EXPECT_EQ(readPower(202402, 360).error(), UtilityBillEntry::OneReadingPerMonth);
    entry.cancel();
    ASSERT_TRUE(entry.list());
    ASSERT_TRUE(entry.edit(QStringLiteral("管理员")));
    bills.setField(QStringLiteral("df"), 380);
    // Re-saving the edited bill is not counted as a second bill: the count stays 1 and ydfy
    // becomes (380 − 300) × 2 = 160.
    ASSERT_TRUE(entry.save([](const QString&) { return true; }, QStringLiteral("管理员")));
    EXPECT_EQ(billCount(), 1);
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("select ydfy from cb where fw_id = 101")).toDouble(), 160);
}

TEST_F(UtilityBillEntryTest, TheDatabaseHoldsTheRuleForASecondWorkstation)
{
    ASSERT_TRUE(readPower(202402, 350));
    Database other;
    ASSERT_TRUE(openSecond(other));
    // This raw insert on a second connection bypasses UtilityBillEntry, yet the duplicate 202402
    // row is refused while 202403 is accepted.
    EXPECT_FALSE(other.execute(QStringLiteral("insert into cb (id, fw_id, thismonth, istrue) values (77, 101, 202402, true)")));
    EXPECT_TRUE(other.execute(QStringLiteral("insert into cb (id, fw_id, thismonth, istrue) values (78, 101, 202403, true)")));
}

TEST_F(UtilityBillEntryTest, AMonthBeforeTheTenancyOrOfAVacantUnitIsRefused)
{
    // 202309 is before the tenancy's start month of 202310.
    EXPECT_EQ(readPower(202309, 350).error(), QStringLiteral("抄表月份不能小于入住开始月份!"));
    entry.cancel();
    // Clearing expand10 makes the unit vacant.
    ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set expand10 = false where id = 101")));
    EXPECT_EQ(readPower(202402, 350).error(), QStringLiteral("房号该房间还未出租,不能进行抄表处理!"));
    entry.cancel();
    // Neither refused read left a row.
    EXPECT_EQ(billCount(), 0);
}

TEST_F(UtilityBillEntryTest, ATenancyWithoutRentCycleClearsTheChosenUnit)
{
    tenancy(QStringLiteral("jzlx = ''"));
    const Status read = readPower(202402, 350);
    EXPECT_EQ(read.error(), QStringLiteral("客户入住的地方存在没有设置[收费类型]的记录,请先在客户入住功能里进行纠正,再进行处理!"));
    // The refusal also clears the chosen unit from the bill.
    EXPECT_TRUE(bills.value(QStringLiteral("fw_id")).isNull());
    EXPECT_TRUE(bills.text(QStringLiteral("fw_code")).isEmpty());
}

TEST_F(UtilityBillEntryTest, AMonthEndTenancysFirstSaveMovesItsPeriodToTheNextMonthOnce)
{
    // A start day of 0 with monthly rent is the month-end case the test name refers to.
    tenancy(QStringLiteral("jfdate = 0, jzlx = '月交租'"));
    ASSERT_TRUE(readPower(202402, 350));
    // The first save moves the period to the whole of March, while the read date is 2024-02-29,
    // the last day of the bill month.
    EXPECT_EQ(bills.date(QStringLiteral("cb_update")), QDate(2024, 3, 1));
    EXPECT_EQ(bills.date(QStringLiteral("cb_thisdate")), QDate(2024, 3, 31));
    EXPECT_EQ(bills.date(QStringLiteral("cbdatetime")), QDate(2024, 2, 29));
    ASSERT_TRUE(entry.edit(QStringLiteral("管理员")));
    ASSERT_TRUE(entry.save([](const QString&) { return true; }, QStringLiteral("管理员")));
    // A second save leaves the dates unchanged, so the move happens once.
    EXPECT_EQ(bills.date(QStringLiteral("cb_update")), QDate(2024, 3, 1));
    EXPECT_EQ(bills.date(QStringLiteral("cb_thisdate")), QDate(2024, 3, 31));
}

TEST_F(UtilityBillEntryTest, PricesEditedOnABillAreTheUnitsForTheNextBill)
{
    ASSERT_TRUE(entry.startNew());
    // Only the month is set; the year is left to the entry.
    bills.setField(QStringLiteral("cb_month"), QStringLiteral("2"));
    ASSERT_TRUE(entry.unitChosen(SelectedUnit{101, QStringLiteral("A101")}));
    // 1.25 replaces the unit's price of 2, so ydfy = (400 − 300) × 1.25 = 125.
    bills.setField(QStringLiteral("dfprice"), 1.25);
    bills.setField(QStringLiteral("df"), 400);
    ASSERT_TRUE(entry.save([](const QString&) { return true; }, QStringLiteral("管理员")));
    EXPECT_DOUBLE_EQ(bills.number(QStringLiteral("ydfy")), 125);
    ASSERT_TRUE(entry.startNew());
    bills.setField(QStringLiteral("cb_month"), QStringLiteral("3"));
    ASSERT_TRUE(entry.unitChosen(SelectedUnit{101, QStringLiteral("A101")}));
    // The next bill takes its price from the one just saved, and its previous power of 400 from
    // the February bill as the month before.
    EXPECT_DOUBLE_EQ(bills.number(QStringLiteral("dfprice")), 1.25);
    EXPECT_DOUBLE_EQ(bills.number(QStringLiteral("upydl")), 400);
}

TEST_F(UtilityBillEntryTest, AnAbnormalUsageIsConfirmedBeforeSaving)
{
    rules.usageLimits[UtilityCharges::Power] = 100;
    // This gives 202402 its previous readings from one quarter back: power 320, usage 20.
    storedBill(500, 202311, 320, 20, QStringLiteral("2023-11-15"));
    QString asked;
    const Confirm no = [&asked](const QString& question) {
        asked = question;
        return false;
    };
    // 500 − 320 = 180 against last usage 20 is a gap over 100, so the question is asked and
    // declined.
    const Status declined = readPower(202402, 500, no);
    EXPECT_FALSE(declined.ok());
    // A declined save fails with an empty error, unlike a refusal, which names its reason.
    EXPECT_TRUE(declined.error().isEmpty());
    EXPECT_EQ(asked, QStringLiteral("电表的本月用量与上月用量相差超过设定的异常值，请核对刻度。是否仍然保存？"));
    // Only the stored bill exists.
    EXPECT_EQ(billCount(), 1);
    // The bill stays in edit mode, so saving again needs no retyping.
    EXPECT_TRUE(bills.isEditing());
    const Status confirmed = entry.save([](const QString&) { return true; }, QStringLiteral("管理员"));
    EXPECT_TRUE(confirmed) << confirmed.error().toStdString();
    EXPECT_EQ(billCount(), 2);
}
