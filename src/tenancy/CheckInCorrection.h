#pragma once

#include "data/Operator.h"
#include "data/SqlStatement.h"
#include "framework/Result.h"

class Dataset;

// Correcting and deleting saved check-ins.
namespace CheckInCorrection {

enum class Which { Current, Ended };
SqlStatement tenancies(Which which, const QString& unitCode = {}, const QString& internalCode = {},
                       const QString& tenantName = {});
SqlStatement allCurrent();

// Puts the row into edit state when there is one and it is not locked by someone else.
Status edit(Dataset& tenancies, const Operator& who);
// Links the tenant to the unit, gives the unit the tenancy's company and posts the row, in one
// transaction. The unit's rent, dates and balance are left alone.
Status save(Dataset& tenancies, const Operator& who);
void depositsChanged(Dataset& tenancies);
// Deletes the current check-in after confirm agrees. An active one must have no open reading;
// deleting it frees the unit, unlinks its tenants and removes the unit's linked charges, in one
// transaction.
Status remove(Dataset& tenancies, const Operator& who, const Confirm& confirm);

} // namespace CheckInCorrection
