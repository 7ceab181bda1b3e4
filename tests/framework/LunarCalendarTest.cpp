#include "LunarCalendar.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(LunarCalendar, NamesTheLunarDay)
{
    struct Case {
        QDate date;
        const char* year;
        const char* monthDay;
    };
    const Case cases[] = {
        {QDate(2024, 2, 10), "甲辰年（龙）", "正月初一"},
        {QDate(2024, 2, 9), "癸卯年（兔）", "腊月三十"},
        {QDate(2023, 6, 22), "癸卯年（兔）", "五月初五"},
        {QDate(2023, 6, 17), "癸卯年（兔）", "四月三十"},
        {QDate(2023, 3, 22), "癸卯年（兔）", "闰二月初一"},
        {QDate(2026, 12, 12), "丙午年（马）", "冬月初四"},
        {QDate(2025, 12, 20), "乙巳年（蛇）", "冬月初一"},
    };
    for (const Case& c : cases) {
        const LunarDate lunar = lunarDateOf(c.date);
        EXPECT_EQ(lunar.yearName(), QString::fromUtf8(c.year)) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(lunar.monthDayName(), QString::fromUtf8(c.monthDay)) << c.date.toString(Qt::ISODate).toStdString();
    }
    EXPECT_FALSE(lunarDateOf(QDate()).isValid());
}
