#pragma once

#include "data/SqlStatement.h"

// The statements of the tenant file.
namespace TenantFile {

// Current tenancies whose unit and tenant name contain the texts, with the unit's balance.
SqlStatement tenancies(const QString& tenantName = {}, const QString& unitCode = {});
// The unit with its building's address (as addr).
SqlStatement unit(int unitId);
SqlStatement tenant(int tenantId);
// The tenancy's valid utility bills, month by month.
SqlStatement billHistory(int unitId, const QString& tenantName);

} // namespace TenantFile
