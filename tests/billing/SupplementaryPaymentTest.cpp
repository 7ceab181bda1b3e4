/*
 * Tests SupplementaryPayment, which edits one bfy row through a Dataset and moves the chosen
 * unit's balance in baseinfo when it saves. A payment is started with startNew, given a unit with
 * unitChosen, then saved, edited, removed or cancelled; field edits are followed by
 * receivedChanged or amountChanged, as the type helper does, so derived columns are worked out
 * again. The fixture lets one unit owing 300. Tests cover partial and full payments, corrections,
 * refusals once a balance was carried on, failed writes, searching, a missing unit and a second
 * workstation.
 */
#include "TestDatabase.h"
#include "TestOperators.h"
#include "TestEngine.h"
#include "admin/EstateBuilder.h"
#include "billing/SupplementaryPayment.h"
#include "data/Dataset.h"
#include "framework/AmountInWords.h"

// A#101 owes a balance of 300.
class SupplementaryPaymentTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        EstateBuilder::LetUnit lease;
        lease.balance = 300;
        unit = EstateBuilder(db).letUnit(lease);
        ASSERT_TRUE(payment.startNew(QDate(2024, 4, 10)));
        ASSERT_TRUE(payment.unitChosen({unit, QStringLiteral("A#101"), {}, QStringLiteral("一号厂区")}));
    }
    double unitBalance() { return db.scalar(QStringLiteral("select yskye from baseinfo where id = %1").arg(unit)).toDouble(); }
    // Sets a column as typing into it would, then sends the matching notice: a change to the
    // received amount hj goes to receivedChanged, any other amount to amountChanged.
    void type(const QString& column, double amount)
    {
        payments.setField(column, amount);
        if (column == QLatin1String("hj"))
            payment.receivedChanged();
        else
            payment.amountChanged();
    }

    int unit = 0;
    Dataset payments{db};
    SupplementaryPayment payment{payments};
};

TEST_F(SupplementaryPaymentTest, PayingPartOfTheBalanceLeavesTheRestOnTheUnit)
{
    // Choosing the unit brings in its 300 as the previous balance and proposes it as the amount
    // received.
    EXPECT_DOUBLE_EQ(payments.number(QStringLiteral("up_yskye")), 300);
    EXPECT_DOUBLE_EQ(payments.number(QStringLiteral("hj")), 300);
    EXPECT_EQ(payments.text(QStringLiteral("khname")), QStringLiteral("甲公司"));
    // Receiving 200 of the 300 leaves 100 in yskye, which save writes to the unit.
    type(QStringLiteral("hj"), 200);
    EXPECT_DOUBLE_EQ(payments.number(QStringLiteral("yskye")), 100);
    ASSERT_TRUE(payment.save(Manager(QStringLiteral("管理员"))));
    EXPECT_DOUBLE_EQ(unitBalance(), 100);
    EXPECT_EQ(db.scalar(QStringLiteral("select dxze from bfy")).toString(), AmountInWords(200));
    EXPECT_GT(payments.integer(QStringLiteral("id")), 0) << "the key the database gave the payment";
}

TEST_F(SupplementaryPaymentTest, AnAmountTypedMakesEverythingOwedTheAmountReceived)
{
    // An amount typed outside hj resets hj to everything owed, 1000 plus the 300 carried, so
    // nothing is left.
    type(QStringLiteral("fwzj"), 1000);
    EXPECT_DOUBLE_EQ(payments.number(QStringLiteral("hj")), 1300);
    EXPECT_DOUBLE_EQ(payments.number(QStringLiteral("yskye")), 0);
    type(QStringLiteral("hj"), 1300);
    EXPECT_DOUBLE_EQ(payments.number(QStringLiteral("yskye")), 0);
    ASSERT_TRUE(payment.save(Manager(QStringLiteral("管理员"))));
    EXPECT_DOUBLE_EQ(unitBalance(), 0);
}

TEST_F(SupplementaryPaymentTest, ACorrectionMovesTheUnitsBalanceByTheDifferenceAndIsLogged)
{
    type(QStringLiteral("hj"), 200);
    ASSERT_TRUE(payment.save(Manager(QStringLiteral("管理员"))));
    // Correcting 200 to 250 moves the unit's balance by the 50 difference, from 100 to 50, and the
    // log memo records old and new amounts with two decimals.
    ASSERT_TRUE(payment.edit(Manager(QStringLiteral("管理员"))));
    type(QStringLiteral("hj"), 250);
    ASSERT_TRUE(payment.save(Manager(QStringLiteral("管理员"))));
    EXPECT_DOUBLE_EQ(unitBalance(), 50);
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("select hj from bfy")).toDouble(), 250);
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("select yskye from bfy")).toDouble(), 50);
    const QString memo = db.scalar(QStringLiteral("select memo from log where tablename = 'bfy' and kind = '纠正'")).toString();
    EXPECT_TRUE(memo.contains(QStringLiteral("实收金额 200.00 → 250.00"))) << memo.toStdString();

    // The callback confirms the removal; the balance stays at 50 and one matching log row for bfy
    // is written.
    ASSERT_TRUE(payment.remove(Manager(QStringLiteral("管理员")), [](const QString&) { return true; }));
    EXPECT_DOUBLE_EQ(unitBalance(), 50);
    EXPECT_EQ(count(QStringLiteral("select count(*) from bfy")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from log where tablename = 'bfy' and memo like '删除%'")), 1);
}

// A#101 owed 300 before the payment; each case corrects one amount of a saved payment.
TEST_F(SupplementaryPaymentTest, ACorrectedAmountLeavesTheUnitWhatThePaymentNowLeaves)
{
    struct Case {
        const char* name;
        double received;
        const char* column;
        double corrected;
        double left;
    };
    const Case cases[] = {
        {"less received: arrears", 200, "hj", 150, 150},
        {"more received: a credit", 300, "hj", 400, -100},
        {"a deposit added, whole yuan", 300, "yj", 500, 500},
        {"cents received", 300, "hj", 299.99, 0.01},
    };
    // Each case starts from a fresh balance of 300 and a new payment. The corrected value is set
    // without any change notice, so the expected balances show that save works out what is left by
    // itself: a 500 deposit on 300 paid leaves 500, and 299.99 leaves 0.01, compared within 1e-9.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db.execute(QStringLiteral("delete from bfy")));
        ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set yskye = 300 where id = %1").arg(unit)));
        payment.cancel();
        ASSERT_TRUE(payment.startNew(QDate(2024, 4, 10)));
        ASSERT_TRUE(payment.unitChosen({unit, QStringLiteral("A#101"), {}, QStringLiteral("一号厂区")}));
        type(QStringLiteral("hj"), c.received);
        ASSERT_TRUE(payment.save(Manager(QStringLiteral("管理员"))));
        ASSERT_TRUE(payment.edit(Manager(QStringLiteral("管理员"))));
        payments.setField(QString::fromLatin1(c.column), c.corrected);
        const Status saved = payment.save(Manager(QStringLiteral("管理员")));
        ASSERT_TRUE(saved) << saved.error().toStdString();
        EXPECT_NEAR(unitBalance(), c.left, 1e-9);
        EXPECT_NEAR(db.scalar(QStringLiteral("select yskye from bfy")).toDouble(), c.left, 1e-9);
    }
}

TEST_F(SupplementaryPaymentTest, ACorrectionOfABalanceCarriedOnIsRefusedAndSaysHowToRecordIt)
{
    struct Case {
        const char* later;
        const char* whatCarriedOn;
    };
    const Case cases[] = {
        {"insert into cb_zj (id, fw_id, fw_code, thismonth, isover, istrue, up_yskye) values (70, %1, 'A#101', 202405, false, true, 100)",
         "202405月的租金单"},
        {"insert into bfy (fw_id, code, expand9, hj, up_yskye, yskye) values (%1, 'A#101', '2024-04-12', 100, 100, 0)",
         "2024-04-12的中途补交"},
    };
    type(QStringLiteral("hj"), 200);
    ASSERT_TRUE(payment.save(Manager(QStringLiteral("管理员"))));
    const int first = payments.integer(QStringLiteral("id"));
    // A later rent bill or a later supplementary payment has carried this payment's balance on, so
    // correcting 200 to 250 is refused; the message names the later record and asks for the 50.00
    // difference as a new payment. The dataset is reopened on the first payment each time, and
    // balance 100 and hj 200 stay unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.whatCarriedOn);
        ASSERT_TRUE(db.execute(QString::fromUtf8(c.later).arg(unit)));
        ASSERT_TRUE(payments.open(QStringLiteral("select * from bfy where id = %1").arg(first)));
        ASSERT_TRUE(payment.edit(Manager(QStringLiteral("管理员"))));
        type(QStringLiteral("hj"), 250);
        EXPECT_EQ(payment.save(Manager(QStringLiteral("管理员"))).error(),
                  QStringLiteral("纠正没有保存：房号A#101在这笔补交之后已有%1，这笔补交的结余已经结转。"
                                 "请用中途补交费用为房号A#101记一笔实收 50.00 元。")
                      .arg(QString::fromUtf8(c.whatCarriedOn)));
        payment.cancel();
        EXPECT_DOUBLE_EQ(unitBalance(), 100);
        EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("select hj from bfy where id = %1").arg(first)).toDouble(), 200);
        ASSERT_TRUE(db.execute(QStringLiteral("delete from cb_zj")));
    }
}

TEST_F(SupplementaryPaymentTest, APaymentThatCannotBeStoredLeavesTheBalance)
{
    // Every insert into bfy is refused, and the unit must keep its 300, so balance and payment are
    // written together or not at all.
    ASSERT_TRUE(TestEngine::RefuseWrites(db, QStringLiteral("insert"), QStringLiteral("bfy"), QStringLiteral("true"),
                                         QStringLiteral("injected")));
    type(QStringLiteral("hj"), 200);
    EXPECT_FALSE(payment.save(Manager(QStringLiteral("管理员"))));
    EXPECT_DOUBLE_EQ(unitBalance(), 300);
}

TEST_F(SupplementaryPaymentTest, SearchFindsTheDaysAndRefusesAReversedRange)
{
    type(QStringLiteral("hj"), 200);
    ASSERT_TRUE(payment.save(Manager(QStringLiteral("管理员"))));
    // The code search matches a#1 against A#101 regardless of case, and a one-day range includes
    // that day.
    ASSERT_TRUE(payment.search(QStringLiteral("a#1"), {}, QDate(2024, 4, 10), QDate(2024, 4, 10)));
    EXPECT_EQ(payments.rowCount(), 1);
    ASSERT_TRUE(payment.search({}, QStringLiteral("甲"), QDate(2024, 4, 11), QDate(2024, 4, 30)));
    EXPECT_EQ(payments.rowCount(), 0);
    // A start after the end is refused before searching; the list keeps the empty result of the
    // previous search.
    const Status reversed = payment.search({}, {}, QDate(2024, 5, 1), QDate(2024, 4, 1));
    EXPECT_EQ(reversed.message(), QStringLiteral("开始日期不能大于结束日期"));
    EXPECT_EQ(payments.rowCount(), 0) << "the list stays as it was";
}

TEST_F(SupplementaryPaymentTest, APaymentNeedsAUnit)
{
    payment.cancel();
    ASSERT_TRUE(payment.startNew(QDate(2024, 4, 10)));
    EXPECT_EQ(payment.save(Manager(QStringLiteral("管理员"))).message(), QStringLiteral("请选择房号！"));
}

// Two workstations take a payment from the same unit's balance of 300: the second, still showing
// 300, is refused with the balance as it now stands, and nothing of it is written.
TEST_F(SupplementaryPaymentTest, ASecondWorkstationPayingFromABalanceChangedMeanwhileIsRefused)
{
    // A second connection starts its own payment on the same unit while the balance is still 300.
    Database other;
    ASSERT_TRUE(openSecond(other));
    Dataset otherPayments(other);
    SupplementaryPayment atOther(otherPayments);
    ASSERT_TRUE(atOther.startNew(QDate(2024, 4, 10)));
    ASSERT_TRUE(atOther.unitChosen({unit, QStringLiteral("A#101"), {}, QStringLiteral("一号厂区")}));

    type(QStringLiteral("hj"), 100);
    ASSERT_TRUE(payment.save(Manager(QStringLiteral("管理员"))));
    ASSERT_DOUBLE_EQ(unitBalance(), 200);

    // The other workstation still holds 300 as the previous balance; its save is refused as
    // changed meanwhile, the message gives the 200.00 now on the unit, and only the first
    // payment's row exists.
    otherPayments.setField(QStringLiteral("hj"), 100.0);
    atOther.receivedChanged();
    const Status second = atOther.save(Manager(QStringLiteral("李四")));
    ASSERT_FALSE(second);
    EXPECT_EQ(second.reason(), Reason::ChangedMeanwhile);
    EXPECT_EQ(second.error(), QStringLiteral("A#101 的结余已经被其他工作站改为 200.00 元，本次补交没有保存，请重新选择房号。"));
    EXPECT_DOUBLE_EQ(unitBalance(), 200);
    EXPECT_EQ(count(QStringLiteral("select count(*) from bfy")), 1);
}
