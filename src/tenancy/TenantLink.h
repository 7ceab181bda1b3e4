#pragma once

#include "data/SqlStatement.h"
#include "runtime/Selections.h"

#include <QDate>

#include <optional>

class Database;
class Dataset;

// The statement that makes a tenancy's tenant the occupant of its unit: the unit's id and code and
// the address of its building.
SqlStatement LinkTenantToUnit(Database& db, const Dataset& tenancy);

// Ends the unit's active tenancy on the day it was checked out. Runs inside the caller's
// transaction; the number of tenancies ended (0 when another workstation ended it first), -1 when
// the statement failed.
int EndTenancy(Database& db, const QVariant& unit, const QDate& day);

// Frees a unit whose tenancy ends: vacant, without rent-valid-until and company, its tenants
// unlinked and its linked charges (kind 14) gone; a check-out also stamps the day it became vacant.
// Runs inside the caller's transaction; false when a statement failed.
bool ReleaseUnit(Database& db, const QVariant& unit, const std::optional<QDate>& vacantSince = std::nullopt);

// Gives the tenancy being edited the chosen tenant: id, name, company, telephone and identity number.
void TakeChosenTenant(Dataset& tenancy, const SelectedTenant& tenant);
