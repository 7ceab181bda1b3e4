#pragma once

#include <QDate>
#include <QString>

// A day of the Chinese lunar calendar.
struct LunarDate {
    int cycleYear = 0; // 1..60 within the sexagenary cycle (1 = 甲子)
    int month = 0;     // 1..12
    int day = 0;       // 1..30
    bool leapMonth = false;

    bool isValid() const { return month > 0; }
    // "丙午年（马）" style year name.
    QString yearName() const;
    // "十月廿三", "闰四月初一", "正月初一", "腊月三十".
    QString monthDayName() const;
};

// The lunar day of a Gregorian day from 1901 to 2100; an invalid LunarDate outside that range.
LunarDate lunarDateOf(const QDate& date);
