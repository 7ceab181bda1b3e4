/*
 * Tests the DateText helpers. AddMonths clamps to the last day of the target month, and EndOfMonth
 * gives a month's last day. ShiftDate moves yyyyMMdd text by years, months or days, FormatDateText
 * inserts separators, and PadLeft cuts and pads text. A failing call shows a message, captured by
 * RecordingMessages, and returns no value.
 */
#include "RecordingMessages.h"
#include "framework/DateText.h"

#include <gtest/gtest.h>

using namespace DateText;

TEST(AddMonths, ClampsToTheLastDayOfTheTargetMonth)
{
    struct Case {
        int months, year, month, day;
        QDate expected;
    };
    // Each case adds months to a year, month and day. For example, 2012-01-31 plus 1 lands in
    // February, which ends on the 29th in 2012. Going back 13 months from 2012-01-31 gives
    // 2010-12-31.
    const Case cases[] = {
        {1, 2012, 1, 31, QDate(2012, 2, 29)},   {-1, 2012, 3, 31, QDate(2012, 2, 29)},
        {-2, 2012, 1, 15, QDate(2011, 11, 15)}, {11, 2012, 1, 15, QDate(2012, 12, 15)},
        {12, 2012, 1, 15, QDate(2013, 1, 15)},  {-12, 2012, 1, 15, QDate(2011, 1, 15)},
        {-13, 2012, 1, 31, QDate(2010, 12, 31)}, {13, 2011, 1, 29, QDate(2012, 2, 29)},
        {1, 2013, 1, 31, QDate(2013, 2, 28)},   {0, 2012, 6, 30, QDate(2012, 6, 30)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddMonths(c.months, c.year, c.month, c.day), c.expected)
            << c.months << " from " << c.year << "-" << c.month << "-" << c.day;
}

TEST(EndOfMonth, GivesTheLastDay)
{
    EXPECT_EQ(EndOfMonth(QDate(2012, 2, 3)), QDate(2012, 2, 29));
    EXPECT_EQ(EndOfMonth(QDate(2013, 2, 3)), QDate(2013, 2, 28));
    EXPECT_EQ(EndOfMonth(QDate(2012, 12, 31)), QDate(2012, 12, 31));
}

TEST(ShiftDate, ShiftsByYearsMonthsAndDays)
{
    RecordingMessages messages;
    // February 29 plus one year clamps to 2013-02-28; plus four years lands on another leap day.
    EXPECT_EQ(ShiftDate(QStringLiteral("20120229"), 1, Years).value(), QStringLiteral("20130228"));
    EXPECT_EQ(ShiftDate(QStringLiteral("20120229"), 4, Years).value(), QStringLiteral("20160229"));
    EXPECT_EQ(ShiftDate(QStringLiteral("20120131"), 1, Months).value(), QStringLiteral("20120229"));
    EXPECT_EQ(ShiftDate(QStringLiteral("20121231"), 1, Days).value(), QStringLiteral("20130101"));
    EXPECT_EQ(ShiftDate(QStringLiteral("20120301"), -1, Days).value(), QStringLiteral("20120229"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(ShiftDate, ExplainsBadInputAndReturnsNothing)
{
    RecordingMessages messages;
    // The unit must be 0, 1 or 2, as the message states, so 3 is refused.
    EXPECT_FALSE(Reported(ShiftDate(QStringLiteral("20120229"), 1, 3)));
    EXPECT_EQ(messages.last(), QStringLiteral("输入的时间标识超出范围，表示为0，1，2！"));
    // Too short, non-digit, month 13 and February 30 are all refused with the same message.
    for (const char* bad : {"2012022", "2012ab29", "20121301", "20120230"}) {
        messages.shown.clear();
        EXPECT_FALSE(Reported(ShiftDate(QString::fromLatin1(bad), 1, Days))) << bad;
        EXPECT_EQ(messages.last(), QStringLiteral("时间处理出错，请查看传入的时间格式是否20001102这格式！")) << bad;
    }
}

TEST(FormatDateText, InsertsSeparatorsWithoutCheckingTheDate)
{
    RecordingMessages messages;
    // The date is not checked, only split: "201235" gives the year "20" padded to four digits,
    // then 12 and 35. A leading minus sign stays in front.
    EXPECT_EQ(FormatDateText(QStringLiteral("201235")).value(), QStringLiteral("0020-12-35"));
    EXPECT_EQ(FormatDateText(QStringLiteral("20121105")).value(), QStringLiteral("2012-11-05"));
    EXPECT_EQ(FormatDateText(QStringLiteral("20121105"), QLatin1Char('/')).value(), QStringLiteral("2012/11/05"));
    EXPECT_EQ(FormatDateText(QStringLiteral("-201235")).value(), QStringLiteral("-0020-12-35"));
    EXPECT_FALSE(Reported(FormatDateText(QStringLiteral("2012a105"))));
    EXPECT_EQ(messages.last(), QStringLiteral("时间处理出错，请查看传入的时间格式是否20001112这格式！"));
}

TEST(PadLeft, CutsThenPads)
{
    // Text longer than the width keeps its first characters ("12345" becomes "123"); an empty pad
    // gives spaces.
    EXPECT_EQ(PadLeft(QStringLiteral("7"), QStringLiteral("0"), 3), QStringLiteral("007"));
    EXPECT_EQ(PadLeft(QStringLiteral("12345"), QStringLiteral("0"), 3), QStringLiteral("123"));
    EXPECT_EQ(PadLeft(QStringLiteral("ab"), QString(), 4), QStringLiteral("  ab"));
    EXPECT_EQ(PadLeft(QString(), QStringLiteral("*"), 2), QStringLiteral("**"));
}
