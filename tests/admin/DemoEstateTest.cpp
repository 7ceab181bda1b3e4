#include "HeadlessProgram.h"
#include "TestDatabase.h"
#include "admin/DemoEstate.h"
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

TEST_F(DemoEstateTest, AnEstateWithEveryKindOfUnitTenancyAndTwoYearsOfBills)
{
    const QDate today(2026, 12, 12);
    Clock::setFixed(today);
    ASSERT_EQ(DemoEstate::build(db, 200, today), QString());
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 4")), 200);
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 16")), 8);
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 4 and (expand8 is null or expand7 is null)")), 0);
    EXPECT_EQ(column(QStringLiteral("select distinct fwlx from baseinfo where flag = 4 order by fwlx")).size(),
              count(QStringLiteral("select count(*) from baseinfo where flag = 13")));
    QStringList cycles = column(QStringLiteral("select distinct jzlx from client_into where istrue = true"));
    cycles.sort();
    QStringList all = RentTerms::cycles();
    all.sort();
    EXPECT_EQ(cycles, all);

    for (const QString& number : column(QStringLiteral("select expand2 from baseinfo where flag = 2"))) {
        TIDNumInfo info;
        EXPECT_TRUE(DecodeIdNumber(number, &info) && info.checkState == 2) << number.toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("select count(distinct thismonth) from cb_zj")), 24);
    EXPECT_EQ(count(QStringLiteral("select count(*) from (select fw_id, thismonth from cb group by fw_id, thismonth "
                                   "having count(*) > 1) q")),
              0);
    EXPECT_GT(count(QStringLiteral("select count(*) from cb_zj where isover = false")), 0);

    Settings settings;
    const AlertCounters counters = HomePageAlerts(db, settings).computeCounters();
    EXPECT_GT(counters.arrears, 0);
    EXPECT_EQ(counters.vacantUnits, 10);
    EXPECT_GT(counters.readingsDue, 0);

    // The program's own ids go on above the demo's, and a second demo is refused.
    EXPECT_GT(NextId(db, QStringLiteral("baseinfo")), count(QStringLiteral("select max(id) from baseinfo")));
    EXPECT_GT(NextId(db, QStringLiteral("client_into")), count(QStringLiteral("select max(id) from client_into")));
    EXPECT_FALSE(DemoEstate::build(db, 10, today).isEmpty());
    Clock::reset();
}

TEST(CommandLine, DemoPreparesAFolderWithAnEstateWithoutAnyDisplay)
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("demo"));
    const HeadlessRun run = RunWithoutDisplay({QStringLiteral("--home"), home, QStringLiteral("--demo"), QStringLiteral("60")});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    Database db;
    ASSERT_TRUE(db.openSqlite(home + QStringLiteral("/fw.db")));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from baseinfo where flag = 4")).toInt(), 60);
    EXPECT_NE(RunWithoutDisplay({QStringLiteral("--home"), home, QStringLiteral("--demo"), QStringLiteral("abc")}).exitCode, 0);
}
