/*
 * Converts Gregorian days to lunar days with a table of lunar years loaded once from the
 * :/lunarcalendar.dat resource, and names the result in Chinese. lunarDateOf finds the row whose
 * first day is the latest not after the date, then walks that year's months by their 29 or 30 days
 * to find the month and day. LunarDate's naming methods turn those numbers into stem-branch,
 * animal, month and day names.
 */
#include "framework/LunarCalendar.h"

#include <QFile>

#include <algorithm>
#include <vector>

namespace {
const QString Stems = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
const QString Branches = QStringLiteral("子丑寅卯辰巳午未申酉戌亥");
const QString Animals = QStringLiteral("鼠牛虎兔龙蛇马羊猴鸡狗猪");
const QStringList MonthNames{QStringLiteral("正月"), QStringLiteral("二月"), QStringLiteral("三月"),
                             QStringLiteral("四月"), QStringLiteral("五月"), QStringLiteral("六月"),
                             QStringLiteral("七月"), QStringLiteral("八月"), QStringLiteral("九月"),
                             QStringLiteral("十月"), QStringLiteral("冬月"), QStringLiteral("腊月")};
const QString Numerals = QStringLiteral("一二三四五六七八九十");

// Expects a day from 1 to 30: 1..10 give 初一..初十, 11..19 give 十一..十九, 20 and 30 have their own
// names, and 21..29 give 廿一..廿九.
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
    // cycleYear is 1-based, so the index runs from 0 to 59; stems repeat every 10 and branches and
    // animals every 12.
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

namespace {
// One lunar year of the shipped table: the day of 正月初一, the month a leap month follows (0 for
// none) and one flag per month in calendar order, true for a month of 30 days.
struct LunarYearRow {
    int year = 0;
    QDate firstDay;
    int leapAfter = 0;
    QByteArray longMonths;
};

// Comment lines and lines without exactly four comma-separated fields are skipped. A missing
// resource gives an empty table, so every lookup then returns an invalid date.
std::vector<LunarYearRow> readLunarTable()
{
    QFile file(QStringLiteral(":/lunarcalendar.dat"));
    std::vector<LunarYearRow> rows;
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        const QList<QByteArray> fields = line.split(',');
        if (line.startsWith('#') || fields.size() != 4)
            continue;
        rows.push_back({fields[0].toInt(), QDate::fromString(QString::fromLatin1(fields[1]), Qt::ISODate),
                        fields[2].toInt(), fields[3]});
    }
    return rows;
}

const std::vector<LunarYearRow>& lunarTable()
{
    // Read on first use and kept for the run; the lookup below needs the rows in ascending order
    // of firstDay.
    static const std::vector<LunarYearRow> table = readLunarTable();
    return table;
}

// The days the shipped table has been checked for, day by day, against an independent calendar.
const QDate FirstSupportedDay(1901, 1, 1);
const QDate LastSupportedDay(2100, 12, 31);
} // namespace

LunarDate lunarDateOf(const QDate& date)
{
    if (!date.isValid() || date < FirstSupportedDay || date > LastSupportedDay)
        return {};
    const auto& table = lunarTable();
    // upper_bound finds the first row that starts after the date, so the row before it is the
    // lunar year that holds the date.
    auto after = std::upper_bound(table.begin(), table.end(), date,
                                  [](const QDate& day, const LunarYearRow& row) { return day < row.firstDay; });
    if (after == table.begin())
        return {};
    const LunarYearRow& row = *std::prev(after);
    qint64 offset = row.firstDay.daysTo(date);
    for (int index = 0; index < row.longMonths.size(); ++index) {
        const int length = row.longMonths.at(index) == '1' ? 30 : 29;
        if (offset >= length) {
            offset -= length;
            continue;
        }
        LunarDate lunar;
        // Year 4 of the Gregorian count begins the cycle: row.year 2024 gives 2020 % 60 + 1 = 41,
        // and yearName then uses index 40, which is stem 0 and branch 4.
        lunar.cycleYear = (row.year - 4) % 60 + 1;
        lunar.leapMonth = row.leapAfter > 0 && index == row.leapAfter;
        // With leapAfter 4, indexes 0..3 are months 1..4, index 4 is 闰四月 (month 4), and index 5 is
        // month 5 again.
        lunar.month = row.leapAfter > 0 && index >= row.leapAfter ? index : index + 1;
        lunar.day = static_cast<int>(offset) + 1;
        return lunar;
    }
    // Reached only when the offset runs past every month that the row lists.
    return {};
}
