#include "TestDatabase.h"
#include "TestOperators.h"
#include "TestEngine.h"
#include "admin/EstateBuilder.h"
#include "billing/Collection.h"
#include "billing/CollectionDesk.h"
#include "billing/SupplementaryPayment.h"
#include "data/Dataset.h"
#include "framework/AmountInWords.h"

namespace {
struct LateFeeCase {
    const char* name;
    int daysAgo;
    double freeDaysOther; // start_n
    int expectedDays;
    double expectedFee;
    double expectedDue;
    double carried = 0; // arrears (or, below 0, a credit) the bill carries in
    bool wholeYuan = false;
};

class LateFees : public ::testing::TestWithParam<LateFeeCase> {};
} // namespace

// A quarterly bill: rent 1000 and fee 0 of 50; 3 free days at 1 % a day for rent, 2 % a day for the
// other charges. The amount due is the bill's whole total with the fee: arrears carried in stay owed,
// a credit stays taken off.
TEST_P(LateFees, FollowTheDaysBeyondTheFreeDays)
{
    const LateFeeCase& c = GetParam();
    const EstateRules::LateFee rates{.rentFreeDays = 3, .rentRate = 0.01, .chargeFreeDays = c.freeDaysOther, .chargeRate = 0.02};
    const QDate today(2024, 4, 20);
    const QVariantHash bill{{QStringLiteral("fwzj"), 1000.0}, {QStringLiteral("dsf"), 50.0},
                            {QStringLiteral("up_yskye"), c.carried}, {QStringLiteral("cbdatetime"), today.addDays(-c.daysAgo)}};
    const Collection::LateFee fee =
        Collection::lateFee([&bill](const QString& column) { return bill.value(column); }, today, rates, c.wholeYuan);
    EXPECT_EQ(fee.daysInArrears, c.expectedDays);
    EXPECT_DOUBLE_EQ(fee.fee, c.expectedFee);
    EXPECT_DOUBLE_EQ(fee.due, c.expectedDue);
}

INSTANTIATE_TEST_SUITE_P(
    RentBills, LateFees,
    ::testing::Values(LateFeeCase{"TenDaysLateGiveSeventyFive", 10, 5, 7, 75, 1125},
                      LateFeeCase{"ANegativeRentTermClampsTheWholeFeeToNothing", 2, 0, -1, 0, 1050},
                      LateFeeCase{"OnTheLastFreeDayNothingIsOwed", 3, 3, 0, 0, 1050},
                      LateFeeCase{"OneDayPastBothFreeDays", 4, 3, 1, 11, 1061},
                      LateFeeCase{"TheOtherChargesStillFreeLeaveOneYuanOfTheRentTerm", 4, 13, 1, 1, 1051},
                      LateFeeCase{"TheOtherChargesStillFreeOutweighTheRentTermByOneYuan", 4, 15, 1, 0, 1050},
                      LateFeeCase{"ABillSettledTodayOwesNothing", 0, 0, -3, 0, 1050},
                      LateFeeCase{"ArrearsCarriedInStayOwed", 10, 5, 7, 75, 4125, 3000},
                      LateFeeCase{"ACreditCarriedInStaysTakenOff", 10, 5, 7, 75, 925, -200},
                      LateFeeCase{"CentsCarriedInAreKeptToTheCent", 4, 3, 1, 11, 1073.34, 12.34},
                      LateFeeCase{"CentsCarriedInAreRoundedToTheYuanWhereTheOfficeSaysSo", 4, 3, 1, 11, 1073, 12.34, true}),
    [](const ::testing::TestParamInfo<LateFeeCase>& caseInfo) { return std::string(caseInfo.param.name); });

// Unit A#101 let monthly, rent 1000, paid until 15 April, and its open rent bill of April: rent 1000,
// 1125 due, new rent 1200 and a contract end moved to 2025-06-30 typed on the bill.
class CollectionTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        EstateBuilder::LetUnit lease;
        lease.paidUntil = QDate(2024, 4, 15);
        unit = build.letUnit(lease);
        build.openRentBill({.id = 50, .unitId = unit, .newRent = 1200, .due = 1125, .contractEnd = QDate(2025, 6, 30),
                            .paidUntil = QDate(2024, 5, 15)});
    }
    // Starts collecting the bill as the payment dialog does: edit state, paid and remainder typed.
    void startCollecting(Dataset& rentBills, double paid, double rest)
    {
        ASSERT_TRUE(rentBills.open(QStringLiteral("select * from cb_zj where isover = false and istrue = true")));
        ASSERT_TRUE(rentBills.locate(QStringLiteral("id"), 50));
        ASSERT_TRUE(rentBills.edit());
        rentBills.setField(QStringLiteral("ssje"), paid);
        rentBills.setField(QStringLiteral("yskye"), rest);
        rentBills.setField(QStringLiteral("cldate"), QDate(2024, 4, 20));
    }
    QVariant unitValue(const char* column)
    {
        return db.scalar(QStringLiteral("select %1 from baseinfo where id = %2").arg(QString::fromLatin1(column)).arg(unit));
    }
    QVariant tenancyEnd() { return db.scalar(QStringLiteral("select enddate from client_into where fw_id = %1").arg(unit)); }
    bool billOpen() { return !db.scalar(QStringLiteral("select isover from cb_zj where id = 50")).toBool(); }

    // The desk's page listed, the bill `id` chosen and its payment dialog opened.
    void collectAtDesk(CollectionDesk& desk, int id)
    {
        ASSERT_TRUE(desk.list());
        ASSERT_TRUE(bills.locate(QStringLiteral("id"), id));
        ASSERT_TRUE(desk.startCollecting(QDate(2024, 4, 20)));
    }

    EstateBuilder build{db};
    Dataset bills{db};
    EstateRules deskRules;
    int unit = 0;
};

TEST_F(CollectionTest, APartPaymentCarriesTheRemainderAndTheRenewalToUnitAndTenancy)
{
    startCollecting(bills, 900, 225);
    const Status collected = Collection::collect(bills, QStringLiteral("管理员"));
    ASSERT_TRUE(collected) << collected.error().toStdString();
    EXPECT_FALSE(billOpen());
    EXPECT_EQ(db.scalar(QStringLiteral("select oprman_sf from cb_zj where id = 50")).toString(), QStringLiteral("管理员"));
    EXPECT_EQ(db.scalar(QStringLiteral("select dxze from cb_zj where id = 50")).toString(), AmountInWords(900));
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("select yskye from cb_zj where id = 50")).toDouble(), 225);
    EXPECT_DOUBLE_EQ(unitValue("yskye").toDouble(), 225);
    EXPECT_DOUBLE_EQ(unitValue("expand5").toDouble(), 1200);
    EXPECT_EQ(unitValue("zjyxq").toString().left(10), QStringLiteral("2024-05-15"));
    EXPECT_EQ(tenancyEnd().toString().left(10), QStringLiteral("2025-06-30"));
}

TEST_F(CollectionTest, ABillWithoutRentLeavesUnitAndTenancyAlone)
{
    ASSERT_TRUE(db.execute(QStringLiteral("update cb_zj set fwzj = 0 where id = 50")));
    startCollecting(bills, 125, 0);
    ASSERT_TRUE(Collection::collect(bills, QStringLiteral("管理员")));
    EXPECT_FALSE(billOpen());
    EXPECT_EQ(unitValue("zjyxq").toString().left(10), QStringLiteral("2024-04-15"));
    EXPECT_DOUBLE_EQ(unitValue("expand5").toDouble(), 1000);
    EXPECT_EQ(tenancyEnd().toString().left(10), QStringLiteral("2024-12-31"));
}

TEST_F(CollectionTest, ADailyBillKeepsTheUnitsRentValidUntil)
{
    ASSERT_TRUE(db.execute(QStringLiteral("update cb_zj set jzlx = '按天交租', zjyxq = null where id = 50")));
    startCollecting(bills, 1125, 0);
    ASSERT_TRUE(Collection::collect(bills, QStringLiteral("管理员")));
    EXPECT_EQ(unitValue("zjyxq").toString().left(10), QStringLiteral("2024-04-15"));
}

TEST_F(CollectionTest, AFailureInTheMiddleLeavesBillUnitAndTenancyAsTheyWere)
{
    ASSERT_TRUE(TestEngine::RefuseUpdates(db, QStringLiteral("client_into"), QStringLiteral("true"), QStringLiteral("injected")));
    startCollecting(bills, 900, 225);
    EXPECT_FALSE(Collection::collect(bills, QStringLiteral("管理员")));
    EXPECT_TRUE(billOpen());
    EXPECT_DOUBLE_EQ(unitValue("yskye").toDouble(), 0);
    EXPECT_DOUBLE_EQ(unitValue("expand5").toDouble(), 1000);
    EXPECT_EQ(tenancyEnd().toString().left(10), QStringLiteral("2024-12-31"));
    EXPECT_TRUE(bills.isEditing());
}

TEST_F(CollectionTest, ASecondWorkstationCannotCollectTheSameBillAgain)
{
    Database other;
    ASSERT_TRUE(openSecond(other));
    Dataset theirs(other);
    ASSERT_TRUE(theirs.open(QStringLiteral("select * from cb_zj where isover = false and istrue = true")));
    ASSERT_TRUE(theirs.locate(QStringLiteral("id"), 50));
    ASSERT_TRUE(theirs.edit());
    theirs.setField(QStringLiteral("ssje"), 500.0);
    startCollecting(bills, 900, 225);
    ASSERT_TRUE(Collection::collect(bills, QStringLiteral("管理员")));
    const Status again = Collection::collect(theirs, QStringLiteral("出纳"));
    EXPECT_EQ(again.error(), Collection::AlreadyCollected);
    EXPECT_EQ(again.reason(), Reason::ChangedMeanwhile);
    EXPECT_EQ(db.scalar(QStringLiteral("select oprman_sf from cb_zj where id = 50")).toString(), QStringLiteral("管理员"));
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("select ssje from cb_zj where id = 50")).toDouble(), 900);
}

TEST_F(CollectionTest, TotalsAfterAFeeChangedCountTheirOwnBillsColumns)
{
    const QVariantHash rent{{QStringLiteral("fwzj"), 1000.0}, {QStringLiteral("dsf"), 100.0}, {QStringLiteral("up_yskye"), 150.0},
                            {QStringLiteral("znj"), 12.345}, {QStringLiteral("lsfy"), 99.0}};
    const auto values = [&rent](const QString& column) { return rent.value(column); };
    EXPECT_DOUBLE_EQ(Collection::rentBillTotal(values, false), 1262.35);
    EXPECT_DOUBLE_EQ(Collection::utilityBillTotal(values, false), 1361.35);
    EXPECT_DOUBLE_EQ(Collection::rentBillTotal(values, true), 1262);
}

// What the payment dialog offers is 1125; whatever is paid, the rest stays on the bill and goes to
// the unit with it: a debt, nothing, or a credit, to the cent.
TEST_F(CollectionTest, ThePartOfTheAmountDueNotPaidIsCarriedToTheUnit)
{
    struct Case {
        double paid, rest;
    };
    for (const Case c : {Case{900, 225}, Case{1124.99, 0.01}, Case{1125, 0}, Case{1125.01, -0.01}, Case{1300, -175}, Case{0, 1125}}) {
        CollectionDesk desk(bills, CollectionDesk::Page::Rent, deskRules);
        collectAtDesk(desk, 50);
        bills.setField(QStringLiteral("ssje"), c.paid);
        desk.paidChanged();
        EXPECT_EQ(bills.number(QStringLiteral("yskye")), c.rest) << c.paid;
        const Result<int> collected = desk.collect(QStringLiteral("管理员"));
        ASSERT_TRUE(collected) << collected.error().toStdString();
        EXPECT_EQ(unitValue("yskye").toDouble(), c.rest) << c.paid;
        ASSERT_TRUE(db.execute(QStringLiteral("update cb_zj set isover = false, ssje = 1125, yskye = null where id = 50")));
        ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set yskye = 0 where id = %1").arg(unit)));
    }
}

// The bill carries 100 of arrears; while it waits, the tenant pays them at another workstation. The
// tenant then pays the bill in full, arrears included: the 100 paid twice stay on the unit as credit.
TEST_F(CollectionTest, ArrearsPaidElsewhereWhileTheBillWaitedStayCounted)
{
    ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set yskye = 100 where id = %1").arg(unit)));
    ASSERT_TRUE(db.execute(QStringLiteral("update cb_zj set up_yskye = 100 where id = 50")));
    Database other;
    ASSERT_TRUE(openSecond(other));
    Dataset payments(other);
    SupplementaryPayment payment(payments);
    ASSERT_TRUE(payment.startNew(QDate(2024, 4, 19)));
    ASSERT_TRUE(payment.unitChosen(SelectedUnit{unit, QStringLiteral("A#101"), QStringLiteral("A#101"), QString()}));
    payment.amountChanged();
    ASSERT_TRUE(payment.save(Manager(QStringLiteral("出纳"))));
    ASSERT_EQ(unitValue("yskye").toDouble(), 0);

    startCollecting(bills, 1125, 0);
    ASSERT_TRUE(Collection::collect(bills, QStringLiteral("管理员")));
    EXPECT_EQ(unitValue("yskye").toDouble(), -100);
}

// A late fee on a bill that carries arrears or a credit, then a part payment: the unit is left owing
// the bill's whole total with the fee, less what was paid.
TEST_F(CollectionTest, ALateFeeKeepsTheArrearsOrCreditTheBillCarries)
{
    struct Case {
        double carried, paid, due;
    };
    deskRules.lateFee = {.rentFreeDays = 3, .rentRate = 0.01, .chargeFreeDays = 3, .chargeRate = 0.02};
    // Ten days after settling: 7 × 1000 × 1 % + 7 × 50 × 2 % = 77 of late fee on 1050 of charges.
    for (const Case c : {Case{3000, 900, 4127}, Case{-200, 500, 927}, Case{0, 1127, 1127}}) {
        ASSERT_TRUE(db.execute(QStringLiteral("update cb_zj set dsf = 50, up_yskye = %1, ysje = %2, ssje = %2, zj = %2, "
                                              "znj = 0, cbdatetime = '2024-04-10', isover = false where id = 50")
                                   .arg(c.carried)
                                   .arg(1050 + c.carried)));
        ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set yskye = %1 where id = %2").arg(c.carried).arg(unit)));
        CollectionDesk desk(bills, CollectionDesk::Page::Rent, deskRules);
        ASSERT_TRUE(desk.list());
        ASSERT_TRUE(bills.locate(QStringLiteral("id"), 50));
        ASSERT_TRUE(desk.applyLateFee(QDate(2024, 4, 20), QStringLiteral("出纳")));
        EXPECT_TRUE(rowIs(QStringLiteral("select * from cb_zj where id = 50"), {{"znj", 77}, {"ysje", c.due}, {"ssje", c.due}}))
            << c.carried;

        collectAtDesk(desk, 50);
        bills.setField(QStringLiteral("ssje"), c.paid);
        desk.paidChanged();
        const Result<int> collected = desk.collect(QStringLiteral("管理员"));
        ASSERT_TRUE(collected) << collected.error().toStdString();
        EXPECT_EQ(unitValue("yskye").toDouble(), c.due - c.paid) << c.carried;
    }
}

// Late fees of the whole list go in together: one bill that cannot be written leaves every bill as it was.
TEST_F(CollectionTest, LateFeesOfTheListAreAllWrittenOrNone)
{
    EstateBuilder::LetUnit lease;
    lease.code = QStringLiteral("A#102");
    const int second = build.letUnit(lease);
    build.openRentBill({.id = 60, .unitId = second, .managementFee = 50, .due = 1050, .settled = QDate(2024, 4, 10)});
    ASSERT_TRUE(db.execute(QStringLiteral("update cb_zj set cbdatetime = '2024-04-10' where id = 50")));
    deskRules.lateFee = {.rentFreeDays = 3, .rentRate = 0.01, .chargeFreeDays = 3, .chargeRate = 0.02};
    const auto fees = [this] { return db.scalar(QStringLiteral("select count(*) from cb_zj where znj > 0")).toInt(); };

    ASSERT_TRUE(TestEngine::RefuseUpdates(db, QStringLiteral("cb_zj"), QStringLiteral("new.id = 60"), QStringLiteral("injected")));
    CollectionDesk desk(bills, CollectionDesk::Page::Rent, deskRules);
    ASSERT_TRUE(desk.list());
    const Status refused = desk.applyLateFees(QDate(2024, 4, 20), QStringLiteral("出纳"));
    EXPECT_FALSE(refused);
    EXPECT_TRUE(refused.error().startsWith(QStringLiteral("批量滞纳金没有保存，所有账单都没有改动："))) << refused.error().toStdString();
    EXPECT_EQ(fees(), 0);
    ASSERT_TRUE(bills.locate(QStringLiteral("id"), 50));
    EXPECT_EQ(bills.number(QStringLiteral("znj")), 0) << "the list shows what is stored";

    ASSERT_TRUE(db.execute(db.engine() == SqlEngine::SQLite ? QStringLiteral("drop trigger injected")
                                                             : QStringLiteral("drop trigger injected on cb_zj")));
    ASSERT_TRUE(desk.applyLateFees(QDate(2024, 4, 20), QStringLiteral("出纳")));
    EXPECT_EQ(fees(), 2);
}

TEST_F(CollectionTest, AUtilityBillIsPaidInFullAndCarriesNoRemainder)
{
    ASSERT_TRUE(db.execute(QStringLiteral("insert into cb (id, fw_id, fw_code, thismonth, isover, istrue, ysje, ssje, yskye) "
                                          "values (60, %1, 'A#101', 202404, false, true, 320, 320, 0)")
                               .arg(unit)));
    CollectionDesk desk(bills, CollectionDesk::Page::Utility, deskRules);
    collectAtDesk(desk, 60);
    bills.setField(QStringLiteral("ssje"), 100.0);
    desk.paidChanged();
    EXPECT_EQ(bills.number(QStringLiteral("yskye")), 0);
    ASSERT_TRUE(desk.collect(QStringLiteral("管理员")));
    EXPECT_EQ(db.scalar(QStringLiteral("select ssje from cb where id = 60")).toDouble(), 320);
    EXPECT_EQ(unitValue("yskye").toDouble(), 0);
}

// The bill is claimed first; when the payment itself is not written the collection refuses, and the
// claim, the unit and the tenancy are taken back with it.
TEST_F(CollectionTest, ACollectionRefusedAfterItsFirstWritesLeavesBillUnitAndTenancyAsTheyWere)
{
    ASSERT_TRUE(TestEngine::IgnoreWrites(db, QStringLiteral("update"), QStringLiteral("cb_zj"), QStringLiteral("new.oprman_sf is not null")));
    startCollecting(bills, 900, 225);
    const Status refused = Collection::collect(bills, QStringLiteral("管理员"));
    EXPECT_FALSE(refused);
    EXPECT_TRUE(refused.message().startsWith(QStringLiteral("收费没有完成"))) << refused.message().toStdString();
    EXPECT_TRUE(billOpen());
    EXPECT_DOUBLE_EQ(unitValue("yskye").toDouble(), 0);
    EXPECT_DOUBLE_EQ(unitValue("expand5").toDouble(), 1000);
    EXPECT_EQ(unitValue("zjyxq").toString().left(10), QStringLiteral("2024-04-15"));
    EXPECT_EQ(tenancyEnd().toString().left(10), QStringLiteral("2024-12-31"));
    EXPECT_TRUE(bills.isEditing());
}

// The desk's list was read before another workstation collected the bill: the payment is refused
// with the reason, and the list shows the bills as they now are.
TEST_F(CollectionTest, TheDeskShowsTheListAgainWhenTheBillWasCollectedMeanwhile)
{
    CollectionDesk desk(bills, CollectionDesk::Page::Rent, deskRules);
    collectAtDesk(desk, 50);
    Database other;
    ASSERT_TRUE(openSecond(other));
    ASSERT_TRUE(other.execute(QStringLiteral("update cb_zj set isover = true, oprman_sf = '出纳' where id = 50")));
    other.close();
    const Result<int> refused = desk.collect(QStringLiteral("管理员"));
    EXPECT_EQ(refused.error(), Collection::AlreadyCollected);
    EXPECT_EQ(bills.state(), Dataset::State::Browse);
    EXPECT_EQ(bills.rowCount(), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("select oprman_sf from cb_zj where id = 50")).toString(), QStringLiteral("出纳"));
}

// Collecting takes the paid bill off the desk's list; the list is not read again, so a bill another
// workstation made meanwhile shows only when the list is read next.
TEST_F(CollectionTest, ACollectedBillLeavesTheListWithoutTheListBeingReadAgain)
{
    EstateBuilder(db).openRentBill({.id = 51, .unitId = unit, .month = 202405});
    CollectionDesk desk(bills, CollectionDesk::Page::Rent, deskRules);
    ASSERT_TRUE(desk.list());
    ASSERT_EQ(bills.rowCount(), 2);
    Database other;
    ASSERT_TRUE(openSecond(other));
    EstateBuilder(other).openRentBill({.id = 52, .unitId = unit, .month = 202406});
    other.close();
    ASSERT_TRUE(bills.locate(QStringLiteral("id"), 50));
    ASSERT_TRUE(desk.startCollecting(QDate(2024, 4, 20)));
    const Result<int> collected = desk.collect(QStringLiteral("管理员"));
    ASSERT_TRUE(collected) << collected.error().toStdString();
    EXPECT_EQ(*collected, 50);
    ASSERT_EQ(bills.rowCount(), 1);
    EXPECT_EQ(bills.integer(QStringLiteral("id")), 51);
    ASSERT_TRUE(desk.list());
    EXPECT_EQ(bills.rowCount(), 2) << "the bill made meanwhile shows once the list is read";
}

// The unit checked out at another workstation while its rent bill was being collected: the rent no
// longer renews anything, and the vacant unit gets no rent date back.
TEST_F(CollectionTest, ARentBillOfAUnitCheckedOutMeanwhileIsNotCollected)
{
    startCollecting(bills, 1125, 0);
    Database other;
    ASSERT_TRUE(openSecond(other));
    ASSERT_TRUE(other.execute(QStringLiteral("update client_into set istrue = false where fw_id = %1").arg(unit)));
    ASSERT_TRUE(other.execute(QStringLiteral("update baseinfo set expand10 = false, zjyxq = null where id = %1").arg(unit)));

    const Status collected = Collection::collect(bills, QStringLiteral("管理员"));
    ASSERT_FALSE(collected);
    EXPECT_EQ(collected.reason(), Reason::ChangedMeanwhile);
    EXPECT_EQ(collected.error(), QStringLiteral("房号A#101已经退房，这张租金单不能再收费，本次收费没有保存。"));
    EXPECT_TRUE(billOpen());
    EXPECT_TRUE(unitValue("zjyxq").isNull());
}

// A bill the desk lists is collected at another workstation; whatever the desk then does with it
// leaves the paid bill as it was and says who collected it.
TEST_F(CollectionTest, TheDeskLeavesABillCollectedMeanwhileAsItWasPaid)
{
    struct Action {
        const char* name;
        std::function<Status(CollectionDesk&)> run;
        QString said;
    };
    const QString collectedBy = QStringLiteral("A#101 的这张账单已经由操作员李四收费，");
    const QList<Action> actions{
        {"edit",
         [this](CollectionDesk& desk) {
             EXPECT_TRUE(desk.edit());
             bills.setField(QStringLiteral("fwzj"), 2000.0);
             desk.feeChanged();
             return desk.save();
         },
         collectedBy + QStringLiteral("本次修改没有保存。")},
        {"late fee", [](CollectionDesk& desk) { return desk.applyLateFee(QDate(2024, 5, 20), QStringLiteral("出纳")); },
         collectedBy + QStringLiteral("滞纳金没有保存。")},
        {"late fees of the list", [](CollectionDesk& desk) { return desk.applyLateFees(QDate(2024, 5, 20), QStringLiteral("出纳")); },
         QStringLiteral("批量计算滞纳金处理完毕！以下账单已经由其他工作站收费、作废或删除，没有计算滞纳金：A#101")},
        {"delete", [](CollectionDesk& desk) { return desk.remove([](const QString&) { return true; }, QStringLiteral("出纳")); },
         collectedBy + QStringLiteral("本次删除没有完成。")}};
    Database other;
    ASSERT_TRUE(openSecond(other));
    for (const Action& action : actions) {
        SCOPED_TRACE(action.name);
        ASSERT_TRUE(db.execute(QStringLiteral("update cb_zj set isover = false, oprman_sf = null where id = 50")));
        CollectionDesk desk(bills, CollectionDesk::Page::Rent, deskRules);
        ASSERT_TRUE(desk.list());
        ASSERT_TRUE(bills.locate(QStringLiteral("id"), 50));
        ASSERT_TRUE(other.execute(QStringLiteral("update cb_zj set isover = true, oprman_sf = '李四' where id = 50")));

        const Status done = action.run(desk);
        EXPECT_EQ(done.message(), action.said);
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from cb_zj where id = 50 and isover = true and fwzj = 1000 and "
                                           "ysje = 1125 and coalesce(znj, 0) = 0")).toInt(),
                  1);
    }
}
