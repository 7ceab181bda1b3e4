#pragma once

#include "data/SqlStatement.h"
#include "runtime/Selections.h"

class Database;
class Dataset;

// The statement that makes a tenancy's tenant the occupant of its unit: the unit's id and code and
// the address of its building.
SqlStatement LinkTenantToUnit(Database& db, const Dataset& tenancy);

// Gives the tenancy being edited the chosen tenant: id, name, company, telephone and identity number.
void TakeChosenTenant(Dataset& tenancy, const SelectedTenant& tenant);
