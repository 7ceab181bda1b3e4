#pragma once

#include "data/SqlStatement.h"
#include "framework/Result.h"

class Database;

// The year's takings per unit by month (work table start_month): check-ins by their contract
// start, other income and expenses (all expenses as one row "其他支出"), check-out refunds, collected
// utility and rent bills and supplementary payments, each in the month of its day; one row per
// management office and unit with a zero for a month without takings.
namespace YearStatement {

// Empties start_month and fills it for the year in one statement and transaction; a failure leaves
// the previous table and says why.
Status build(Database& db, int year);

// The year as shown: the units whose room number contains the text, with the unit's rent and the
// current tenancy's deposit, company, tenant, dates and cycle, and the year's total (hj).
SqlStatement rows(const QString& unitCode);

} // namespace YearStatement
