/*
 * Runs the monthly rent run against a test database and reads its bills back from cb_zj one column
 * at a time. RentAccounting::run takes a yyyymm month and an operator name, and yields either the
 * count and total due of the bills it made or an error text. The fixture fixes the clock, lets two
 * units, and shares one EstateRules object that tests widen between runs. Other tests check that a
 * failed run leaves nothing behind, that two worker processes bill each unit once, that the
 * database keeps one open bill per unit and month across an upgrade, and that the window drives
 * the same run.
 */
#include "TestDatabase.h"
#include "data/AuditTrail.h"
#include "WindowTest.h"
#include "billing/ui/Tfrm_zj.h"
#include "TestEngine.h"
#include "admin/EstateBuilder.h"
#include "billing/RentAccounting.h"
#include "framework/AmountInWords.h"
#include "framework/Clock.h"

#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QDateTime>
#include <QProcess>
#include <QSqlQuery>

// April 2024: A#101 monthly, rent 1000 and fee 100, 150 owed, paid until 15 April (due);
// A#102 paid until June (not due unless every unit is billed).
class RentAccountingTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Fixing today at 10 April puts A#101's paid-until day of 15 April inside the current
        // month; TearDown resets the clock so later tests see the real date.
        Clock::setFixed(QDate(2024, 4, 10));
        // The builder needs the database that DatabaseTest::SetUp opened, so it is made here
        // rather than at construction, which is why the member is a std::optional.
        build.emplace(db);
        EstateBuilder::LetUnit due;
        due.paidUntil = QDate(2024, 4, 15);
        due.balance = 150;
        owing = build->letUnit(due);
        // The 100 stored in expand13 of A#101's row is the fee the first test expects back in the
        // bill's dsf column.
        ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set expand13 = 100 where id = %1").arg(owing)));
        EstateBuilder::LetUnit ahead;
        ahead.code = QStringLiteral("A#102");
        ahead.paidUntil = QDate(2024, 6, 15);
        build->letUnit(ahead);
        build->recordIssuedIds();
    }
    void TearDown() override
    {
        Clock::reset();
        DatabaseTest::TearDown();
    }
    // The column name is spliced into the SQL text because a name cannot be a bound parameter,
    // while code and month are bound; the month defaults to 202404, the month most runs bill.
    QVariant billValue(const QString& code, const char* column, int month = 202404)
    {
        SqlStatement read(QStringLiteral("select %1 from cb_zj where fw_code = :code and thismonth = :month").arg(QString::fromLatin1(column)));
        return db.scalar(read.bind(QStringLiteral("code"), code).bind(QStringLiteral("month"), month));
    }
    // Counts bills of every month, so it shows both that a repeated run added nothing and how many
    // months have been billed.
    int bills() { return db.scalar(QStringLiteral("select count(*) from cb_zj")).toInt(); }

    // Declared before accounting so it exists when accounting is built from it; tests change its
    // flags afterwards and expect the next run to follow them.
    EstateRules rules;
    std::optional<EstateBuilder> build;
    RentAccounting accounting{db, rules};
    // The id letUnit returned for A#101, used to change that unit's rows directly.
    int owing = 0;
};

TEST_F(RentAccountingTest, ADueUnitsBillCarriesRentFeesAndArrears)
{
    // For the one due unit, 1000 rent plus the 100 fee plus the 150 owed gives the 1250 expected
    // in due, zj and ssje.
    const auto made = accounting.run(202404, QStringLiteral("管理员"));
    ASSERT_TRUE(made) << made.error().toStdString();
    EXPECT_EQ(made->bills, 1);
    EXPECT_DOUBLE_EQ(made->due, 1250);
    const QString unit = QStringLiteral("A#101");
    EXPECT_DOUBLE_EQ(billValue(unit, "fwzj").toDouble(), 1000);
    EXPECT_DOUBLE_EQ(billValue(unit, "dsf").toDouble(), 100);
    EXPECT_DOUBLE_EQ(billValue(unit, "up_yskye").toDouble(), 150);
    EXPECT_DOUBLE_EQ(billValue(unit, "zj").toDouble(), 1250);
    EXPECT_DOUBLE_EQ(billValue(unit, "ssje").toDouble(), 1250);
    EXPECT_EQ(billValue(unit, "dxze").toString(), AmountInWords(1250));
    // A monthly tenancy paid until 15 April settles on the 15th, and its bill runs one month on,
    // to 15 May.
    EXPECT_EQ(billValue(unit, "jfdate1").toString(), QStringLiteral("15"));
    EXPECT_EQ(billValue(unit, "cbdatetime").toString().left(10), QStringLiteral("2024-04-15"));
    EXPECT_EQ(billValue(unit, "zjyxq").toString().left(10), QStringLiteral("2024-05-15"));
    EXPECT_EQ(billValue(unit, "oprman_cb").toString(), QStringLiteral("管理员"));
    EXPECT_EQ(billValue(unit, "cb_month").toString(), QStringLiteral("4"));

    // With everyUnit, A#102 is billed although paid until June; A#101 already has its April bill,
    // so this run adds one bill and its due is that bill's ysje alone.
    rules.everyUnit = true;
    const auto second = accounting.run(202404, QStringLiteral("管理员"));
    ASSERT_TRUE(second);
    EXPECT_EQ(bills(), 2);
    EXPECT_DOUBLE_EQ(billValue(QStringLiteral("A#102"), "fwzj").toDouble(), 1000);
    EXPECT_DOUBLE_EQ(second->due, billValue(QStringLiteral("A#102"), "ysje").toDouble()) << "the run's own bills only";
}

TEST_F(RentAccountingTest, AnotherMonthIsStampedWhileTheCurrentMonthsBillsStillCount)
{
    // The month passed in is stamped on the bill even though the clock is in April.
    ASSERT_TRUE(accounting.run(202405, QStringLiteral("管理员")));
    EXPECT_EQ(billValue(QStringLiteral("A#101"), "thismonth", 202405).toInt(), 202405);
    ASSERT_TRUE(accounting.run(202405, QStringLiteral("管理员")));
    EXPECT_EQ(bills(), 1) << "a month billed already is not billed again";
    // Billing April after May still adds A#101's April bill, because an existing bill blocks a
    // repeat only for its own month.
    ASSERT_TRUE(accounting.run(202404, QStringLiteral("管理员")));
    EXPECT_EQ(bills(), 2);
    ASSERT_TRUE(accounting.run(202404, QStringLiteral("管理员")));
    EXPECT_EQ(bills(), 2);
}

TEST_F(RentAccountingTest, AnEmptyRoomNumberIsSkippedAndNoCandidateMakesNothing)
{
    // A code of a single space counts as empty; A#102 is not due, so no unit is left and the run
    // still succeeds with zero bills.
    ASSERT_TRUE(db.execute(QStringLiteral("update client_into set fw_code = ' ' where fw_id = %1").arg(owing)));
    const auto made = accounting.run(202404, QStringLiteral("管理员"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->bills, 0);
    EXPECT_EQ(bills(), 0);
}

TEST_F(RentAccountingTest, AMonthEndTenancyIsBilledForTheNextWholeMonthAndADailyOneKeepsNoDate)
{
    // A pay day of 0 marks a month-end tenancy: billed in April, it settles on 30 April and covers
    // the whole of May.
    ASSERT_TRUE(db.execute(QStringLiteral("update client_into set jfdate = 0 where fw_id = %1").arg(owing)));
    ASSERT_TRUE(accounting.run(202404, QStringLiteral("管理员")));
    const QString unit = QStringLiteral("A#101");
    EXPECT_EQ(billValue(unit, "cb_update").toString().left(10), QStringLiteral("2024-05-01"));
    EXPECT_EQ(billValue(unit, "cb_thisdate").toString().left(10), QStringLiteral("2024-05-31"));
    EXPECT_EQ(billValue(unit, "jfdate1").toString(), QStringLiteral("30"));
    EXPECT_EQ(billValue(unit, "cbdatetime").toString().left(10), QStringLiteral("2024-04-30"));

    // Bills are cleared so the daily tenancy is billed afresh for April instead of being skipped
    // as already billed.
    ASSERT_TRUE(db.execute(QStringLiteral("delete from cb_zj")));
    ASSERT_TRUE(db.execute(QStringLiteral("update client_into set jzlx = '按天交租', jfdate = 15 where fw_id = %1").arg(owing)));
    ASSERT_TRUE(accounting.run(202404, QStringLiteral("管理员")));
    EXPECT_TRUE(billValue(unit, "zjyxq").isNull());
}

TEST_F(RentAccountingTest, AFailureInTheMiddleLeavesNoBillOfTheRun)
{
    // Both units are billed and the database refuses only A#102's insert; whichever bill is
    // written first, none may remain once the run fails.
    rules.everyUnit = true;
    ASSERT_TRUE(TestEngine::RefuseWrites(db, QStringLiteral("insert"), QStringLiteral("cb_zj"),
                                         QStringLiteral("new.fw_code = 'A#102'"), QStringLiteral("injected")));
    const auto made = accounting.run(202404, QStringLiteral("管理员"));
    EXPECT_FALSE(made);
    EXPECT_TRUE(made.error().startsWith(QStringLiteral("每月租金核算失败，本次没有生成任何租金单：")));
    EXPECT_EQ(bills(), 0);
}

class RentAccountingWindowTest : public WindowTest {};

TEST_F(RentAccountingWindowTest, TheWindowMakesTheBillsOfTheMonthChosenAndSaysItIsDone)
{
    // This fixture has no TearDown of its own for the clock, so it is reset at the end of the
    // test.
    Clock::setFixed(QDate(2024, 4, 10));
    EstateBuilder build(dm->db());
    EstateBuilder::LetUnit due;
    due.paidUntil = QDate(2024, 4, 15);
    build.letUnit(due);
    build.recordIssuedIds();
    Tfrm_zj window(*dm);
    // The month box starts at the clock's month; choosing 5 makes the run bill May.
    EXPECT_EQ(window.monthBox()->value(), 4);
    window.monthBox()->setValue(5);
    window.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    const double billed = dm->db().scalar(QStringLiteral("select sum(ysje) from cb_zj where thismonth = 202405")).toDouble();
    // The message carries the bill count and the sum of ysje with two decimals, so the expected
    // text is built from the sum actually stored.
    EXPECT_EQ(messages.last(), QStringLiteral("处理完毕！共生成 1 张租金单，应收合计 %1 元。").arg(billed, 0, 'f', 2));
    EXPECT_EQ(count(QStringLiteral("select count(*) from cb_zj where thismonth = 202405")), 1);
    // The progress bar ends at the number of bills made, here 1.
    EXPECT_EQ(window.progress()->value(), 1);
    // A second click finds May already billed and reports that nothing was needed.
    window.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    EXPECT_EQ(messages.last(), QStringLiteral("处理完毕！本月没有需要生成的租金单。"));
    Clock::reset();
}

// The ids are taken and the first bill written before the second is set aside by the database: the
// run refuses, and neither bill nor the ids stay.
TEST_F(RentAccountingTest, ARunRefusedAfterItsFirstWritesLeavesNoBillAndNoIdTaken)
{
    rules.everyUnit = true;
    const QVariant idsBefore = db.scalar(QStringLiteral("select count(*) from maxvalue where tablename = 'cb_zj'"));
    // The database sets A#102's insert aside instead of refusing it with a message; the run must
    // still fail and undo A#101's bill and the ids it took, so the maxvalue count for cb_zj
    // matches the one read before.
    ASSERT_TRUE(TestEngine::IgnoreWrites(db, QStringLiteral("insert"), QStringLiteral("cb_zj"), QStringLiteral("new.fw_code = 'A#102'")));
    const auto made = accounting.run(202404, QStringLiteral("管理员"));
    EXPECT_FALSE(made);
    EXPECT_TRUE(made.error().startsWith(QStringLiteral("每月租金核算失败，本次没有生成任何租金单："))) << made.error().toStdString();
    EXPECT_EQ(bills(), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from maxvalue where tablename = 'cb_zj'")), idsBefore);
}

// Two workstations running the month at the same moment bill each unit once between them.
TEST_F(RentAccountingTest, TwoWorkstationsRunningTheMonthTogetherBillEachUnitOnce)
{
    // Three hundred more units fall due on 15 April; units counts every current tenancy, and each
    // round expects exactly that many April bills.
    for (int i = 0; i < 300; ++i) {
        EstateBuilder::LetUnit lease;
        lease.code = QStringLiteral("C#%1").arg(i);
        lease.paidUntil = QDate(2024, 4, 15);
        build->letUnit(lease);
    }
    build->recordIssuedIds();
    const int units = count(QStringLiteral("select count(*) from client_into where istrue = true"));
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(db.execute(QStringLiteral("delete from cb_zj")));
        // Both workers receive the same moment, 700 ms from now, as their start time, so their
        // runs overlap.
        const QString start = QString::number(QDateTime::currentMSecsSinceEpoch() + 700);
        QProcess workers[2];
        for (QProcess& worker : workers)
            worker.start(QStringLiteral(LUMINGLU_RENT_WORKER), {databaseForWorker(), QStringLiteral("202404"), start});
        QStringList said;
        for (QProcess& worker : workers) {
            // Each worker gets up to 120 seconds and must exit with 0; stderr explains a failure,
            // and stdout is kept for the messages below.
            ASSERT_TRUE(worker.waitForFinished(120000));
            ASSERT_EQ(worker.exitCode(), 0) << worker.readAllStandardError().toStdString();
            said << QString::fromUtf8(worker.readAllStandardOutput()).trimmed();
        }
        EXPECT_EQ(count(QStringLiteral("select count(*) from cb_zj where thismonth = 202404")), units) << said.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(count(QStringLiteral("select count(*) from (select fw_id from cb_zj group by fw_id having count(*) > 1) q")), 0)
            << "round " << round << ": " << said.join(QStringLiteral(" / ")).toStdString();
    }
    // Two workers over three rounds make six runs, each logging one row, and the audit trail must
    // still verify afterwards.
    EXPECT_EQ(count(QStringLiteral("select count(*) from log where kind = '租金核算'")), 6) << "each run has its row";
    EXPECT_TRUE(AuditTrail::verify(db).intact());
}

// The database itself holds one open rent bill per unit and month; an estate that already held two
// keeps them when it is upgraded, and the rule holds for every bill made after.
TEST_F(RentAccountingTest, TheDatabaseRefusesASecondOpenBillOfAUnitsMonth)
{
    // Inserts a bare open bill, istrue true and isover false, for A#101 in the given month; the
    // result says whether the database accepted it.
    const auto secondBill = [this](int id, int month) {
        SqlStatement insert(QStringLiteral("insert into cb_zj (id, fw_id, thismonth, istrue, isover) values (:id, :unit, :month, "
                                           "true, false)"));
        return db.execute(insert.bind(QStringLiteral("id"), id).bind(QStringLiteral("unit"), owing).bind(QStringLiteral("month"), month));
    };
    ASSERT_TRUE(accounting.run(202404, QStringLiteral("管理员")));
    // The run already left an open April bill for A#101, so the database itself refuses a second
    // one.
    EXPECT_FALSE(secondBill(90001, 202404));
    ASSERT_TRUE(db.execute(QStringLiteral("update cb_zj set istrue = false")));
    EXPECT_TRUE(secondBill(90002, 202404)) << "a bill of an ended tenancy does not count";

    // An estate from before the rule with two open bills of one month.
    ASSERT_TRUE(db.execute(QStringLiteral("drop index ux_cb_zj_unit_month")));
    // The rule came with the seventh step; the steps from it on run again.
    ASSERT_TRUE(db.execute(QStringLiteral("delete from schema_version where version >= 7")));
    // With the index dropped and step seven onward forgotten, a second open April bill gets in
    // beside 90002, as in an estate from before the rule.
    ASSERT_TRUE(secondBill(90003, 202404));
    QString error;
    // The upgrade must succeed yet keep both open April bills, while the rule holds again for May:
    // the first May bill is accepted and a second refused.
    ASSERT_TRUE(Migrations::upgrade(db, &error)) << error.toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from cb_zj where istrue = true and thismonth = 202404")), 2);
    EXPECT_TRUE(secondBill(90004, 202405));
    EXPECT_FALSE(secondBill(90005, 202405));
}
