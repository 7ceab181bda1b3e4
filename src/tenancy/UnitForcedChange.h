#pragma once

#include "data/SqlStatement.h"
#include "framework/Result.h"

class Database;
class Dataset;

// Changing a let unit's balance, rent-valid-until date, check-out date and rent cycle directly.
namespace UnitForcedChange {

SqlStatement letUnits(const QString& code = {}, const QString& internalCode = {});
// The current tenancy's rent cycle of the unit.
QString cycleOf(Database& db, int unitId);
// Posts the unit row and gives the current tenancy the cycle, in one transaction.
Status save(Dataset& units, const QString& cycle);

} // namespace UnitForcedChange
