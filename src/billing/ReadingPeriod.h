#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The period a utility bill covers, from the bill month, the tenancy's settlement day and its rent
// cycle.
namespace ReadingPeriod {

struct Period {
    QDate from; // cb_update: the settlement day in the bill month
    QDate to;   // cb_thisdate: the same day one rent cycle later
};

// billMonth is yyyymm; settlementDay the tenancy's jfdate as text ("0": the month's last day).
// No period for an empty or non-numeric settlement day. A day the month does not have (29–31)
// falls on the month's last day, and the end keeps the settlement day where the later month has it.
std::optional<Period> covered(int billMonth, const QString& settlementDay, const QString& cycle);

// The month (yyyymm) whose bill holds the previous readings: one rent cycle back (one month for the
// monthly and daily cycles and any unknown text), then, when there is none, the month before.
int previousReadingMonth(int billMonth, const QString& cycle);
int monthBefore(int billMonth);

} // namespace ReadingPeriod
