#pragma once

#include "data/SqlStatement.h"

// The tenancy statements that windows of several subsystems open.
namespace TenancyQueries {

// Current tenancies that began in the month (yyyymm).
SqlStatement startedInMonth(int monthKey);
// Current tenancies whose rent is raised within a month from today.
SqlStatement rentIncreasesDue();
// Current contracts that end within two months from today (or have ended), with the months
// left as cy, soonest first.
SqlStatement contractsEndingSoon();
// The unit's current tenancy with its tenant's contact, telephone and name.
SqlStatement currentWithTenant(int unitId);
// The same with the unit's area (mj), note (fwmemo) and its building's address (addr): the
// contract's data.
SqlStatement currentForContract(int unitId);
// A check-out record.
SqlStatement checkOut(int checkOutId);

} // namespace TenancyQueries
