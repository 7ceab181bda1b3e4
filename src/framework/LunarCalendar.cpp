#include "LunarCalendar.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>

namespace {
const QString Stems = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
const QString Branches = QStringLiteral("子丑寅卯辰巳午未申酉戌亥");
const QString Animals = QStringLiteral("鼠牛虎兔龙蛇马羊猴鸡狗猪");
const QStringList MonthNames{QStringLiteral("正月"), QStringLiteral("二月"), QStringLiteral("三月"),
                             QStringLiteral("四月"), QStringLiteral("五月"), QStringLiteral("六月"),
                             QStringLiteral("七月"), QStringLiteral("八月"), QStringLiteral("九月"),
                             QStringLiteral("十月"), QStringLiteral("冬月"), QStringLiteral("腊月")};
const QString Numerals = QStringLiteral("一二三四五六七八九十");

QString dayName(int day)
{
    if (day <= 10)
        return QStringLiteral("初") + Numerals.at(day - 1);
    if (day < 20)
        return QStringLiteral("十") + Numerals.at(day - 11);
    if (day == 20)
        return QStringLiteral("二十");
    if (day < 30)
        return QStringLiteral("廿") + Numerals.at(day - 21);
    return QStringLiteral("三十");
}
} // namespace

QString LunarDate::yearName() const
{
    if (!isValid())
        return {};
    const int index = cycleYear - 1;
    return QString(Stems.at(index % 10)) + Branches.at(index % 12) + QStringLiteral("年（") + Animals.at(index % 12) +
           QStringLiteral("）");
}

QString LunarDate::monthDayName() const
{
    if (!isValid())
        return {};
    return (leapMonth ? QStringLiteral("闰") : QString()) + MonthNames.at(month - 1) + dayName(day);
}

LunarDate lunarDateOf(const QDate& date)
{
    if (!date.isValid())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale("zh_CN@calendar=chinese"), status));
    if (U_FAILURE(status))
        return {};
    // Noon of the day in the calendar's own zone, so the civil day is exactly the one asked for.
    const UDate noon = (static_cast<double>(QDate(1970, 1, 1).daysTo(date)) * 86400.0 + 43200.0) * 1000.0;
    calendar->setTime(noon, status);
    LunarDate lunar;
    lunar.cycleYear = calendar->get(UCAL_YEAR, status);
    lunar.month = calendar->get(UCAL_MONTH, status) + 1;
    lunar.day = calendar->get(UCAL_DATE, status);
    lunar.leapMonth = calendar->get(UCAL_IS_LEAP_MONTH, status) != 0;
    return U_FAILURE(status) ? LunarDate{} : lunar;
}
