#pragma once

#include "billing/UtilityBill.h"

#include <QVariantHash>

class Settings;

// The columns of a rent bill (table cb_zj) worked out from plain rows: what preparing a rent bill
// and the monthly rent accounting write, each from its own source of rows.
namespace RentBill {

// A monthly fee for one bill: the amount when every unit is billed monthly (iscb), otherwise the
// amount times the cycle's months (one for a text that is no cycle).
double scaled(const QString& cycle, double monthly, const Settings& settings);

// The rent a bill carries: a whole cycle's rent when the unit's rent runs out in the bill month
// (yyyymm) or every unit is billed every month (sf_zj "0"); otherwise 0. Nothing for a text that
// is no cycle.
double rentForMonth(double monthlyRent, const QDate& paidUntil, int month, const QString& cycle, const Settings& settings);

// The columns taken from the unit's tenancy with the unit's row (jzlx, isdsf, isswf, kh_id, jfdate,
// jznum, enddate and the unit's rent, fees and paid-until date yxq) and the tenant's row: contract
// end, new rent, tenant, pay day, settlement day, heads, the cycle's fees and the rent.
QVariantHash preparedColumns(const UtilityBill::ValueOf& tenancyWithUnit, const UtilityBill::ValueOf& tenant, int month,
                             const Settings& settings);

// What the rent accounting adds to a prepared bill with the arrears carried (up_yskye): the
// total, amount due and paid, the period, the settlement day and date, the amount in words and
// the rent-valid-until date once paid (none for a daily cycle). A month-end tenancy's bill
// covers the whole of the next month, as its utility bill does.
QVariantHash accountedColumns(const QVariantHash& prepared, int month, const Settings& settings);

} // namespace RentBill
