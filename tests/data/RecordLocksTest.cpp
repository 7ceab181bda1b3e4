/*
 * Tests record locking on the cb table. Lock, Unlock and LockCheck each take a Dataset's current
 * row and an operator name, write or clear the holder in js_man, and report the outcome as a
 * message. The fixture seeds two bills, one with a null holder and one with only blanks, and opens
 * them ordered by id. It also sets the operator, which tests change with as() and check against
 * the stored holder through holder(). The last two tests read the list on a second connection to
 * show that a lock is judged from the row as the database holds it now, not as the list was read.
 */
#include "TestDatabase.h"
#include "data/Dataset.h"
#include "data/RecordLocks.h"
#include "framework/Messages.h"

class RecordLocksTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Row 1 has a null holder and row 2 only spaces; the second test relies on blanks counting
        // as unlocked.
        ASSERT_TRUE(db.execute(QStringLiteral("insert into cb (id, fw_id, js_man) values (1, 1, null), (2, 1, '   ')")));
        ASSERT_TRUE(bills.open(QStringLiteral("select * from cb order by id")));
        // Default operator for every test; later steps call as() to act as someone else.
        as(QStringLiteral("张三"));
    }
    void as(const QString& name) { me = name; }
    // Reads the holder from the table rather than from the dataset, so a check sees what the lock
    // calls wrote.
    QString holder(int id) { return db.scalar(QStringLiteral("select js_man from cb where id = %1").arg(id)).toString(); }

    Dataset bills{db};
    QString me;
};

TEST_F(RecordLocksTest, OnlyTheOperatorWhoLockedMayChangeOrUnlock)
{
    // Right after open the dataset stands on its first row, id 1, as holder(1) confirms.
    ASSERT_TRUE(Reported(RecordLocks::Lock(bills, me)));
    EXPECT_EQ(messages.last(), QStringLiteral("加锁成功！"));
    EXPECT_EQ(holder(1), QStringLiteral("张三"));
    // Locking also stamps js_date, not only the holder's name.
    EXPECT_FALSE(db.scalar(QStringLiteral("select js_date from cb where id = 1")).isNull());

    as(QStringLiteral("李四"));
    // Another operator is refused by the check, the unlock and a second lock, each with its own
    // message.
    EXPECT_FALSE(Reported(RecordLocks::LockCheck(bills, me)));
    EXPECT_EQ(messages.last(), QStringLiteral("该数据已经加锁，你没有权力操作数据!"));
    EXPECT_FALSE(Reported(RecordLocks::Unlock(bills, me)));
    EXPECT_EQ(messages.last(), QStringLiteral("解铃还需系铃人，你没权力解锁!"));
    EXPECT_FALSE(Reported(RecordLocks::Lock(bills, me)));
    EXPECT_EQ(messages.last(), QStringLiteral("该数据已经锁定，不可重复加锁!"));

    as(QStringLiteral("张三"));
    EXPECT_TRUE(Reported(RecordLocks::LockCheck(bills, me)));
    EXPECT_TRUE(Reported(RecordLocks::Unlock(bills, me)));
    EXPECT_EQ(messages.last(), QStringLiteral("解锁成功！"));
    // After unlocking, the holder column reads back empty.
    EXPECT_EQ(holder(1), QString());
    // With no lock left, a second unlock is refused rather than passing silently.
    EXPECT_FALSE(Reported(RecordLocks::Unlock(bills, me)));
    EXPECT_EQ(messages.last(), QStringLiteral("该数据没有锁定，不需要解锁!"));
}

TEST_F(RecordLocksTest, BlanksCountAsUnlockedAndAnEmptyListHasNothingToLock)
{
    // Row index 1 is id 2, whose holder is only spaces.
    ASSERT_TRUE(bills.setCurrentRow(1));
    as(QStringLiteral("李四"));
    EXPECT_TRUE(Reported(RecordLocks::LockCheck(bills, me)));
    EXPECT_TRUE(Reported(RecordLocks::Lock(bills, me)));
    EXPECT_EQ(holder(2), QStringLiteral("李四"));

    // No row has id 0, so this list is empty and both calls have nothing to act on.
    Dataset none(db);
    ASSERT_TRUE(none.open(QStringLiteral("select * from cb where id = 0")));
    EXPECT_FALSE(Reported(RecordLocks::Lock(none, me)));
    EXPECT_EQ(messages.last(), QStringLiteral("没有需要加锁的信息!"));
    EXPECT_FALSE(Reported(RecordLocks::Unlock(none, me)));
    EXPECT_EQ(messages.last(), QStringLiteral("没有需要解锁的信息!"));
}

// Two workstations hold the same bill on screen; the one who locks first keeps it.
TEST_F(RecordLocksTest, ALockTakenAtOneWorkstationIsRefusedAtTheOther)
{
    Database other;
    ASSERT_TRUE(openSecond(other)) << other.lastError().toStdString();
    Dataset theirBills(other);
    ASSERT_TRUE(theirBills.open(QStringLiteral("select * from cb order by id")));

    ASSERT_TRUE(Reported(RecordLocks::Lock(bills, QStringLiteral("张三"))));
    // theirBills was read before 张三 locked, yet the lock still stops 李四 here.
    EXPECT_FALSE(Reported(RecordLocks::Lock(theirBills, QStringLiteral("李四"))));
    EXPECT_FALSE(Reported(RecordLocks::Unlock(theirBills, QStringLiteral("李四"))));
    EXPECT_EQ(holder(1), QStringLiteral("张三"));
    // Re-reading the list brings in 张三's lock; the check refuses 李四 as before.
    ASSERT_TRUE(theirBills.open());
    EXPECT_FALSE(Reported(RecordLocks::LockCheck(theirBills, QStringLiteral("李四"))));
    other.close();
}

// The list on screen was read before another workstation locked or unlocked a row: what counts is
// the lock as the database holds it now.
TEST_F(RecordLocksTest, ALockOrUnlockMadeAfterTheListWasReadCounts)
{
    Database other;
    ASSERT_TRUE(openSecond(other)) << other.lastError().toStdString();
    Dataset theirBills(other);
    ASSERT_TRUE(theirBills.open(QStringLiteral("select * from cb order by id")));
    // Both changes come after theirBills was read: row 2 is locked by 王五 directly in the table,
    // and row 1 is locked by 张三.
    ASSERT_TRUE(db.execute(QStringLiteral("update cb set js_man = '王五' where id = 2")));
    ASSERT_TRUE(Reported(RecordLocks::Lock(bills, QStringLiteral("张三"))));

    EXPECT_FALSE(Reported(RecordLocks::LockCheck(theirBills, QStringLiteral("李四"))));
    EXPECT_EQ(messages.last(), QStringLiteral("该数据已经加锁，你没有权力操作数据!"));
    EXPECT_TRUE(Reported(RecordLocks::LockCheck(theirBills, QStringLiteral("张三"))));

    ASSERT_TRUE(theirBills.setCurrentRow(1));
    EXPECT_FALSE(Reported(RecordLocks::LockCheck(theirBills, QStringLiteral("李四"))));
    // Clearing row 2's holder makes the check pass without re-reading theirBills.
    ASSERT_TRUE(db.execute(QStringLiteral("update cb set js_man = null where id = 2")));
    EXPECT_TRUE(Reported(RecordLocks::LockCheck(theirBills, QStringLiteral("李四"))));
    other.close();
}
