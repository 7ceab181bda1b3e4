/*
 * Checks the schema and seed rows a new database gets. baseinfo holds fifteen rows numbered up to
 * 15, with one system row, and new rows take column defaults. Migrations::upgrade can run again on
 * a current database, and it refuses one whose schema_version is newer than latestVersion(). On
 * SQLite, updates and deletes scoped to one unit read baseinfo through ix_baseinfo_flag_unit.
 * NextId gives 16 after baseinfo's highest id of 15, and 1 for the empty client_into.
 */
#include "TestDatabase.h"
#include "data/IdGenerator.h"

#include <QSqlQuery>

TEST_F(DatabaseTest, EmptyDatabaseHoldsTheDeliveredRows)
{
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo")), 15);
    EXPECT_EQ(count(QStringLiteral("select max(id) from baseinfo")), 15);
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 9 and code = 'system' and expand1 is "
                                   "null and expand10 = true and is_field3 = true and isby26 = true")),
              1);
    // Each of these kinds needs at least one seeded row.
    for (int kind : {13, 16, 22, 114, 115})
        EXPECT_GT(count(QStringLiteral("select count(*) from baseinfo where flag = %1").arg(kind)), 0) << kind;
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where istrue = true")), 15);
    EXPECT_EQ(count(QStringLiteral("select count(*) from cs")), 1);
    EXPECT_EQ(NextId(db, QStringLiteral("baseinfo")), 16);
    EXPECT_EQ(NextId(db, QStringLiteral("client_into")), 1);
}

TEST_F(DatabaseTest, NewRowsTakeTheColumnDefaults)
{
    ASSERT_TRUE(db.execute(QStringLiteral("insert into baseinfo (id, flag, name) values (20, 2, '甲')")));
    ASSERT_TRUE(db.execute(QStringLiteral("insert into client_into (id, fw_id) values (1, 20)")));
    ASSERT_TRUE(db.execute(QStringLiteral("insert into bfy (fw_id) values (20)")));
    ASSERT_TRUE(db.execute(QStringLiteral("insert into bfy (fw_id) values (20)")));
    // Unnamed columns take their defaults: istrue is true, expand10 false and jznum 1. The two bfy
    // inserts without an id still get ids, the highest being 2.
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where id = 20 and istrue = true and expand10 = false")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from client_into where istrue = true and jznum = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("select max(id) from bfy")), 2);
}

TEST_F(DatabaseTest, UpgradeIsIdempotentAndANewerDatabaseIsRefused)
{
    QString error;
    // Upgrading a database that is already current succeeds and adds no seed rows.
    EXPECT_TRUE(Migrations::upgrade(db, &error));
    EXPECT_EQ(Migrations::versionOf(db), Migrations::latestVersion());
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo")), 15);

    // Recording a version one above latestVersion() makes the database newer than the code.
    // upgrade then fails with an error that says so.
    ASSERT_TRUE(db.execute(QStringLiteral("insert into schema_version (version) values (%1)")
                               .arg(Migrations::latestVersion() + 1)));
    EXPECT_FALSE(Migrations::upgrade(db, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("较新版本")));
}

// Unlinking a unit's tenant and removing its fixed charges find the rows by the unit's id through
// an index, not by reading the whole code table.
TEST_F(DatabaseTest, RowsOfAUnitAreFoundThroughAnIndex)
{
    if (db.engine() != SqlEngine::SQLite)
        GTEST_SKIP() << "the plan is read from SQLite";
    for (const char* statement : {"update baseinfo set expand8 = 0 where flag = 2 and expand8 = 7",
                                  "delete from baseinfo where expand8 = 7 and flag = 14"}) {
        QSqlQuery plan;
        // In SQLite's "explain query plan" output, column 3 holds the detail text; the joined
        // steps must name the index.
        ASSERT_TRUE(db.run(plan, QStringLiteral("explain query plan ") + QString::fromLatin1(statement)));
        QStringList steps;
        while (plan.next())
            steps << plan.value(3).toString();
        EXPECT_TRUE(steps.join(QLatin1Char('|')).contains(QStringLiteral("ix_baseinfo_flag_unit"))) << steps.join(QLatin1Char('|')).toStdString();
    }
}
