/*
 * Tests the demo estate that DemoEstate::build writes into the test database. The fixture fixes
 * the clock at 2026-12-12 and builds 120 units before each test, then releases the clock
 * afterwards. The tests check the kinds of rows the estate holds, and that two years of bills,
 * payments, check-outs and relettings agree with one another, with the consistency console and
 * with the home page counters. They also check that an open demo bill is collected through
 * CollectionDesk like any other bill, and that the headless command line prepares a demo folder.
 */
#include "HeadlessProgram.h"
#include "TestDatabase.h"
#include "admin/ConsistencyConsole.h"
#include "admin/DemoEstate.h"
#include "billing/CollectionDesk.h"
#include "data/Dataset.h"
#include "data/IdGenerator.h"
#include "framework/Clock.h"
#include "premises/IdNumber.h"
#include "reports/HomePageAlerts.h"
#include "runtime/Settings.h"
#include "tenancy/RentTerms.h"

#include <QSqlQuery>
#include <QTemporaryDir>

class DemoEstateTest : public DatabaseTest {
protected:
    // Runs a statement and returns its first column as strings, one per row. A failed statement is
    // recorded as a test failure without stopping the test, and then gives an empty list.
    QStringList column(const QString& statement)
    {
        QSqlQuery query;
        EXPECT_TRUE(db.run(query, statement)) << db.lastError().toStdString();
        QStringList values;
        while (query.next())
            values << query.value(0).toString();
        return values;
    }
};

// Two years of an estate of 120 units replayed up to 2026-12-12.
class DemoEstateFactsTest : public DemoEstateTest {
protected:
    void SetUp() override
    {
        DemoEstateTest::SetUp();
        // The clock is fixed before the build, so the build and every later reader of Clock see
        // the same day.
        Clock::setFixed(today);
        // The build returns an empty string on success and an error text otherwise.
        ASSERT_EQ(DemoEstate::build(db, 120, today), QString());
    }
    void TearDown() override
    {
        // Resets the clock so that later tests do not inherit the fixed day.
        Clock::reset();
        DemoEstateTest::TearDown();
    }
    const QDate today{2026, 12, 12};
};

TEST_F(DemoEstateFactsTest, AnEstateWithEveryKindOfUnitAndTenancy)
{
    // Every flag-4 row checked here is one of the 120 units asked for.
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 4")), 120);
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 16")), 8);
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 4 and (expand8 is null or expand7 is null)")), 0);
    // There must be exactly as many distinct fwlx values among the units as there are flag-13
    // rows.
    EXPECT_EQ(column(QStringLiteral("select distinct fwlx from baseinfo where flag = 4 order by fwlx")).size(),
              count(QStringLiteral("select count(*) from baseinfo where flag = 13")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 4 and (coalesce(z1, 0) = 0 or coalesce(z2, 0) = 0 or "
                                   "coalesce(z3, 0) = 0 or coalesce(z4, 0) = 0)")),
              0)
        << "every unit, let or vacant, has its meter prices";
    // Only tenancies marked istrue are read, and together they must use each cycle RentTerms
    // offers. Both lists are sorted so that order does not matter.
    QStringList cycles = column(QStringLiteral("select distinct jzlx from client_into where istrue = true"));
    cycles.sort();
    QStringList all = RentTerms::cycles();
    all.sort();
    EXPECT_EQ(cycles, all);
    for (const QString& number : column(QStringLiteral("select expand2 from baseinfo where flag = 2"))) {
        TIDNumInfo info;
        // Every id number stored on a flag-2 row must decode and have a checkState of 2.
        EXPECT_TRUE(DecodeIdNumber(number, &info) && info.checkState == 2) << number.toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 2 and coalesce(dxze, '') not in (select code from "
                                   "baseinfo where flag = 115)")),
              0)
        << "every tenant has an enterprise type";
    // Exactly one cs row has all four of these values above zero.
    EXPECT_EQ(count(QStringLiteral("select count(*) from cs where znl > 0 and fday > 0 and khbh > 0 and start_n > 0")), 1);
}

TEST_F(DemoEstateFactsTest, TwoYearsOfBillsCheckOutsAndRelettingsThatHoldTogether)
{
    // Two years of bills give 24 distinct months in cb, but cb_zj is only required to reach 23.
    EXPECT_EQ(count(QStringLiteral("select count(distinct thismonth) from cb")), 24);
    EXPECT_GE(count(QStringLiteral("select count(distinct thismonth) from cb_zj")), 23);
    for (const char* table : {"cb", "cb_zj"}) {
        QSqlQuery bills;
        ASSERT_TRUE(db.run(bills, QStringLiteral("select b.thismonth, (select min(t.startdate) from client_into t where t.fw_id = b.fw_id "
                                                 "and t.kh_id = b.kh_id) from %1 b")
                                      .arg(QString::fromLatin1(table))));
        int early = 0;
        while (bills.next()) {
            const QDate began = bills.value(1).toDate();
            // A bill counts as early if its pair of unit and tenant has no tenancy start, or if
            // its yyyymm month comes before the start month. For example, a tenancy begun on
            // 2025-03-15 gives 202503, so a bill for 202502 is counted.
            early += !began.isValid() || bills.value(0).toInt() < began.year() * 100 + began.month();
        }
        EXPECT_EQ(early, 0) << table << ": no bill from a month before its tenancy began";
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from cb_zj where isover = false and (ssje is null or cbdatetime is null or "
                                   "(fwzj <> 0 and zjyxq is null))")),
              0)
        << "an open rent bill offers its amount, has its settlement day and the rent date it pays up to";
    // At least one bill from before December 2026 must still be open.
    EXPECT_GT(count(QStringLiteral("select count(*) from cb_zj where isover = false and thismonth < 202612")), 0) << "some overdue";
    EXPECT_EQ(count(QStringLiteral("select count(*) from cb_zj where isover = false and thismonth < 202612 and cbdatetime >= "
                                   "'2026-12-12'")),
              0)
        << "only this month's bills fall due later";
    for (const char* table : {"cb", "cb_zj", "tf", "bfy"}) {
        // In bfy the payment day is kept in expand9; the other three tables keep it in cldate.
        const char* day = QByteArray(table) == "bfy" ? "expand9" : "cldate";
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where %2 > '2026-12-12'").arg(QString::fromLatin1(table), QString::fromLatin1(day))), 0)
            << table << ": nothing paid after today";
    }
    EXPECT_GT(count(QStringLiteral("select count(*) from baseinfo where flag = 4 and yskye > 0")), 0) << "arrears carried";
    EXPECT_GT(count(QStringLiteral("select count(*) from tf")), 0);
    EXPECT_GT(count(QStringLiteral("select count(*) from (select fw_id from client_into group by fw_id having count(*) > 1) q")), 0)
        << "units let again after a check-out";
    EXPECT_GT(count(QStringLiteral("select count(*) from bfy where yj > 0")), 0) << "further deposits";
    // No unit may have two cb bills for the same month.
    EXPECT_EQ(count(QStringLiteral("select count(*) from (select fw_id, thismonth from cb group by fw_id, thismonth having count(*) > "
                                   "1) q")),
              0);

    const Result<ConsistencyConsole::Report> console = ConsistencyConsole::run(db, QStringLiteral("管理员"));
    ASSERT_TRUE(console) << console.error().toStdString();
    // Each report of the console names a check and the rows it would repair. Every count must be
    // zero on the demo.
    for (const auto& [caption, rows] : *console)
        EXPECT_EQ(rows, 0) << caption.toStdString() << ": the console finds nothing to repair";

    Settings settings;
    const AlertCounters counters = HomePageAlerts(db, settings).computeCounters();
    EXPECT_GT(counters.arrears, 0);
    // Six vacant units out of 120, the same one in twenty as the 25 out of 500 in the home page
    // test.
    EXPECT_EQ(counters.vacantUnits, 6);

    // The program's own ids go on above the demo's, and a second demo is refused.
    EXPECT_GT(NextId(db, QStringLiteral("baseinfo")), count(QStringLiteral("select max(id) from baseinfo")));
    EXPECT_GT(NextId(db, QStringLiteral("cb_zj")), count(QStringLiteral("select max(id) from cb_zj")));
    // Building again on the same database must be refused with an error text.
    EXPECT_FALSE(DemoEstate::build(db, 10, today).isEmpty());
}

// Collecting an open bill of the demo closes it for what it asks and moves the unit's rent date on.
TEST_F(DemoEstateFactsTest, AnOpenRentBillIsCollectedLikeAnyOther)
{
    EstateRules rules;
    Dataset bills(db);
    CollectionDesk desk(bills, CollectionDesk::Page::Rent, rules);
    ASSERT_TRUE(desk.list());
    // Moves to the open rent bill of the current month, 202612. Its unit, amount and paid-until
    // date are read before collecting so they can be compared afterwards.
    ASSERT_TRUE(bills.locate(QStringLiteral("thismonth"), 202612));
    const int unit = bills.integer(QStringLiteral("fw_id"));
    const double due = bills.number(QStringLiteral("ssje"));
    const QDate paidUntil = bills.date(QStringLiteral("zjyxq"));
    EXPECT_GT(due, 0);
    ASSERT_TRUE(desk.startCollecting(today));
    const auto collected = desk.collect(QStringLiteral("管理员"));
    ASSERT_TRUE(collected) << collected.error().toStdString();
    // The closed bill must record exactly the amount it asked for.
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("select ssje from cb_zj where id = %1").arg(*collected)).toDouble(), due);
    // After collection, the unit's rent date equals the paid-until date of the bill, and its yskye
    // is back to zero.
    EXPECT_EQ(db.scalar(QStringLiteral("select zjyxq from baseinfo where id = %1").arg(unit)).toDate(), paidUntil);
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("select yskye from baseinfo where id = %1").arg(unit)).toDouble(), 0);
}

TEST(CommandLine, DemoPreparesAFolderWithAnEstateWithoutAnyDisplay)
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("demo"));
    // Runs the program without a display, with a home folder and a unit count. The database must
    // then appear as fw.db in that folder with 60 units.
    const HeadlessRun run = RunWithoutDisplay({QStringLiteral("--home"), home, QStringLiteral("--demo"), QStringLiteral("60")});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    Database db;
    ASSERT_TRUE(db.openSqlite(home + QStringLiteral("/fw.db")));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from baseinfo where flag = 4")).toInt(), 60);
    // A count that is not a number must end the run with a non-zero exit code.
    EXPECT_NE(RunWithoutDisplay({QStringLiteral("--home"), home, QStringLiteral("--demo"), QStringLiteral("abc")}).exitCode, 0);
}
