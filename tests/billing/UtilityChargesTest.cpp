/*
 * Checks the charge calculation UtilityCharges::compute on Bill values built in memory, with no
 * database. Each parameterised case starts from plainBill, lets given change the inputs, requires
 * compute to return charges and passes them to expect. Case names become the test names. The last
 * test covers the refusal path, where a falling reading leaves charges empty and fallingMeter
 * names the meter, and checks the wording of fallingReadingMessage.
 */
#include "billing/UtilityCharges.h"

#include <functional>

#include <gtest/gtest.h>

using namespace UtilityCharges;

namespace {
// A bill whose every meter reads 100 over 100, price 2, multiplier 1, no loss and no minimum.
Bill plainBill()
{
    Bill bill;
    // With readings equal to previous readings every usage is 0, so a plain bill totals 0 until a
    // case changes something.
    for (MeterInput& meter : bill.meters) {
        meter.previous = 100;
        meter.reading = 100;
        meter.price = 2;
        meter.multiplier = 1;
    }
    return bill;
}

struct ChargeCase {
    // Used by the name generator below, so it must be a valid gtest name: letters, digits and
    // underscores.
    const char* name;
    std::function<void(Bill&)> given;
    std::function<void(const Charges&)> expect;
};

class UtilityChargeCases : public ::testing::TestWithParam<ChargeCase> {};
} // namespace

TEST_P(UtilityChargeCases, ChargesFollowTheRules)
{
    Bill bill = plainBill();
    GetParam().given(bill);
    const Outcome outcome = compute(bill);
    // Every case expects compute to succeed; refusals are tested separately.
    ASSERT_TRUE(outcome.charges.has_value());
    GetParam().expect(*outcome.charges);
}

INSTANTIATE_TEST_SUITE_P(
    Meters, UtilityChargeCases,
    ::testing::Values(
        ChargeCase{"LossRateOnUsageGivesTheTwoHundredTwentyExample",
                   [](Bill& b) {
                       // Usage 100, loss fee 2 × 100 × 0.1 = 20, fee 200 + 20 = 220; the other
                       // meters add nothing.
                       b.meters[Power].reading = 200;
                       b.meters[Power].lossRate = 0.1;
                   },
                   [](const Charges& c) {
                       EXPECT_DOUBLE_EQ(c.meters[Power].usage, 100);
                       EXPECT_DOUBLE_EQ(*c.meters[Power].lossFee, 20);
                       EXPECT_DOUBLE_EQ(c.meters[Power].fee, 220);
                       EXPECT_DOUBLE_EQ(c.total, 220);
                   }},
        ChargeCase{"UnchangedReadingsBillTheMinimumAndItsLossOnTheBase",
                   [](Bill& b) {
                       // Unchanged readings give usage 0, which the minimum raises to 5, and the
                       // loss is worked on base plus usage.
                       for (MeterInput& meter : b.meters) {
                           meter.minimum = 5;
                           meter.lossRate = 0.1;
                           meter.lossBase = 10;
                       }
                   },
                   [](const Charges& c) {
                       for (const MeterCharge& meter : c.meters) {
                           EXPECT_DOUBLE_EQ(meter.usage, 5);
                           EXPECT_DOUBLE_EQ(*meter.lossFee, 3); // 2 × ((10 + 5) × 0.1) × 1
                           // 13 = 5 × 2 + 3, and 130 = ten meters × 13.
                           EXPECT_DOUBLE_EQ(meter.fee, 13);
                       }
                       EXPECT_DOUBLE_EQ(c.total, 130);
                   }},
        ChargeCase{"AReplacedMeterBillsTheTypedUsageThoughItsReadingFell",
                   [](Bill& b) {
                       // Reading 3 under the previous 100 would refuse the bill; a replaced meter
                       // takes the typed usage instead. Fee 160 = 40 × price 2 × multiplier 2, and
                       // the reading is kept as typed.
                       b.meters[Gas].reading = 3;
                       b.meters[Gas].replaced = true;
                       b.meters[Gas].typedUsage = 40;
                       b.meters[Gas].multiplier = 2;
                   },
                   [](const Charges& c) {
                       EXPECT_DOUBLE_EQ(c.meters[Gas].usage, 40);
                       EXPECT_DOUBLE_EQ(c.meters[Gas].fee, 160);
                       EXPECT_DOUBLE_EQ(c.meters[Gas].reading, 3);
                       EXPECT_TRUE(c.meters[Gas].takesUnitMultiplier);
                   }},
        ChargeCase{"TheHotWaterSwitchZeroesHotWaterAndTheSixExtraMeters",
                   [](Bill& b) {
                       // Hot and two extras are given 150 but come out all zero; cold's 110 gives
                       // 10 × 2 = 20, the whole total.
                       b.hotOff = true;
                       for (Meter m : {Hot, Extra1, Extra6})
                           b.meters[m].reading = 150;
                       b.meters[Cold].reading = 110;
                   },
                   [](const Charges& c) {
                       for (Meter m : {Hot, Extra1, Extra2, Extra3, Extra4, Extra5, Extra6}) {
                           EXPECT_EQ(c.meters[m].reading, 0);
                           EXPECT_EQ(c.meters[m].previous, 0);
                           EXPECT_EQ(c.meters[m].usage, 0);
                           EXPECT_EQ(c.meters[m].fee, 0);
                           EXPECT_FALSE(c.meters[m].lossFee.has_value());
                           EXPECT_FALSE(c.meters[m].takesUnitMultiplier);
                       }
                       EXPECT_DOUBLE_EQ(c.total, 20);
                   }},
        ChargeCase{"PerHeadWaterBillsTheFixedFeeWhateverTheReadings",
                   [](Bill& b) {
                       // The fixed fee replaces the reading-based fee. Cold's fall to 10 is not
                       // refused, usage is the minimum 3, and the loss fee 2 × 3 × 0.5 = 3 is
                       // still reported beside fee 45.
                       b.fixedWaterFee = 45;
                       b.meters[Cold].reading = 10; // fell, but the meter is not read
                       b.meters[Cold].minimum = 3;
                       b.meters[Cold].lossRate = 0.5;
                   },
                   [](const Charges& c) {
                       EXPECT_DOUBLE_EQ(c.meters[Cold].usage, 3);
                       EXPECT_DOUBLE_EQ(*c.meters[Cold].lossFee, 3);
                       EXPECT_DOUBLE_EQ(c.meters[Cold].fee, 45);
                       EXPECT_FALSE(c.meters[Cold].takesUnitMultiplier);
                       EXPECT_DOUBLE_EQ(c.total, 45);
                   }},
        ChargeCase{"WholeYuanRoundsTenFortyEightDown",
                   [](Bill& b) {
                       // Whole yuan rounds half up: 10.48 becomes 10 and 10.50 becomes 11, on
                       // total, due and paid alike.
                       b.wholeYuan = true;
                       b.rent = 10.48;
                   },
                   [](const Charges& c) {
                       EXPECT_EQ(c.total, 10);
                       EXPECT_EQ(c.due, 10);
                       EXPECT_EQ(c.paid, 10);
                   }},
        ChargeCase{"WholeYuanRoundsTenFiftyUp",
                   [](Bill& b) {
                       b.wholeYuan = true;
                       b.rent = 10.50;
                   },
                   [](const Charges& c) { EXPECT_EQ(c.due, 11); }},
        ChargeCase{"TwoDecimalsKeepTwelveThirtyFour",
                   [](Bill& b) { b.rent = 12.344; },
                   [](const Charges& c) { EXPECT_DOUBLE_EQ(c.due, 12.34); }},
        ChargeCase{"TwoDecimalsRoundTwelveThirtyFiveUp",
                   [](Bill& b) { b.rent = 12.346; },
                   [](const Charges& c) {
                       EXPECT_DOUBLE_EQ(c.total, 12.35);
                       EXPECT_DOUBLE_EQ(c.paid, 12.35);
                   }}),
    [](const ::testing::TestParamInfo<ChargeCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(UtilityCharges, AFallingReadingStopsTheBillAndNamesTheFirstMeterInItsOrder)
{
    Bill bill = plainBill();
    // Three meters fall, and Extra3 is reported ahead of both Gas and Extra5.
    bill.meters[Gas].reading = 90;
    bill.meters[Extra3].reading = 90;
    bill.meters[Extra5].reading = 90;
    Outcome outcome = compute(bill);
    EXPECT_FALSE(outcome.charges.has_value());
    EXPECT_EQ(outcome.fallingMeter, Extra3); // hot water and its extra meters come before gas

    // With the extras restored, Gas is the only fall; gasOff then lets the bill compute despite
    // it.
    bill.meters[Extra3].reading = 100;
    bill.meters[Extra5].reading = 100;
    EXPECT_EQ(compute(bill).fallingMeter, Gas);
    bill.gasOff = true;
    EXPECT_TRUE(compute(bill).charges.has_value());

    // The cold message starts with the caption, while the power message wraps the caption and 刻度
    // in parentheses.
    EXPECT_EQ(fallingReadingMessage(Cold, QStringLiteral("冷水")), QStringLiteral("冷水刻度本月刻度不能小于上月或初始刻度,请核对!"));
    EXPECT_EQ(fallingReadingMessage(Power, QStringLiteral("电表")),
              QStringLiteral("(电表刻度)本月刻度不能小于上月或初始刻度,请核对!"));
}
