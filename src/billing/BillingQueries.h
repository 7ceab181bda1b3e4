#pragma once

#include "data/SqlStatement.h"

// The billing statements that windows of several subsystems open.
namespace BillingQueries {

// The unit's current tenancy with the unit's rates, meter multipliers, loss rates and minimum
// usages, its rent-valid-until date (yxq) and balance (jy).
SqlStatement tenancyWithUnitRates(int unitId);
// The unit's current tenancy's terms and contract end with the whole unit row and its rent-valid-until
// date as yxq.
SqlStatement tenancyWithUnit(int unitId);
// Open bills that have their readings, with the rent period (myrq) and reading period (cbrq) as
// text; empty for bills that carry no rent.
SqlStatement openBills();
// The unit's newest current utility bill of the month (yyyymm).
SqlStatement utilityBillOfMonth(int unitId, int month);
// Open rent bills whose room number and internal code contain the texts (all for empty texts), each
// with its tenant's bank account (TenantBankAccount). The bill table is not the first after "from".
SqlStatement openRentBills(const QString& unitCode = {}, const QString& internalCode = {});
// Open utility bills, as the rent bills above.
SqlStatement openUtilityBills(const QString& unitCode = {}, const QString& internalCode = {});
inline constexpr QLatin1String TenantBankAccount{"bank_account"};
// The let units due for reading in the month (yyyymm) with their tenancy, the unit's rates and the
// tenant's contact (t_name, t_expand2 …): no bill of that month yet, let by the month's end, and read
// every month (everyMonth) or with the rent paid until a day before the next month.
SqlStatement dueForBatchReading(int month, bool everyMonth);
// The readings, usages and reading dates of the current bills of the months, oldest first.
SqlStatement utilityBillsOfMonths(const QList<int>& months);
// The units with a current utility bill of the month (yyyymm).
SqlStatement unitsReadInMonth(int month);
// Whether a bill of the table (cb or cb_zj) is collected, still current, and who collected it.
SqlStatement billState(const QString& table, const QVariant& id);
// The current tenancies of let units due for a rent bill in the current month (yyyymm), with the
// unit's rates and arrears (jy) and the tenant's contact (t_name …): no rent bill of the current
// month nor of the month billed (billMonth) yet, and every unit (everyUnit) or those whose rent runs
// out in the current month.
SqlStatement rentCandidates(int currentMonth, int billMonth, bool everyUnit);
// One open bill as its notice prints it, stamped with who prints it (kdr) and when (kdrq).
SqlStatement billForPrinting(int billId, const QString& operatorName);

} // namespace BillingQueries
