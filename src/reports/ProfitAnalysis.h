#pragma once

#include "data/SqlStatement.h"

#include <QDate>

// The statements of the profit analysis: for each dated analysis the chart's points (hj the value,
// rq the label: a day key yyyymmdd or a type) and the detail rows of the days from..to.
namespace ProfitAnalysis {

enum class Dated { Penalties, CheckIns, CheckOuts, OtherIncome, Expenses };
SqlStatement chart(Dated analysis, const QDate& from, const QDate& to);
SqlStatement details(Dated analysis, const QDate& from, const QDate& to);

// The current tenancies and their deposits.
SqlStatement currentDeposits();

enum class Tenants { All, Current, Former };
// The tenants by enterprise type (hj the count, xx the type), and the tenants themselves.
SqlStatement tenantTypes(Tenants which);
SqlStatement tenants(Tenants which);

} // namespace ProfitAnalysis
