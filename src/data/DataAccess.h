#pragma once

#include "data/SqlStatement.h"
#include "framework/Result.h"

class Database;
class Dataset;

// The three statement operations every window uses.

// Replaces the dataset's statement and opens it. A failure is logged with the statement and its
// parameters and reported with them ("数据读取出错：…").
Status OpenQuery(const SqlStatement& statement, Dataset& dataset);
// OpenQuery, the cursor put back on the row of the id it was on (the first row when that row is
// gone): a list read again after a payment or a correction still points at the same unit.
Status OpenQueryKeepingRow(const SqlStatement& statement, Dataset& dataset);
// OpenQuery, then whether the dataset holds at least one row.
Result<bool> HasRows(const SqlStatement& statement, Dataset& dataset);
// Runs a changing statement; false (logged, nothing shown) when the database refuses it.
bool ExecSql(const SqlStatement& statement, Database& db);
