/*
 * ReadingPeriod::covered turns a bill month written as yyyymm, a settlement day given as text and
 * a rent cycle into the dates a reading covers, and previousReadingMonth and monthBefore step bill
 * months back. The cases pin the rules: day 0 is the month's last day, and a day past a month's
 * end falls on its last day. The end lies one cycle on, treated the same way. Daily counts as a
 * month, and an unknown cycle ends on the start date.
 */
#include "billing/ReadingPeriod.h"
#include "tenancy/RentTerms.h"

#include <gtest/gtest.h>

namespace {
struct PeriodCase {
    const char* name;
    int billMonth;
    const char* settlementDay;
    QString cycle;
    QDate from;
    QDate to;
};

class CoveredPeriods : public ::testing::TestWithParam<PeriodCase> {};
} // namespace

TEST_P(CoveredPeriods, RunFromTheSettlementDayOneCycleOn)
{
    const PeriodCase& c = GetParam();
    const auto period = ReadingPeriod::covered(c.billMonth, QString::fromLatin1(c.settlementDay), c.cycle);
    ASSERT_TRUE(period.has_value());
    EXPECT_EQ(period->from, c.from);
    EXPECT_EQ(period->to, c.to);
}

INSTANTIATE_TEST_SUITE_P(
    SettlementDays, CoveredPeriods,
    ::testing::Values(
        PeriodCase{"MonthlyOnThe15th", 202401, "15", RentTerms::Monthly, QDate(2024, 1, 15), QDate(2024, 2, 15)},
        PeriodCase{"ZeroIsTheLastDayOfALeapFebruary", 202402, "0", RentTerms::Monthly, QDate(2024, 2, 29), QDate(2024, 3, 29)},
        PeriodCase{"QuarterlyOnThe30thEndsOnTheLastDayOfFebruary", 202411, "30", RentTerms::Quarterly,
                   QDate(2024, 11, 30), QDate(2025, 2, 28)},
        PeriodCase{"The31stInAShortMonthStartsOnItsLastDay", 202404, "31", RentTerms::Monthly, QDate(2024, 4, 30),
                   QDate(2024, 5, 31)},
        PeriodCase{"YearlyFromTheLeapDayEndsOnThe28th", 202402, "29", RentTerms::Yearly, QDate(2024, 2, 29),
                   QDate(2025, 2, 28)},
        PeriodCase{"DailyCountsAsAMonth", 202412, "5", RentTerms::Daily, QDate(2024, 12, 5), QDate(2025, 1, 5)},
        PeriodCase{"AnUnknownCycleEndsWhereItStarts", 202412, "5", QStringLiteral("按周"), QDate(2024, 12, 5),
                   QDate(2024, 12, 5)}),
    [](const ::testing::TestParamInfo<PeriodCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(ReadingPeriod, NoPeriodWithoutASettlementDay)
{
    // An empty, non-numeric or out-of-range day such as 32 gives no period at all.
    EXPECT_FALSE(ReadingPeriod::covered(202401, QString(), RentTerms::Monthly).has_value());
    EXPECT_FALSE(ReadingPeriod::covered(202401, QStringLiteral("abc"), RentTerms::Monthly).has_value());
    EXPECT_FALSE(ReadingPeriod::covered(202401, QStringLiteral("32"), RentTerms::Monthly).has_value());
}

TEST(ReadingPeriod, PreviousReadingsAreLookedForOneCycleBackThenTheMonthBefore)
{
    // Quarterly steps back three months across the year end: 202402 becomes 202311. Daily and an
    // unknown cycle step back a single month.
    EXPECT_EQ(ReadingPeriod::previousReadingMonth(202402, RentTerms::Quarterly), 202311);
    EXPECT_EQ(ReadingPeriod::monthBefore(202402), 202401);
    EXPECT_EQ(ReadingPeriod::monthBefore(202401), 202312);
    EXPECT_EQ(ReadingPeriod::previousReadingMonth(202405, RentTerms::Yearly), 202305);
    EXPECT_EQ(ReadingPeriod::previousReadingMonth(202403, RentTerms::TwoMonthly), 202401);
    EXPECT_EQ(ReadingPeriod::previousReadingMonth(202403, RentTerms::Daily), 202402);
    EXPECT_EQ(ReadingPeriod::previousReadingMonth(202403, QStringLiteral("按周")), 202402);
}
