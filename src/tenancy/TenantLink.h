#pragma once

#include "data/SqlStatement.h"

class Database;
class Dataset;

// The statement that makes a tenancy's tenant the occupant of its unit: the unit's id and code and
// the address of its building.
SqlStatement LinkTenantToUnit(Database& db, const Dataset& tenancy);
