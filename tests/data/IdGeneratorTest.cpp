/*
 * Tests NextId and NextIds, which hand out ids per name from the maxvalue table. Ids rise by one
 * per name, are never reused, and are independent of the ids in the named table. A block of ids
 * moves the counter past its end, and names with blanks are handled as the test below shows. The
 * last test runs two connections on separate threads and checks that every id taken is distinct.
 */
#include "TestDatabase.h"
#include "data/IdGenerator.h"

#include <QSet>

#include <thread>

TEST_F(DatabaseTest, NextIdRisesByOnePerNameAndNeverReuses)
{
    EXPECT_EQ(NextId(db, QStringLiteral("cb")), 1);
    EXPECT_EQ(NextId(db, QStringLiteral("cb")), 2);
    EXPECT_EQ(NextId(db, QStringLiteral("tf")), 1);
    ASSERT_TRUE(db.execute(QStringLiteral("insert into cb (id) values (2)")));
    ASSERT_TRUE(db.execute(QStringLiteral("delete from cb")));
    // Rows inserted into and deleted from cb do not move its counter: after 1 and 2 the next id is
    // 3.
    EXPECT_EQ(NextId(db, QStringLiteral("cb")), 3);
    // Independent of the ids already in the target table.
    ASSERT_TRUE(db.execute(QStringLiteral("insert into cb_zj (id) values (500)")));
    EXPECT_EQ(NextId(db, QStringLiteral("cb_zj")), 1);
}

TEST_F(DatabaseTest, ABlockOfIdsFollowsTheLastIdAndTheNextIdFollowsTheBlock)
{
    EXPECT_EQ(NextId(db, QStringLiteral("cb")), 1);
    // After id 1, a block of 5000 starts at 2 and covers 2 to 5001, so the next single id is 5002.
    // A block of 0 returns 0.
    EXPECT_EQ(NextIds(db, QStringLiteral("cb"), 5000), 2);
    EXPECT_EQ(NextId(db, QStringLiteral("cb")), 5002);
    EXPECT_EQ(NextIds(db, QStringLiteral("cb"), 0), 0);
}

TEST_F(DatabaseTest, NextIdLooksUpABlankPaddedNameAsGivenButStoresItTrimmed)
{
    EXPECT_EQ(NextId(db, QStringLiteral(" cb ")), 1);
    // The padded name is not found again, so it gives 1 a second time. The trimmed name continues
    // at 2, and three rows for 'cb' are expected in maxvalue.
    EXPECT_EQ(NextId(db, QStringLiteral(" cb ")), 1);
    EXPECT_EQ(NextId(db, QStringLiteral("cb")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from maxvalue where tablename = 'cb'")), 3);
}

TEST_F(DatabaseTest, NextIdAfterClearingRestartsBaseinfoAt16)
{
    NextId(db, QStringLiteral("baseinfo"));
    NextId(db, QStringLiteral("cb"));
    ASSERT_TRUE(db.execute(QStringLiteral("delete from maxvalue")));
    // With maxvalue cleared and baseinfo set to 15, baseinfo continues at 16 and cb, now absent,
    // restarts at 1.
    ASSERT_TRUE(db.execute(QStringLiteral("insert into maxvalue (tablename, id) values ('baseinfo', 15)")));
    EXPECT_EQ(NextId(db, QStringLiteral("baseinfo")), 16);
    EXPECT_EQ(NextId(db, QStringLiteral("cb")), 1);
}

TEST_F(DatabaseTest, TwoWorkstationsTakingIdsAtOnceNeverGetTheSameOne)
{
    constexpr int Each = 1000;
    QList<int> taken[2];
    QString failures[2];
    std::thread workstations[2];
    for (int w = 0; w < 2; ++w) {
        // Each thread opens its own connection through openSecond and records the open error
        // instead of asserting, because a failed assertion inside a thread cannot stop the test.
        workstations[w] = std::thread([this, w, &taken, &failures] {
            Database own;
            if (!openSecond(own)) {
                failures[w] = own.lastError();
                return;
            }
            for (int i = 0; i < Each; ++i)
                taken[w] << NextId(own, QStringLiteral("cb"));
            own.close();
        });
    }
    for (std::thread& workstation : workstations)
        workstation.join();
    ASSERT_TRUE(failures[0].isEmpty() && failures[1].isEmpty()) << failures[0].toStdString() << failures[1].toStdString();
    QSet<int> distinct;
    for (const QList<int>& ids : taken) {
        for (int id : ids)
            distinct.insert(id);
    }
    // 2000 distinct ids, none 0 and the largest 2000, means exactly 1 to 2000 with no gap and no
    // duplicate.
    EXPECT_FALSE(distinct.contains(0));
    EXPECT_EQ(distinct.size(), 2 * Each);
    EXPECT_EQ(*std::max_element(distinct.cbegin(), distinct.cend()), 2 * Each);
}
