#pragma once

#include "data/Operator.h"
#include "framework/Result.h"

#include <QString>

class Database;

// Empties the business tables so the estate can start again: the first fifteen code-table rows
// (the delivered ones) stay and the code table's ids go on after 15; every other counter restarts.
// All in one transaction. The operation log stays: its next row, which records the clearing by
// `who` (who needs the 控制台 permission), starts a new chain.
namespace DataClearing {

Status clear(Database& db, const Operator& who);

} // namespace DataClearing
