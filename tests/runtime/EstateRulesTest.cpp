/*
 * Checks that EstateRules::of turns the office's key/value settings into typed rules: flags, pay
 * day, late-fee terms, meter captions, loss bases and usage limits. settingsOf builds a Settings
 * object from literal pairs for each case.
 */
#include "runtime/EstateRules.h"
#include "runtime/Settings.h"

#include <gtest/gtest.h>

namespace {
// Keys are read as Latin-1 and values as UTF-8, so the Chinese meter captions come through intact.
Settings settingsOf(std::initializer_list<std::pair<const char*, const char*>> values)
{
    Settings settings;
    for (const auto& [key, value] : values)
        settings.set(QString::fromLatin1(key), QString::fromUtf8(value));
    return settings;
}
} // namespace

// Every flag here is on, everyUnit included, with sf_zj set to "0". The padded loss base " 50 "
// reads as 50, "abc" as no value, and an absent one as 0. rs3, ls3, df3 and mq3 fill the first
// four usage limits in that order, and the absent fifth is 0.
TEST(EstateRules, AreTheSettingsAsTheOfficeKeepsThem)
{
    const EstateRules rules = EstateRules::of(settingsOf({{"ismoney", "1"}, {"iscb", "1"}, {"sf_zj", "0"}, {"dy_tf", "1"},
                                                          {"mrjz", "10"}, {"fday", "3"}, {"znl", "0.01"}, {"start_n", "5"},
                                                          {"khbh", "0.02"}, {"db", "电表"}, {"mq", "煤气"}, {"sh3", " 50 "},
                                                          {"sh4", "abc"}, {"rs3", "7"}, {"ls3", "8"}, {"df3", "100"},
                                                          {"mq3", "9"}}));
    EXPECT_TRUE(rules.wholeYuan);
    EXPECT_TRUE(rules.everyMonth);
    EXPECT_TRUE(rules.everyUnit);
    EXPECT_TRUE(rules.printsCheckOutStatement);
    EXPECT_EQ(rules.defaultPayDay, QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(rules.lateFee.rentFreeDays, 3);
    EXPECT_DOUBLE_EQ(rules.lateFee.rentRate, 0.01);
    EXPECT_DOUBLE_EQ(rules.lateFee.chargeFreeDays, 5);
    EXPECT_DOUBLE_EQ(rules.lateFee.chargeRate, 0.02);
    // Hot water, cold water, electricity, gas, then the six additional meters.
    EXPECT_EQ(rules.meterCaptions[2], QStringLiteral("电表"));
    EXPECT_EQ(rules.meterCaptions[3], QStringLiteral("煤气"));
    EXPECT_EQ(rules.lossBases[2], 50.0);
    EXPECT_EQ(rules.lossBases[3], std::nullopt) << "a loss base that is no number";
    EXPECT_EQ(rules.lossBases[0], 0.0) << "an empty loss base";
    EXPECT_EQ((std::array<double, 5>{rules.usageLimits[0], rules.usageLimits[1], rules.usageLimits[2], rules.usageLimits[3],
                                     rules.usageLimits[4]}),
              (std::array<double, 5>{7, 8, 100, 9, 0}));
}

TEST(EstateRules, AnAbsentOrOtherFlagIsOff)
{
    // Empty, "2" and "true" each leave all four flags off. sf_zj of "1" on its own also leaves
    // everyUnit off.
    for (const char* other : {"", "2", "true"}) {
        const EstateRules rules =
            EstateRules::of(settingsOf({{"ismoney", other}, {"iscb", other}, {"dy_tf", other}, {"sf_zj", other}}));
        EXPECT_FALSE(rules.wholeYuan || rules.everyMonth || rules.printsCheckOutStatement || rules.everyUnit) << other;
    }
    EXPECT_FALSE(EstateRules::of(settingsOf({{"sf_zj", "1"}})).everyUnit);
}
