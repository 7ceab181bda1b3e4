#pragma once

#include "data/SqlStatement.h"
#include "framework/Result.h"

#include <QDate>
#include <QList>

#include <bitset>

class Database;

// The day-by-day vacancy of every unit in a month (work table tmp_xzt), worked out from the
// check-in and check-out days alone: one read of each, the marks in memory, one write.
namespace VacancyMap {

// Marks of days 1..31 (bit d); days past the month's end may be marked and are cut on writing.
using Days = std::bitset<32>;

// The days of `month` (any day of it) a unit counts as vacant, from all its check-in days and
// check-out days up to the month's end, each list in the order the rows were made.
Days vacantDays(const QList<QDate>& checkIns, const QList<QDate>& checkOuts, const QDate& month);

// How many unit-days of `month` stood vacant, all units together.
Result<int> vacantUnitDays(Database& db, const QDate& month);

// Empties tmp_xzt and writes one row per unit for the month, in one transaction; a failure leaves
// the previous map and says why.
Status build(Database& db, const QDate& month);

// The map as shown: the units whose management office contains the text, in the units' display order.
SqlStatement rows(const QString& office);

} // namespace VacancyMap
