/*
 * Kills a worker process at random moments while it lets units, locks a money range, checks out
 * units and deletes check-ins, then checks the database after each kill. SetUp seeds twelve vacant
 * units, tenant 900 and one untouched record per money table, then closes its connection.
 * expectConsistent reopens the file and runs cross-table queries that each count rows breaking one
 * rule. The test runs only on SQLite and also demands that the worker got real work done between
 * kills.
 */
#include "admin/EstateBuilder.h"
#include "KilledWorker.h"
#include "TestDatabase.h"

// A process letting units, locking a range, checking out and deleting check-ins is killed at random moments;
// after every kill the database is sound and every operation is there whole or not at all.
class CrashConsistencyTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        EstateBuilder build(db);
        for (int i = 1; i <= 12; ++i)
            build.vacantUnit(QStringLiteral("C#%1").arg(i));
        // Tenant 900 starts with expand8 = 1, the value the last tenancy check in expectConsistent
        // falls back to when no tenancy is current.
        ASSERT_TRUE(db.execute(QStringLiteral("insert into baseinfo (id, flag, name, expand8) values (900, 2, '甲公司', 1)")));
        // Money records of the locked range that nothing else touches.
        for (const char* seed :
             {"insert into baseinfo (id, flag, expand9, expand12) values (801, 23, '2024-06-01', 10), "
              "(802, 8, '2024-06-01', 20), (803, 29, '2024-06-01', 30)",
              "insert into tf (id, fw_id, tfdate) values (1, 1, '2024-06-01')",
              "insert into cb (id, fw_id, isover, cldate) values (1, 1, true, '2024-06-01')",
              "insert into cb_zj (id, fw_id, isover, cldate) values (1, 1, true, '2024-06-01')",
              "insert into bfy (id, fw_id, expand9) values (1, 1, '2024-06-01')",
              "insert into maxvalue (tablename, id) values ('tf', 1), ('cb', 1)"})
            ASSERT_TRUE(db.execute(QString::fromUtf8(seed))) << seed;
        // The test's own connection is closed here, so the worker and each later check open the
        // file themselves.
        db.close();
    }

    // Everything the operations keep together, read by a fresh connection after a kill.
    void expectConsistent(int kill)
    {
        // A new connection sees only what reached the file before the kill.
        Database after;
        ASSERT_TRUE(after.openSqlite(dir.filePath(QStringLiteral("fw.db")))) << after.lastError().toStdString();
        ASSERT_EQ(after.damage(), QString()) << "kill " << kill;
        const auto number = [&after](const char* sql) { return after.scalar(QString::fromUtf8(sql)).toInt(); };
        // coalesce counts a null expand10 as false. For example, a unit with expand10 true but no
        // tenancy with istrue adds 1, and so does a unit with expand10 false that has one.
        EXPECT_EQ(number("select count(*) from baseinfo u where u.flag = 4 and coalesce(u.expand10, false) <> "
                         "exists (select 1 from client_into c where c.fw_id = u.id and c.istrue = true)"),
                  0)
            << "a unit let without a tenancy or a tenancy on a vacant unit, kill " << kill;
        // Both sides are coalesced to '', so a null tp and an empty qymc count as equal.
        EXPECT_EQ(number("select count(*) from client_into c join baseinfo u on u.id = c.fw_id where c.istrue = true "
                         "and coalesce(u.tp, '') <> coalesce(c.qymc, '')"),
                  0)
            << "a unit without its tenancy's company, kill " << kill;
        EXPECT_EQ(number("select count(*) from baseinfo u where u.flag = 4 and u.expand10 = false and "
                         "(coalesce(u.tp, '') <> '' or u.zjyxq is not null)"),
                  0)
            << "a freed unit that kept its tenancy's data, kill " << kill;
        // tf id 1 is the seeded record, so only ids above 1 come from the worker. With 5
        // check-outs there must be exactly 5 ended tenancies that carry a tfdate.
        EXPECT_EQ(number("select count(*) from tf where id > 1"),
                  number("select count(*) from client_into where istrue = false and tfdate is not null"))
            << "a check-out record without its ended tenancy or the reverse, kill " << kill;
        EXPECT_EQ(number("select count(*) from tf t join baseinfo u on u.id = t.fw_id where u.expand10 = false and "
                         "u.expand9 is null"),
                  0)
            << "a checked-out unit without its vacancy date, kill " << kill;
        // Counts open readings (istrue true) left on a vacant unit that already has a check-out
        // record.
        EXPECT_EQ(number("select count(*) from cb c join baseinfo u on u.id = c.fw_id where c.istrue = true and u.expand10 = false "
                         "and exists (select 1 from tf t where t.fw_id = u.id)"),
                  0)
            << "a checked-out unit with readings still open, kill " << kill;
        // A count can't go below 0, so this requires that no unit has two current tenancies.
        EXPECT_LE(number("select count(*) from (select fw_id from client_into where istrue = true group by fw_id "
                         "having count(*) > 1)"),
                  0)
            << "a unit let twice, kill " << kill;
        const int tenantUnit = number("select expand8 from baseinfo where id = 900");
        const int current = number("select count(*) from client_into where istrue = true");
        // With no current tenancy, the tenant's expand8 must be at most its seeded 1. Otherwise at
        // least one current tenancy must link kh_id 900.
        EXPECT_TRUE(current == 0 ? tenantUnit <= 1 : number("select count(*) from client_into where istrue = true and "
                                                            "kh_id = 900") > 0)
            << "kill " << kill;
        // Covers eight rows: 801 to 803 and id 1 of tf, cb, cb_zj and bfy. Nulls become '', so all
        // unstamped or all stamped alike gives one value. If tf holds 'L3' while cb is still null,
        // the count is 2 and the check fails.
        EXPECT_LE(number("select count(distinct coalesce(js_man, '')) from ("
                         "select js_man from baseinfo where id between 801 and 803 union all "
                         "select js_man from tf where id = 1 union all select js_man from cb where id = 1 union all "
                         "select js_man from cb_zj where id = 1 union all select js_man from bfy where id = 1)"),
                  1)
            << "a batch lock stamped part of its range, kill " << kill;
    }
};

TEST_F(CrashConsistencyTest, EveryOperationIsWholeOrAbsentAfterAHundredKills)
{
    // Only the SQLite file is tested.
    if (db.engine() != SqlEngine::SQLite)
        GTEST_SKIP() << "a file database's crash safety; the server keeps its own";
    // The kills meet real work: check-ins saved, check-outs made and the range locked in between.
    const auto enoughWork = [this] {
        Database after;
        return after.openSqlite(dir.filePath(QStringLiteral("fw.db"))) &&
               after.scalar(QStringLiteral("select count(*) from maxvalue where tablename = 'client_into'")).toInt() > 20 &&
               !after.scalar(QStringLiteral("select js_man from tf where id = 1")).toString().isEmpty() &&
               after.scalar(QStringLiteral("select count(*) from tf")).toInt() > 10;
    };
    const int kills = KillRepeatedly(
        QStringLiteral(LUMINGLU_CRASH_WORKER), {dir.filePath(QStringLiteral("fw.db")), QStringLiteral("900")}, 100, 20261212, 20,
        120,
        [this](int kill) {
            // The callback returns false once any check in this test has failed.
            expectConsistent(kill);
            return !HasFailure();
        },
        enoughWork);
    EXPECT_GE(kills, 100);
    // enoughWork is checked again after the last kill, on the final file.
    EXPECT_TRUE(enoughWork()) << "the worker got too little done between the kills";
}
