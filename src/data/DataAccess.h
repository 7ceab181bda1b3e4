#pragma once

#include "data/SqlStatement.h"

class Database;
class Dataset;

// The three statement operations every window uses.

// Replaces the dataset's statement and opens it. A failure is logged with the statement and its
// parameters and shown to the user; false then.
bool OpenQuery(const SqlStatement& statement, Dataset& dataset);
// OpenQuery, then true when the dataset holds at least one row.
bool HasRows(const SqlStatement& statement, Dataset& dataset);
// Runs a changing statement; false (logged, nothing shown) when the database refuses it.
bool ExecSql(const SqlStatement& statement, Database& db);
