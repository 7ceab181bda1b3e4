/*
 * Tests lunarDateOf, which turns a QDate into a LunarDate carrying a cycle year, month, leap flag
 * and day. A table of known days checks the year and month-day names, including leap months. A
 * range test checks that dates outside the supported years give an invalid result. A full
 * comparison runs a Python reference script over every day of the range and compares each field.
 */
#include "QtPrinters.h"
#include "framework/LunarCalendar.h"

#include <QProcess>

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
        // Months whose new moon falls within minutes of midnight Beijing time.
        {QDate(2027, 2, 6), "丁未年（羊）", "正月初一"},
        {QDate(2027, 2, 20), "丁未年（羊）", "正月十五"},
        {QDate(2030, 2, 2), "己酉年（鸡）", "腊月三十"},
        {QDate(1987, 7, 26), "丁卯年（兔）", "闰六月初一"},
        {QDate(1987, 8, 24), "丁卯年（兔）", "七月初一"},
        {QDate(2018, 11, 7), "戊戌年（狗）", "九月三十"},
        {QDate(1954, 2, 3), "甲午年（马）", "正月初一"},
        {QDate(1999, 1, 17), "戊寅年（虎）", "腊月初一"},
        {QDate(1901, 1, 1), "庚子年（鼠）", "冬月十一"},
        {QDate(2100, 12, 31), "庚申年（猴）", "腊月初一"},
    };
    for (const Case& c : cases) {
        // Each failure prints the case's ISO date so it can be found in the table.
        const LunarDate lunar = lunarDateOf(c.date);
        EXPECT_EQ(lunar.yearName(), QString::fromUtf8(c.year)) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(lunar.monthDayName(), QString::fromUtf8(c.monthDay)) << c.date.toString(Qt::ISODate).toStdString();
    }
}

TEST(LunarCalendar, GivesNoDateOutsideTheSupportedYears)
{
    // A null QDate and the days just past each end are invalid, while the first supported day is
    // valid.
    EXPECT_FALSE(lunarDateOf(QDate()).isValid());
    EXPECT_FALSE(lunarDateOf(QDate(1900, 12, 31)).isValid());
    EXPECT_FALSE(lunarDateOf(QDate(2101, 1, 1)).isValid());
    EXPECT_TRUE(lunarDateOf(QDate(1901, 1, 1)).isValid());
}

namespace {
// Months in which liblunar-date, the reference below, is itself a day off the published
// calendar: its 四月 of 2060 starts on 1 May although the new moon is at 18:10 Beijing time on
// 30 April, and its 九月 of 2057 starts on 29 September where the Observatory's tables put the
// new moon of 23:59 on 28 September.
bool inKnownReferenceErratum(const QDate& day)
{
    // Both ends of each range are inclusive.
    return (day >= QDate(2057, 9, 28) && day <= QDate(2057, 10, 27)) ||
           (day >= QDate(2060, 4, 30) && day <= QDate(2060, 5, 29));
}
} // namespace

TEST(LunarCalendar, AgreesWithAnIndependentCalendarOnEveryDayFrom1901To2100)
{
    QProcess reference;
    reference.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(LUMINGLU_SOURCE_DIR "/tests/data/lunar_reference.py"), QStringLiteral("1901-01-01"),
                     QStringLiteral("2100-12-31")});
    // The script has two minutes to print every day. A timeout or a non-zero exit fails the test
    // before any comparison, with the script's stderr shown.
    ASSERT_TRUE(reference.waitForFinished(120000));
    ASSERT_EQ(reference.exitCode(), 0) << reference.readAllStandardError().toStdString();
    const QList<QByteArray> lines = reference.readAllStandardOutput().split('\n');

    int compared = 0;
    QStringList differences;
    for (const QByteArray& line : lines) {
        // Each usable line has five space-separated fields: ISO date, lunar year number, month,
        // leap flag and day. The empty piece after the final newline, and any other shape, are
        // skipped.
        const QList<QByteArray> f = line.split(' ');
        if (f.size() != 5)
            continue;
        const QDate day = QDate::fromString(QString::fromLatin1(f[0]), Qt::ISODate);
        const LunarDate lunar = lunarDateOf(day);
        ++compared;
        // A year number maps to its 1-based place in the 60-year cycle as (year - 4) % 60 + 1. For
        // example, 1984 gives 1 and 2024 gives 41.
        const bool same = lunar.cycleYear == (f[1].toInt() - 4) % 60 + 1 && lunar.month == f[2].toInt() &&
                          lunar.leapMonth == (f[3] == "1") && lunar.day == f[4].toInt();
        // Days inside the reference's known errata still count as compared but are not listed as
        // differences.
        if (!same && !inKnownReferenceErratum(day))
            differences << QString::fromLatin1(line);
    }
    // There must be as many five-field lines as days in the range, so a day the script skipped
    // cannot go unnoticed.
    EXPECT_EQ(compared, QDate(1901, 1, 1).daysTo(QDate(2100, 12, 31)) + 1);
    // Only the first five differing lines are printed, after the total count.
    EXPECT_TRUE(differences.isEmpty()) << differences.size() << " days differ, first "
                                       << differences.mid(0, 5).join(QStringLiteral("; ")).toStdString();
}
