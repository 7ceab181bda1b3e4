/*
 * Tests the pieces each rent bill is built from, through Tclass_ctr_CB over a database fixture and
 * through the static RentBill::accountedColumns. The fixture stores unit 101 with 2000 in expand5,
 * paid until 15 April 2024, tenant 201, and a quarterly tenancy between them with pay day 15. The
 * first tests check how fees and rent grow with the payment cycle and how everyMonth and everyUnit
 * change that; the table-driven tests check the dates a bill settles on and runs until.
 */
#include "TestDatabase.h"
#include "billing/RentBill.h"
#include "billing/Tclass_ctr_CB.h"
#include "data/Dataset.h"
#include "tenancy/RentTerms.h"

class RentBillTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ASSERT_TRUE(db.execute(QStringLiteral(
            "insert into baseinfo (id, flag, code, expand5, expand10, expand13, expand14, field1, field6, zjyxq) "
            "values (101, 4, 'A#101', 2000, true, 100, 30, 12, 5, '2024-04-15')")));
        ASSERT_TRUE(db.execute(QStringLiteral(
            "insert into baseinfo (id, flag, name, expand2, expand3, expand4) values (201, 2, '甲公司', "
            "'110101199003070012', '张三', '13800000000')")));
        ASSERT_TRUE(db.execute(QStringLiteral(
            "insert into client_into (id, fw_id, kh_id, istrue, jzlx, jfdate, jznum, enddate, isdsf, isswf) values "
            "(1, 101, 201, true, '季度交租', 15, 3, '2025-03-31', false, false)")));
    }
    // Sets isdsf on every tenancy; the bill prepared afterwards carries a dsf of 0.
    void exemptFee0() { ASSERT_TRUE(db.execute(QStringLiteral("update client_into set isdsf = true"))); }

    EstateRules rules;
    // Holds rules so tests can flip everyMonth and everyUnit after construction and see the next
    // call follow them.
    Tclass_ctr_CB billing{db, rules};
};

TEST_F(RentBillTest, FeesScaleByTheCycleUnlessEveryMonthIsBilledOrTheTenancyIsExempt)
{
    // A quarterly fee is three months' worth, 100 becoming 300, and the exempt flag gives 0
    // whatever the cycle.
    EXPECT_DOUBLE_EQ(billing.ScaleFeeByCycle(false, RentTerms::Quarterly, 100), 300);
    EXPECT_DOUBLE_EQ(billing.ScaleFeeByCycle(true, RentTerms::Quarterly, 100), 0);
    // Without the flag, a yearly 12.5 becomes 150, while a daily fee or an unknown cycle text is
    // kept as given.
    EXPECT_DOUBLE_EQ(billing.ScaleFeeByCycle(RentTerms::Yearly, 12.5), 150);
    EXPECT_DOUBLE_EQ(billing.ScaleFeeByCycle(RentTerms::Daily, 12.5), 12.5);
    EXPECT_DOUBLE_EQ(billing.ScaleFeeByCycle(QStringLiteral("其它"), 12.5), 12.5);
    // The fixed water fee scales the same way, 20 becoming 120 for half a year, but an unknown
    // cycle gives 0 rather than the fee.
    EXPECT_DOUBLE_EQ(billing.ScaleFixedWaterFee(RentTerms::HalfYearly, 20), 120);
    EXPECT_DOUBLE_EQ(billing.ScaleFixedWaterFee(QStringLiteral("其它"), 20), 0);
    // With everyMonth neither fee is scaled, and only the exempt flag still gives 0.
    rules.everyMonth = true;
    EXPECT_DOUBLE_EQ(billing.ScaleFeeByCycle(false, RentTerms::Quarterly, 100), 100);
    EXPECT_DOUBLE_EQ(billing.ScaleFeeByCycle(true, RentTerms::Quarterly, 100), 0);
    EXPECT_DOUBLE_EQ(billing.ScaleFixedWaterFee(RentTerms::HalfYearly, 20), 20);
    EXPECT_DOUBLE_EQ(billing.ScaleFixedWaterFee(QStringLiteral("其它"), 20), 20) << "a month's fee whatever the cycle's text";
}

TEST_F(RentBillTest, RentIsChargedForAWholeCycleInTheMonthItRunsOut)
{
    // The unit is paid until 15 April, so April bills a whole quarter, 3 × 2000, and May bills
    // nothing.
    EXPECT_DOUBLE_EQ(billing.RentForMonth(101, QStringLiteral("202404"), RentTerms::Quarterly), 6000);
    EXPECT_DOUBLE_EQ(billing.RentForMonth(101, QStringLiteral("202405"), RentTerms::Quarterly), 0);
    // everyUnit bills May as well: a quarter for the quarterly cycle, one month's 2000 for daily,
    // and 0 for a cycle text it does not know.
    rules.everyUnit = true;
    EXPECT_DOUBLE_EQ(billing.RentForMonth(101, QStringLiteral("202405"), RentTerms::Quarterly), 6000);
    EXPECT_DOUBLE_EQ(billing.RentForMonth(101, QStringLiteral("202405"), RentTerms::Daily), 2000);
    EXPECT_DOUBLE_EQ(billing.RentForMonth(101, QStringLiteral("202405"), QStringLiteral("其它")), 0);
    rules.everyMonth = true;
    EXPECT_DOUBLE_EQ(billing.RentForMonth(101, QStringLiteral("202405"), RentTerms::Quarterly), 6000);
    // A unit with no row gives 0 rather than an error.
    EXPECT_DOUBLE_EQ(billing.RentForMonth(999, QStringLiteral("202404"), RentTerms::Quarterly), 0);
}

TEST_F(RentBillTest, PrepareRentBillFillsTheBillFromTenancyUnitAndTenant)
{
    exemptFee0();
    Dataset bills(db);
    // The where clause matches no row, giving an empty dataset with cb_zj's columns, to which
    // append adds the row PrepareRentBill fills.
    ASSERT_TRUE(bills.open(QStringLiteral("select * from cb_zj where id = 0")));
    ASSERT_TRUE(bills.append());
    ASSERT_TRUE(billing.PrepareRentBill(101, QStringLiteral("202404"), bills));
    // The quarter triples the unit's amounts: 2000 becomes 6000 and the unit's 30, 12 and 5 become
    // 90, 36 and 15, while fwzj_new keeps the single month's 2000.
    EXPECT_DOUBLE_EQ(bills.number(QStringLiteral("fwzj")), 6000);
    EXPECT_DOUBLE_EQ(bills.number(QStringLiteral("fwzj_new")), 2000);
    EXPECT_DOUBLE_EQ(bills.number(QStringLiteral("dsf")), 0);
    EXPECT_DOUBLE_EQ(bills.number(QStringLiteral("swf")), 90);
    EXPECT_DOUBLE_EQ(bills.number(QStringLiteral("swf1")), 90);
    EXPECT_DOUBLE_EQ(bills.number(QStringLiteral("field1")), 36);
    EXPECT_DOUBLE_EQ(bills.number(QStringLiteral("field6")), 15);
    EXPECT_EQ(bills.integer(QStringLiteral("kh_id")), 201);
    EXPECT_EQ(bills.integer(QStringLiteral("jfdate")), 15);
    EXPECT_EQ(bills.text(QStringLiteral("jfdate1")), QStringLiteral("30"));
    // mans takes the tenancy's jznum of 3, and the contact name, phone and id number come from
    // tenant 201's row.
    EXPECT_EQ(bills.integer(QStringLiteral("mans")), 3);
    EXPECT_EQ(bills.date(QStringLiteral("enddate")), QDate(2025, 3, 31));
    EXPECT_EQ(bills.text(QStringLiteral("lxr")), QStringLiteral("甲公司"));
    EXPECT_EQ(bills.text(QStringLiteral("lxdh")), QStringLiteral("13800000000"));
    EXPECT_EQ(bills.text(QStringLiteral("sfzh")), QStringLiteral("110101199003070012"));
    // Unit 102 has no tenancy, so nothing is prepared and false comes back.
    EXPECT_FALSE(billing.PrepareRentBill(102, QStringLiteral("202404"), bills));
}

// A month-end tenancy settles on the bill month's last day and pays for the whole months after it:
// its rent runs until the last day of the period the bill covers, for every cycle and month length.
TEST(MonthEndRentBills, RunUntilTheLastDayOfThePeriodTheyCover)
{
    struct Case {
        QString cycle;
        int month;
        QDate settled, from, to;
    };
    const Case cases[] = {
        {RentTerms::Monthly, 202401, QDate(2024, 1, 31), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {RentTerms::TwoMonthly, 202401, QDate(2024, 1, 31), QDate(2024, 2, 1), QDate(2024, 3, 31)},
        {RentTerms::Quarterly, 202401, QDate(2024, 1, 31), QDate(2024, 2, 1), QDate(2024, 4, 30)},
        {RentTerms::HalfYearly, 202401, QDate(2024, 1, 31), QDate(2024, 2, 1), QDate(2024, 7, 31)},
        {RentTerms::Yearly, 202401, QDate(2024, 1, 31), QDate(2024, 2, 1), QDate(2025, 1, 31)},
        {RentTerms::Monthly, 202402, QDate(2024, 2, 29), QDate(2024, 3, 1), QDate(2024, 3, 31)},
        {RentTerms::TwoMonthly, 202402, QDate(2024, 2, 29), QDate(2024, 3, 1), QDate(2024, 4, 30)},
        {RentTerms::Quarterly, 202402, QDate(2024, 2, 29), QDate(2024, 3, 1), QDate(2024, 5, 31)},
        {RentTerms::HalfYearly, 202402, QDate(2024, 2, 29), QDate(2024, 3, 1), QDate(2024, 8, 31)},
        {RentTerms::Yearly, 202402, QDate(2024, 2, 29), QDate(2024, 3, 1), QDate(2025, 2, 28)},
        {RentTerms::Quarterly, 202311, QDate(2023, 11, 30), QDate(2023, 12, 1), QDate(2024, 2, 29)},
    };
    const EstateRules rules;
    // With pay day 0 the bill settles on the month's last day and covers whole months from the
    // next: quarterly from January 2024 covers February to April and ends 30 April, and yearly
    // from February ends 28 February 2025. The last case crosses a year end into a leap February,
    // and in every case zjyxq equals the last day covered.
    for (const Case& c : cases) {
        const QVariantHash prepared{{QStringLiteral("jzlx"), c.cycle}, {QStringLiteral("jfdate"), 0}};
        const QVariantHash bill = RentBill::accountedColumns(prepared, c.month, rules);
        const std::string name = c.cycle.toStdString() + " " + std::to_string(c.month);
        EXPECT_EQ(bill.value(QStringLiteral("cbdatetime")).toDate(), c.settled) << name;
        EXPECT_EQ(bill.value(QStringLiteral("jfdate1")).toString(), QString::number(c.settled.day())) << name;
        EXPECT_EQ(bill.value(QStringLiteral("cb_update")).toDate(), c.from) << name;
        EXPECT_EQ(bill.value(QStringLiteral("cb_thisdate")).toDate(), c.to) << name;
        EXPECT_EQ(bill.value(QStringLiteral("zjyxq")).toDate(), c.to) << name;
    }
}

// A tenancy with a pay day runs from one pay day to the same day a cycle later, the day kept within
// the month.
TEST(PayDayRentBills, RunUntilThePayDayACycleLater)
{
    struct Case {
        QString cycle;
        int month, payDay;
        QDate settled, paidUntil;
    };
    const Case cases[] = {
        {RentTerms::Monthly, 202401, 31, QDate(2024, 1, 31), QDate(2024, 2, 29)},
        {RentTerms::Quarterly, 202402, 30, QDate(2024, 2, 29), QDate(2024, 5, 30)},
        {RentTerms::Yearly, 202402, 29, QDate(2024, 2, 29), QDate(2025, 2, 28)},
        {RentTerms::TwoMonthly, 202412, 1, QDate(2024, 12, 1), QDate(2025, 2, 1)},
    };
    const EstateRules rules;
    // The pay day is clamped to each month it lands in: 30 in February 2024 settles on the 29th,
    // yet the paid-until date a quarter later keeps the 30th, 30 May. jfdate1 keeps the pay day as
    // given, and a December bill runs into the next year.
    for (const Case& c : cases) {
        const QVariantHash prepared{{QStringLiteral("jzlx"), c.cycle}, {QStringLiteral("jfdate"), c.payDay}};
        const QVariantHash bill = RentBill::accountedColumns(prepared, c.month, rules);
        const std::string name = c.cycle.toStdString() + " " + std::to_string(c.month);
        EXPECT_EQ(bill.value(QStringLiteral("cbdatetime")).toDate(), c.settled) << name;
        EXPECT_EQ(bill.value(QStringLiteral("jfdate1")).toString(), QString::number(c.payDay)) << name;
        EXPECT_EQ(bill.value(QStringLiteral("zjyxq")).toDate(), c.paidUntil) << name;
    }
}
