#pragma once

#include "framework/Result.h"

#include "data/SqlStatement.h"

class Database;

// Rules on the code table and the tenancies that the editors and the check-in ask about.

// The column a kind's code lives in: expand4 for buildings (kind 16), code for every other kind.
QString CodeColumnOf(int kind);
// The unit exists and is not let.
bool IsUnitVacant(Database& db, int unitId);
// The rent cycle of the first tenancy the condition finds ("where ..." with its parameters).
// An empty cycle is a fault to correct, reported as such.
Result<QString> RentCycleOf(Database& db, const SqlStatement& whereClause);
// No row of the kind has the code yet (buildings, kind 16, are told apart by expand4).
bool CodeIsFreeForNew(Database& db, int kind, const QString& code);
// As CodeIsFreeForNew, but a row may keep its own previous code.
bool CodeIsFreeForEdit(Database& db, int kind, const QString& code, const QString& previousCode);
// Nothing refers to the code-table row, so it may be deleted.
bool IsUnused(Database& db, int kind, int id);
