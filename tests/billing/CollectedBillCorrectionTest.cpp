/*
 * Tests closed-bill corrections through CollectedBillCorrection and AuditedChanges on a test
 * database, with no window. CollectedBillCorrectionTest opens the closed rent bills into a Dataset
 * and checks edit, save and remove: the stored amount in words, one log row per change, and that
 * nothing is saved or logged when an update fails, the row is locked, or another connection has
 * deleted or changed it. RentBillCorrectionTest checks saveRentBill, which also works out the
 * bill's remainder again and moves the unit's balance by the same difference, refusing when that
 * balance has already been carried on. Each fixture opens and edits the dataset before any field
 * is set.
 */
#include "TestDatabase.h"
#include "TestOperators.h"
#include "TestEngine.h"
#include "billing/CollectedBillCorrection.h"
#include "data/AuditedChanges.h"
#include "data/Dataset.h"
#include "data/RecordLocks.h"
#include "framework/AmountInWords.h"
#include "framework/Clock.h"

// Two collected rent bills of A#101: March (500 paid of 500) and April, and one still open.
class CollectedBillCorrectionTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Clock::setFixed(QDateTime(QDate(2024, 4, 20), QTime(10, 0)));
        ASSERT_TRUE(db.execute(QStringLiteral(
            "insert into cb_zj (id, fw_id, fw_code, thismonth, isover, istrue, ysje, ssje, dxze, cldate) values "
            "(50, 101, 'A101', 202403, true, true, 500, 500, '伍佰元整', '2024-03-20'), "
            "(51, 101, 'A101', 202404, true, true, 600, 600, '陆佰元整', '2024-04-20'), "
            "(52, 102, 'A102', 202404, false, true, 700, 700, '柒佰元整', null)")));
        // Month 0 lists closed bills of every month, so bills 50 and 51 load and the open bill 52
        // does not.
        ASSERT_TRUE(bills.open(CollectedBillCorrection::closedBills(QStringLiteral("cb_zj"), {}, {}, 0)));
        ASSERT_TRUE(bills.locate(QStringLiteral("id"), 50));
    }
    void TearDown() override
    {
        Clock::reset();
        DatabaseTest::TearDown();
    }
    // Log rows are joined with | in id order so tests can compare whole memos as text.
    QStringList logRows()
    {
        QStringList rows;
        QSqlQuery query;
        EXPECT_TRUE(db.run(query, QStringLiteral("select oprname, tablename, record_id, fw_code, memo from log order by id")));
        while (query.next())
            rows << QStringLiteral("%1|%2|%3|%4|%5").arg(query.value(0).toString(), query.value(1).toString(),
                                                          query.value(2).toString(), query.value(3).toString(), query.value(4).toString());
        return rows;
    }
    double paid() { return db.scalar(QStringLiteral("select ssje from cb_zj where id = 50")).toDouble(); }

    Dataset bills{db};
};

TEST_F(CollectedBillCorrectionTest, TheMonthsOrEveryClosedBillIsListed)
{
    EXPECT_EQ(bills.rowCount(), 2);
    // Code filter A1 with month 202404 leaves only bill 51.
    ASSERT_TRUE(bills.open(CollectedBillCorrection::closedBills(QStringLiteral("cb_zj"), QStringLiteral("A1"), {}, 202404)));
    EXPECT_EQ(bills.rowCount(), 1);
    EXPECT_EQ(bills.integer(QStringLiteral("id")), 51);
}

TEST_F(CollectedBillCorrectionTest, ACorrectionStoresTheAmountInWordsAndOneLogRowWithOldAndNewValues)
{
    // Editing opens the current bill for change under this operator; the field named in save is
    // ssje.
    ASSERT_TRUE(AuditedChanges::edit(bills, Manager(QStringLiteral("管理员"))));
    bills.setField(QStringLiteral("ssje"), 450.0);
    ASSERT_TRUE(AuditedChanges::save(bills, Manager(QStringLiteral("管理员")), QStringLiteral("ssje")));
    EXPECT_DOUBLE_EQ(paid(), 450);
    EXPECT_EQ(db.scalar(QStringLiteral("select dxze from cb_zj where id = 50")).toString(), AmountInWords(450));
    // Only paid and its words change; due stays at 500.
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("select ysje from cb_zj where id = 50")).toDouble(), 500);
    // One log row lists each changed field with its old and new value.
    EXPECT_EQ(logRows(), QStringList{QStringLiteral("管理员|cb_zj|50|A101|纠正租金单 A101：财务实收金额 500.00 → 450.00；大写金额 伍佰元整 → 肆佰伍拾元整")});
}

TEST_F(CollectedBillCorrectionTest, ADeletionLeavesOneLogRowWithTheAmounts)
{
    // The confirmation callback always answers yes, so only the bill's state decides the outcome.
    ASSERT_TRUE(AuditedChanges::remove(bills, Manager(QStringLiteral("管理员")), QStringLiteral("ssje"), CollectedBillCorrection::DeleteQuestion, [](const QString&) { return true; }));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from cb_zj where id = 50")).toInt(), 0);
    EXPECT_EQ(logRows(), QStringList{QStringLiteral("管理员|cb_zj|50|A101|删除租金单 A101：应收金额 500.00，财务实收金额 500.00，财务收费日期 2024-03-20")});
}

TEST_F(CollectedBillCorrectionTest, AFailedCorrectionLeavesNoLogRowAndTheBillAsItWas)
{
    // Every update of cb_zj is made to fail in the engine.
    ASSERT_TRUE(TestEngine::RefuseUpdates(db, QStringLiteral("cb_zj"), QStringLiteral("true"), QStringLiteral("injected")));
    ASSERT_TRUE(AuditedChanges::edit(bills, Manager(QStringLiteral("管理员"))));
    bills.setField(QStringLiteral("ssje"), 450.0);
    // The failed save reports false, leaves paid at 500 and writes no log row.
    EXPECT_FALSE(AuditedChanges::save(bills, Manager(QStringLiteral("管理员")), QStringLiteral("ssje")));
    EXPECT_DOUBLE_EQ(paid(), 500);
    EXPECT_TRUE(logRows().isEmpty());
}

TEST_F(CollectedBillCorrectionTest, ABillLockedByAnotherOperatorIsNeitherCorrectedNorDeleted)
{
    // Another operator's lock, which itself writes one log row.
    ASSERT_TRUE(RecordLocks::Lock(bills, QStringLiteral("出纳")));
    EXPECT_FALSE(AuditedChanges::edit(bills, Manager(QStringLiteral("管理员"))));
    EXPECT_FALSE(AuditedChanges::remove(bills, Manager(QStringLiteral("管理员")), QStringLiteral("ssje"), CollectedBillCorrection::DeleteQuestion, [](const QString&) { return true; }));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from cb_zj where id = 50")).toInt(), 1);
    // Neither the refused edit nor the refused removal adds a log row.
    EXPECT_EQ(logRows().size(), 1) << "only the lock is logged";
}

// Another workstation deleted the bill on screen: neither a correction nor a deletion of it is
// reported as done, and the operation log gains no row for a bill that is no longer there.
TEST_F(CollectedBillCorrectionTest, ABillDeletedElsewhereIsNeitherCorrectedNorDeletedNorLogged)
{
    // A second connection stands for another workstation.
    Database other;
    ASSERT_TRUE(openSecond(other));
    ASSERT_TRUE(other.execute(QStringLiteral("delete from cb_zj where id = 50")));

    ASSERT_TRUE(AuditedChanges::edit(bills, Manager(QStringLiteral("管理员"))));
    bills.setField(QStringLiteral("ssje"), 450.0);
    const Status corrected = AuditedChanges::save(bills, Manager(QStringLiteral("管理员")), QStringLiteral("ssje"));
    EXPECT_EQ(corrected.error(), QStringLiteral("纠正没有保存，记录没有改动：这条记录已经被其他工作站改动或删除，没有保存。"));
    // Cancel drops the pending edit before the removal is tried.
    bills.cancel();
    const Status deleted =
        AuditedChanges::remove(bills, Manager(QStringLiteral("管理员")), QStringLiteral("ssje"), CollectedBillCorrection::DeleteQuestion, [](const QString&) { return true; });
    EXPECT_EQ(deleted.error(), QStringLiteral("删除没有完成，记录仍然保留：这条记录已经被其他工作站改动或删除，没有删除。"));
    EXPECT_TRUE(logRows().isEmpty());
}

TEST_F(CollectedBillCorrectionTest, AnAmountCorrectedElsewhereMeanwhileIsNotOverwrittenNorLogged)
{
    ASSERT_TRUE(AuditedChanges::edit(bills, Manager(QStringLiteral("管理员"))));
    Database other;
    ASSERT_TRUE(openSecond(other));
    // Another workstation corrects bill 50 to 480 after this edit began.
    ASSERT_TRUE(other.execute(QStringLiteral("update cb_zj set ssje = 480 where id = 50")));

    bills.setField(QStringLiteral("ssje"), 450.0);
    const Status corrected = AuditedChanges::save(bills, Manager(QStringLiteral("管理员")), QStringLiteral("ssje"));
    EXPECT_EQ(corrected.error(), QStringLiteral("纠正没有保存，记录没有改动：这条记录已经被其他工作站改动或删除，没有保存。"));
    EXPECT_EQ(corrected.reason(), Reason::ChangedMeanwhile);
    // The other workstation's 480 is kept, not overwritten with 450.
    EXPECT_EQ(paid(), 480);
    bills.cancel();
    const Status deleted =
        AuditedChanges::remove(bills, Manager(QStringLiteral("管理员")), QStringLiteral("ssje"), CollectedBillCorrection::DeleteQuestion,
                               [](const QString&) { return true; });
    EXPECT_EQ(deleted.reason(), Reason::ChangedMeanwhile) << deleted.error().toStdString();
    EXPECT_EQ(paid(), 480);
    EXPECT_TRUE(logRows().isEmpty());
}

// A collected rent bill of A#101 with rent, and the unit's balance it left.
class RentBillCorrectionTest : public DatabaseTest {
protected:
    // Inserts bill 60 with remainder due − paid, a tenancy that is current or ended, and the unit
    // with the given balance, then opens and edits the closed bills; e.g. due 800, paid 500 gives
    // remainder 300.
    void collected(double due, double paid, double unitBalance, bool current = true, double rent = 880)
    {
        const double left = due - paid;
        SqlStatement bill(QStringLiteral("insert into cb_zj (id, fw_id, fw_code, kh_id, thismonth, isover, istrue, fwzj, ysje, ssje, "
                                         "yskye, cldate) values (60, 101, 'A#101', 7, 202403, true, true, :rent, :due, :paid, :left, "
                                         "'2024-03-20')"));
        bill.bind(QStringLiteral("rent"), rent)
            .bind(QStringLiteral("due"), due)
            .bind(QStringLiteral("paid"), paid)
            .bind(QStringLiteral("left"), left);
        ASSERT_TRUE(db.execute(bill));
        // A check-out ends the tenancy and leaves its rent bills as they were.
        SqlStatement tenancy(QStringLiteral("insert into client_into (id, fw_id, kh_id, istrue) values (1, 101, 7, :current)"));
        ASSERT_TRUE(db.execute(tenancy.bind(QStringLiteral("current"), current)));
        SqlStatement unit(QStringLiteral("insert into baseinfo (id, flag, code, yskye) values (101, 4, 'A#101', :balance)"));
        ASSERT_TRUE(db.execute(unit.bind(QStringLiteral("balance"), unitBalance)));
        ASSERT_TRUE(bills.open(CollectedBillCorrection::closedBills(QStringLiteral("cb_zj"), {}, {}, 0)));
        ASSERT_TRUE(AuditedChanges::edit(bills, Manager(QStringLiteral("管理员"))));
    }
    // Sets paid and saves through saveRentBill, which also works out the remainder and the unit's
    // balance.
    Status correctPaid(double paid)
    {
        bills.setField(QStringLiteral("ssje"), paid);
        return CollectedBillCorrection::saveRentBill(bills, Manager(QStringLiteral("管理员")));
    }
    double billLeft() { return db.scalar(QStringLiteral("select yskye from cb_zj where id = 60")).toDouble(); }
    double billPaid() { return db.scalar(QStringLiteral("select ssje from cb_zj where id = 60")).toDouble(); }
    double unitBalance() { return db.scalar(QStringLiteral("select yskye from baseinfo where id = 101")).toDouble(); }

    Dataset bills{db};
};

TEST_F(RentBillCorrectionTest, TheRemainderIsWorkedOutAgainAndTheUnitsBalanceMovesByTheDifference)
{
    struct Case {
        const char* name;
        double due, paid, corrected, left;
    };
    const Case cases[] = {
        {"a part payment corrected upwards", 800, 500, 600, 200},
        {"arrears carried in, whole yuan", 5265, 900, 1000, 4265},
        {"a credit grows", 800, 1000, 1100, -300},
        {"a credit becomes arrears", 800, 1000, 750, 50},
        {"cents", 500.37, 500, 500.3, 0.07},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db.execute(QStringLiteral("delete from cb_zj")) && db.execute(QStringLiteral("delete from baseinfo")) &&
                    db.execute(QStringLiteral("delete from client_into")));
        // The unit starts with the bill's remainder as its balance, so the new balance equals the
        // new remainder: for 800 due, 600 paid gives 200, which is 300 moved by the 100
        // difference.
        collected(c.due, c.paid, c.due - c.paid);
        const Status saved = correctPaid(c.corrected);
        ASSERT_TRUE(saved) << saved.error().toStdString();
        // The tight tolerance makes the cents case exact: 500.37 − 500.3 = 0.07.
        EXPECT_NEAR(billLeft(), c.left, 1e-9);
        EXPECT_NEAR(unitBalance(), c.left, 1e-9);
        EXPECT_NEAR(billPaid(), c.corrected, 1e-9);
    }
}

// What stops a correction leaves the bill and the unit's balance as they were, and says how to
// record the difference.
TEST_F(RentBillCorrectionTest, ABalanceAlreadyCarriedOnIsNotMovedAgain)
{
    struct Case {
        const char* name;
        const char* setUp;
        bool current;
        const char* says;
    };
    const Case cases[] = {
        {"a later rent bill started from it",
         "insert into cb_zj (id, fw_id, fw_code, thismonth, isover, istrue, ysje) values (61, 101, 'A#101', 202404, false, true, 1180)",
         true,
         "纠正没有保存：房号A#101在这张租金单之后已有202404月的租金单，这张租金单的结余已经结转。请用中途补交费用为房号A#101记一笔实收 100.00 元。"},
        {"the tenancy has ended", nullptr, false, "纠正没有保存：这张租金单的租户已经退房，结余已在退房时结算。请在退房信息纠正中修改退还金额。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db.execute(QStringLiteral("delete from cb_zj")) && db.execute(QStringLiteral("delete from baseinfo")) &&
                    db.execute(QStringLiteral("delete from client_into")));
        collected(800, 500, 300, c.current);
        // Only the first case adds a later April bill.
        if (c.setUp) {
            ASSERT_TRUE(db.execute(QString::fromUtf8(c.setUp)));
        }
        // Correcting 500 to 600 would move the balance by 100; each refusal leaves paid 500,
        // remainder 300 and balance 300.
        const Status saved = correctPaid(600);
        EXPECT_EQ(saved.error(), QString::fromUtf8(c.says));
        bills.cancel();
        EXPECT_DOUBLE_EQ(billPaid(), 500);
        EXPECT_DOUBLE_EQ(billLeft(), 300);
        EXPECT_DOUBLE_EQ(unitBalance(), 300);
    }
}

// Another workstation took a supplementary payment for the unit while the correction was on screen.
TEST_F(RentBillCorrectionTest, ABalanceChangedAtAnotherWorkstationIsNotOverwritten)
{
    collected(800, 500, 300);
    Database other;
    ASSERT_TRUE(openSecond(other));
    // The unit's balance goes from 300 to 100 while the correction is on screen.
    ASSERT_TRUE(other.execute(QStringLiteral("update baseinfo set yskye = 100 where id = 101")));

    // The stored 100 no longer matches the 300 the bill left, so the save is refused as changed
    // meanwhile and the 100 stays.
    const Status saved = correctPaid(600);
    EXPECT_EQ(saved.reason(), Reason::ChangedMeanwhile);
    EXPECT_EQ(saved.error(), QStringLiteral("纠正没有保存：房号A#101现在的结余是 100.00 元，不是这张租金单留下的 300.00 元，这张租金单的结余已经结转。"
                                            "请用中途补交费用为房号A#101记一笔实收 100.00 元。"));
    bills.cancel();
    EXPECT_DOUBLE_EQ(billPaid(), 500);
    EXPECT_DOUBLE_EQ(unitBalance(), 100);
}

TEST_F(RentBillCorrectionTest, ABillWithoutRentKeepsItsRemainderOffTheUnit)
{
    // No rent: due 200, paid 150, and the unit's balance is 0 even though the bill left 50.
    collected(200, 150, 0, true, 0);
    // Correcting paid to 200 brings the bill's remainder to 0, and the unit's balance stays 0.
    ASSERT_TRUE(correctPaid(200));
    EXPECT_DOUBLE_EQ(billLeft(), 0);
    EXPECT_DOUBLE_EQ(unitBalance(), 0);
}
