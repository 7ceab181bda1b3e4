#include "TestDatabase.h"
#include "billing/Tclass_ctr_CB.h"
#include "data/Dataset.h"
#include "runtime/Settings.h"
#include "tenancy/RentTerms.h"

class RentBillTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        settings.set(QStringLiteral("iscb"), QStringLiteral("0"));
        settings.set(QStringLiteral("sf_zj"), QStringLiteral("1"));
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
    void exemptFee0() { ASSERT_TRUE(db.execute(QStringLiteral("update client_into set isdsf = true"))); }

    Settings settings;
    Tclass_ctr_CB billing{db, settings};
};

TEST_F(RentBillTest, FeesScaleByTheCycleUnlessEveryMonthIsBilledOrTheTenancyIsExempt)
{
    EXPECT_DOUBLE_EQ(billing.ScaleFeeByCycle(false, RentTerms::Quarterly, 100), 300);
    EXPECT_DOUBLE_EQ(billing.ScaleFeeByCycle(true, RentTerms::Quarterly, 100), 0);
    EXPECT_DOUBLE_EQ(billing.ScaleFeeByCycle(RentTerms::Yearly, 12.5), 150);
    EXPECT_DOUBLE_EQ(billing.ScaleFeeByCycle(RentTerms::Daily, 12.5), 12.5);
    EXPECT_DOUBLE_EQ(billing.ScaleFeeByCycle(QStringLiteral("其它"), 12.5), 12.5);
    EXPECT_DOUBLE_EQ(billing.ScaleFixedWaterFee(RentTerms::HalfYearly, 20), 120);
    EXPECT_DOUBLE_EQ(billing.ScaleFixedWaterFee(QStringLiteral("其它"), 20), 0);
    settings.set(QStringLiteral("iscb"), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(billing.ScaleFeeByCycle(false, RentTerms::Quarterly, 100), 100);
    EXPECT_DOUBLE_EQ(billing.ScaleFeeByCycle(true, RentTerms::Quarterly, 100), 0);
    EXPECT_DOUBLE_EQ(billing.ScaleFixedWaterFee(RentTerms::HalfYearly, 20), 20);
}

TEST_F(RentBillTest, RentIsChargedForAWholeCycleInTheMonthItRunsOut)
{
    EXPECT_DOUBLE_EQ(billing.RentForMonth(101, QStringLiteral("202404"), RentTerms::Quarterly), 6000);
    EXPECT_DOUBLE_EQ(billing.RentForMonth(101, QStringLiteral("202405"), RentTerms::Quarterly), 0);
    settings.set(QStringLiteral("sf_zj"), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(billing.RentForMonth(101, QStringLiteral("202405"), RentTerms::Quarterly), 6000);
    EXPECT_DOUBLE_EQ(billing.RentForMonth(101, QStringLiteral("202405"), RentTerms::Daily), 2000);
    EXPECT_DOUBLE_EQ(billing.RentForMonth(101, QStringLiteral("202405"), QStringLiteral("其它")), 0);
    settings.set(QStringLiteral("iscb"), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(billing.RentForMonth(101, QStringLiteral("202405"), RentTerms::Quarterly), 6000);
    EXPECT_DOUBLE_EQ(billing.RentForMonth(999, QStringLiteral("202404"), RentTerms::Quarterly), 0);
}

TEST_F(RentBillTest, PrepareRentBillFillsTheBillFromTenancyUnitAndTenant)
{
    exemptFee0();
    Dataset bills(db);
    ASSERT_TRUE(bills.open(QStringLiteral("select * from cb_zj where id = 0")));
    ASSERT_TRUE(bills.append());
    ASSERT_TRUE(billing.PrepareRentBill(101, QStringLiteral("202404"), bills));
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
    EXPECT_EQ(bills.integer(QStringLiteral("mans")), 3);
    EXPECT_EQ(bills.date(QStringLiteral("enddate")), QDate(2025, 3, 31));
    EXPECT_EQ(bills.text(QStringLiteral("lxr")), QStringLiteral("甲公司"));
    EXPECT_EQ(bills.text(QStringLiteral("lxdh")), QStringLiteral("13800000000"));
    EXPECT_EQ(bills.text(QStringLiteral("sfzh")), QStringLiteral("110101199003070012"));
    EXPECT_FALSE(billing.PrepareRentBill(102, QStringLiteral("202404"), bills));
}
