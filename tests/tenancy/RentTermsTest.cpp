/*
 * Table-driven checks of RentTerms. NextDueDate takes a cycle name, a pay-day string and a base
 * date, and returns an empty optional for daily rent, unknown cycle names and pay days it rejects.
 * The other tests cover the offered cycles and their month counts, and the default pay day and
 * contract end of a new tenancy.
 */
#include "QtPrinters.h"
#include "tenancy/RentTerms.h"

#include <gtest/gtest.h>

using namespace RentTerms;

TEST(NextDueDate, FollowsTheCycleAndThePayDay)
{
    struct Case {
        QString cycle;
        const char* payDay;
        QDate base;
        QDate due;
    };
    // Pay day 31 clamps to the month's end: from 2024-01-31 the due date is 2024-02-29. Pay day 10
    // gives the next month's 10th whether the base is before or after the 10th. Pay day 0 gives a
    // month end within the cycle: monthly from 2024-03-03 gives 2024-03-31, and from 2023-01-31 it
    // gives the base itself.
    const Case cases[] = {
        {Monthly, "31", QDate(2024, 1, 31), QDate(2024, 2, 29)},
        {Monthly, "10", QDate(2024, 3, 3), QDate(2024, 4, 10)},
        {Monthly, "10", QDate(2024, 3, 20), QDate(2024, 4, 10)},
        {Monthly, "0", QDate(2024, 3, 3), QDate(2024, 3, 31)},
        {Monthly, "31", QDate(2024, 3, 15), QDate(2024, 4, 30)},
        {Monthly, "0", QDate(2023, 1, 31), QDate(2023, 1, 31)},
        {Quarterly, "0", QDate(2024, 3, 3), QDate(2024, 5, 31)},
        {Quarterly, "15", QDate(2024, 11, 20), QDate(2025, 2, 15)},
        {HalfYearly, "30", QDate(2024, 8, 31), QDate(2025, 2, 28)},
        {Yearly, "29", QDate(2024, 2, 29), QDate(2025, 2, 28)},
        {Yearly, "0", QDate(2024, 2, 10), QDate(2025, 1, 31)},
        {Yearly, "0", QDate(2023, 3, 10), QDate(2024, 2, 29)},
        {TwoMonthly, "0", QDate(2024, 12, 5), QDate(2025, 1, 31)},
        {TwoMonthly, "5", QDate(2024, 11, 30), QDate(2025, 1, 5)},
    };
    for (const Case& c : cases) {
        const auto due = NextDueDate(c.cycle, QString::fromLatin1(c.payDay), c.base);
        ASSERT_TRUE(due.has_value()) << c.cycle.toStdString() << " " << c.payDay;
        EXPECT_EQ(*due, c.due) << c.cycle.toStdString() << " pay day " << c.payDay << " from "
                               << c.base.toString(Qt::ISODate).toStdString();
    }
}

TEST(NextDueDate, GivesNothingForDailyRentUnknownCyclesAndBadPayDays)
{
    EXPECT_FALSE(NextDueDate(Daily, QStringLiteral("10"), QDate(2024, 3, 3)));
    EXPECT_FALSE(NextDueDate(QStringLiteral("周交租"), QStringLiteral("10"), QDate(2024, 3, 3)));
    // The cycle name must match exactly, since a trailing space already refuses it.
    EXPECT_FALSE(NextDueDate(QStringLiteral("季度交租 "), QStringLiteral("10"), QDate(2024, 3, 3)));
    // -1 and 32 are refused while 0 and 31 are accepted above.
    for (const char* bad : {"", "x", "-1", "32"})
        EXPECT_FALSE(NextDueDate(Monthly, QString::fromLatin1(bad), QDate(2024, 3, 3))) << bad;
}

TEST(RentCycles, AreOfferedInOrderWithTheirMonths)
{
    EXPECT_EQ(cycles(), (QStringList{Monthly, TwoMonthly, Quarterly, HalfYearly, Yearly, Daily}));
    EXPECT_EQ(cycleMonths(HalfYearly), 6);
    // Daily counts as one month here, although NextDueDate gives it no date.
    EXPECT_EQ(cycleMonths(Daily), 1);
    EXPECT_FALSE(cycleMonths(QStringLiteral("月")));
}

TEST(NewTenancyDefaults, PayDayAndContractEnd)
{
    EXPECT_EQ(DefaultPayDay(QStringLiteral("15"), QDate(2024, 5, 10)), 15);
    EXPECT_EQ(DefaultPayDay(QStringLiteral("0"), QDate(2024, 5, 10)), 0);
    // A configured -1 takes the day before the start: 2024-05-15 gives 14 and 2024-03-02 gives 1.
    // Start days 1, 30 and 31 give 0.
    for (int day : {1, 30, 31})
        EXPECT_EQ(DefaultPayDay(QStringLiteral("-1"), QDate(2024, 5, day)), 0) << day;
    EXPECT_EQ(DefaultPayDay(QStringLiteral("-1"), QDate(2024, 5, 15)), 14);
    EXPECT_EQ(DefaultPayDay(QStringLiteral("-1"), QDate(2024, 3, 2)), 1);

    EXPECT_EQ(DefaultEndDate(QDate(2024, 5, 10)), QDate(2025, 5, 9));
    // A start on 2024-02-29 ends on 2025-02-27, while 2024-05-10 ends on 2025-05-09.
    EXPECT_EQ(DefaultEndDate(QDate(2024, 2, 29)), QDate(2025, 2, 27));
    EXPECT_EQ(DefaultEndDate(QDate(2024, 1, 1)), QDate(2024, 12, 31));
}

// Month-end settlement: the last day of the month that lies the cycle's months less one after the
// base's month, from the first and from the last day of a month alike.
TEST(NextDueDate, MonthEndTenanciesOfEveryCycle)
{
    struct Case {
        QString cycle;
        QDate due;
    };
    const Case cases[] = {
        {Monthly, QDate(2023, 12, 31)},   {TwoMonthly, QDate(2024, 1, 31)}, {Quarterly, QDate(2024, 2, 29)},
        {HalfYearly, QDate(2024, 5, 31)}, {Yearly, QDate(2024, 11, 30)},
    };
    for (const Case& c : cases) {
        // Both the first and the last of December give the same due date, for example the
        // quarterly 2024-02-29.
        for (const QDate& base : {QDate(2023, 12, 1), QDate(2023, 12, 31)}) {
            const auto due = NextDueDate(c.cycle, QStringLiteral("0"), base);
            ASSERT_TRUE(due.has_value()) << c.cycle.toStdString();
            EXPECT_EQ(*due, c.due) << c.cycle.toStdString() << " from " << base.toString(Qt::ISODate).toStdString();
        }
    }
}
