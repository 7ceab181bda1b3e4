/*
 * Rent cycle rules: the list of cycles and their lengths in months, the valid pay-day range, the
 * first due date after a base date, and the defaults for pay day and end date.
 */
#include "tenancy/RentTerms.h"

#include "framework/DateText.h"

namespace RentTerms {

const QStringList& cycles()
{
    static const QStringList list{Monthly, TwoMonthly, Quarterly, HalfYearly, Yearly, Daily};
    return list;
}

std::optional<int> cycleMonths(const QString& cycle)
{
    // Aligned by index with cycles(). Daily maps to 1, though callers handle Daily separately.
    static const int months[] = {1, 2, 3, 6, 12, 1};
    const qsizetype index = cycles().indexOf(cycle);
    if (index < 0)
        return std::nullopt;
    return months[index];
}

bool isValidPayDay(int payDay) { return payDay >= 0 && payDay <= 31; }

std::optional<QDate> NextDueDate(const QString& cycle, const QString& payDay, const QDate& base)
{
    const std::optional<int> months = cycleMonths(cycle);
    bool numeric = false;
    const int day = payDay.trimmed().toInt(&numeric);
    if (!months || cycle == Daily || !numeric || !isValidPayDay(day) || !base.isValid())
        return std::nullopt;
    // Pay day 0 means the end of the month the cycle's last month falls in. For example, a
    // quarterly cycle from March gives the end of May.
    if (day == 0)
        return DateText::EndOfMonth(DateText::AddMonths(*months - 1, base.year(), base.month(), 1));
    const QDate month = DateText::AddMonths(*months, base.year(), base.month(), 1);
    // The pay day is clamped to the target month, so pay day 31 on a monthly cycle from January
    // gives the last day of February.
    return QDate(month.year(), month.month(), std::min(day, month.daysInMonth()));
}

int DefaultPayDay(const QString& mrjz, const QDate& today)
{
    bool numeric = false;
    const int setting = mrjz.trimmed().toInt(&numeric);
    // A setting of -1, or one that is not a number, derives the pay day from today. The 15th gives
    // 14; the 1st or the 30th and later give 0.
    if (numeric && setting != -1)
        return setting;
    if (today.day() == 1 || today.day() >= 30)
        return 0;
    return today.addDays(-1).day();
}

QDate DefaultEndDate(const QDate& start)
{
    QDate oneYearOn(start.year() + 1, start.month(), start.day());
    // A start on 29 February has no same day next year. It falls back to 28 February, and after
    // the day subtracted below the end is 27 February.
    if (!oneYearOn.isValid())
        oneYearOn = DateText::EndOfMonth(QDate(start.year() + 1, start.month(), 1));
    return oneYearOn.addDays(-1);
}

} // namespace RentTerms
