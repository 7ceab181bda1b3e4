/*
 * Works out a utility bill's covered period and the months to search for earlier readings, all
 * from a yyyymm number. covered checks the settlement day and fits it into the bill month. The
 * month helpers step back through DateText::AddMonths from the first of the bill month.
 */
#include "billing/ReadingPeriod.h"

#include "framework/DateText.h"
#include "tenancy/RentTerms.h"

namespace ReadingPeriod {
namespace {
// yyyymm of a date; 15 March 2024 gives 202403.
int monthKey(const QDate& day) { return day.year() * 100 + day.month(); }

int shifted(int billMonth, int months)
{
    // Counting from day 1 keeps the shifted date valid in every month.
    return monthKey(DateText::AddMonths(-months, billMonth / 100, billMonth % 100, 1));
}
} // namespace

std::optional<Period> covered(int billMonth, const QString& settlementDay, const QString& cycle)
{
    bool numeric = false;
    const int day = settlementDay.trimmed().toInt(&numeric);
    const QDate first(billMonth / 100, billMonth % 100, 1);
    // A month such as 202413 makes first invalid, so there is no period; so does a day below 0 or
    // above 31.
    if (!numeric || day < 0 || day > 31 || !first.isValid())
        return std::nullopt;
    // Day 0 stands for the last day, so 0 in 202402 gives 29. Day 31 in 202402 starts on the 29th,
    // while wanted stays 31 for the end.
    const int wanted = day == 0 ? first.daysInMonth() : day;
    Period period;
    period.from = QDate(first.year(), first.month(), std::min(wanted, first.daysInMonth()));
    // The end: the cycle's months later (a daily cycle counts as a month); an unknown cycle ends where it starts.
    const int months = RentTerms::cycleMonths(cycle).value_or(0);
    period.to = months == 0 ? period.from : DateText::AddMonths(months, first.year(), first.month(), wanted);
    return period;
}

int previousReadingMonth(int billMonth, const QString& cycle)
{
    // A cycle text with no month count steps back one month.
    return shifted(billMonth, RentTerms::cycleMonths(cycle).value_or(1));
}

int monthBefore(int billMonth) { return shifted(billMonth, 1); }

} // namespace ReadingPeriod
