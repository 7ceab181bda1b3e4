/*
 * Shifts and formats dates held as QDate or as eight-digit yyyymmdd texts. ShiftDate checks the
 * text, then adds years directly, months through AddMonths and days through QDate. FormatDateText
 * only pads the text and inserts separators.
 */
#include "framework/DateText.h"


namespace {
const QString ShiftKindOutOfRange = QStringLiteral("输入的时间标识超出范围，表示为0，1，2！");
const QString ShiftBadText = QStringLiteral("时间处理出错，请查看传入的时间格式是否20001102这格式！");
const QString FormatBadText = QStringLiteral("时间处理出错，请查看传入的时间格式是否20001112这格式！");

// Rounds toward minus infinity when b is positive: floorDiv(-1, 12) is -1 where -1 / 12 is 0, so a
// negative month index maps to the year before.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

bool allDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (!c.isDigit())
            return false;
    }
    return true;
}
} // namespace

namespace DateText {

QDate EndOfMonth(const QDate& date)
{
    if (!date.isValid())
        return {};
    return QDate(date.year(), date.month(), date.daysInMonth());
}

QDate AddMonths(int months, int year, int month, int day)
{
    // Months are counted from year 0 so that one division gives both year and month. For example,
    // 2024-01-31 plus one month is index 2024*12+1, which is year 2024, month 2, with the day
    // clamped to 29.
    const int index = year * 12 + (month - 1) + months;
    const int targetYear = floorDiv(index, 12);
    const int targetMonth = index - targetYear * 12 + 1;
    const int lastDay = QDate(targetYear, targetMonth, 1).daysInMonth();
    return QDate(targetYear, targetMonth, std::min(day, lastDay));
}

Result<QString> ShiftDate(const QString& yyyymmdd, int amount, int kind)
{
    if (kind < Years || kind > Days)
        return Result<QString>::failure(ShiftKindOutOfRange);
    if (yyyymmdd.size() != 8 || !allDigits(yyyymmdd))
        return Result<QString>::failure(ShiftBadText);
    const int year = yyyymmdd.mid(0, 4).toInt();
    const int month = yyyymmdd.mid(4, 2).toInt();
    const int day = yyyymmdd.mid(6, 2).toInt();

    QDate result;
    switch (kind) {
    case Years:
        result = QDate(year + amount, month, day);
        // From a valid start only 29 February into a non-leap year fails, so 20240229 plus one
        // year gives 20250228.
        if (!result.isValid())
            result = QDate(year + amount, month, day - 1);
        break;
    case Months:
        // AddMonths expects a month from 1 to 12; otherwise result stays invalid and the text is
        // refused.
        if (month >= 1 && month <= 12 && day >= 1)
            result = AddMonths(amount, year, month, day);
        break;
    case Days:
        result = QDate(year, month, day).addDays(amount);
        break;
    }
    if (!result.isValid())
        return Result<QString>::failure(ShiftBadText);
    return result.toString(QStringLiteral("yyyyMMdd"));
}

Result<QString> FormatDateText(const QString& text, QChar separator)
{
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    if (!ok)
        return Result<QString>::failure(FormatBadText);
    // Example: 1112 is padded to 00001112 and becomes 0000-11-12.
    QString digits = PadLeft(QString::number(number < 0 ? -number : number), QStringLiteral("0"), 8);
    // Inserting at 6 before 4 keeps the index of the fourth digit unchanged.
    digits.insert(6, separator);
    digits.insert(4, separator);
    return number < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace DateText

QString PadLeft(const QString& text, const QString& pad, int width)
{
    // A filler of several characters can overshoot the width: PadLeft("7", "ab", 4) gives "abab7".
    const QString filler = pad.isEmpty() ? QStringLiteral(" ") : pad;
    QString result = text.left(width);
    while (result.size() < width)
        result.prepend(filler);
    return result;
}
