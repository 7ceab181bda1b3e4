#include "TestDatabase.h"
#include "data/IdGenerator.h"

TEST_F(DatabaseTest, NextIdRisesByOnePerNameAndNeverReuses)
{
    EXPECT_EQ(NextId(db, QStringLiteral("cb")), 1);
    EXPECT_EQ(NextId(db, QStringLiteral("cb")), 2);
    EXPECT_EQ(NextId(db, QStringLiteral("tf")), 1);
    ASSERT_TRUE(db.execute(QStringLiteral("insert into cb (id) values (2)")));
    ASSERT_TRUE(db.execute(QStringLiteral("delete from cb")));
    EXPECT_EQ(NextId(db, QStringLiteral("cb")), 3);
    // Independent of the ids already in the target table.
    ASSERT_TRUE(db.execute(QStringLiteral("insert into cb_zj (id) values (500)")));
    EXPECT_EQ(NextId(db, QStringLiteral("cb_zj")), 1);
}

TEST_F(DatabaseTest, NextIdLooksUpABlankPaddedNameAsGivenButStoresItTrimmed)
{
    EXPECT_EQ(NextId(db, QStringLiteral(" cb ")), 1);
    EXPECT_EQ(NextId(db, QStringLiteral(" cb ")), 1);
    EXPECT_EQ(NextId(db, QStringLiteral("cb")), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from maxvalue where tablename = 'cb'")), 3);
}

TEST_F(DatabaseTest, NextIdAfterClearingRestartsBaseinfoAt16)
{
    NextId(db, QStringLiteral("baseinfo"));
    NextId(db, QStringLiteral("cb"));
    ASSERT_TRUE(db.execute(QStringLiteral("delete from maxvalue")));
    ASSERT_TRUE(db.execute(QStringLiteral("insert into maxvalue (tablename, id) values ('baseinfo', 15)")));
    EXPECT_EQ(NextId(db, QStringLiteral("baseinfo")), 16);
    EXPECT_EQ(NextId(db, QStringLiteral("cb")), 1);
}
