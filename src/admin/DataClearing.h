#pragma once

#include "framework/Result.h"

class Database;

// Empties the business tables so the estate can start again: the first fifteen code-table rows
// (the delivered ones) stay and the code table's ids go on after 15; every other counter restarts.
// All in one transaction.
namespace DataClearing {

Status clear(Database& db);

} // namespace DataClearing
