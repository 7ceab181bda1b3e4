#pragma once

#include "data/SchemaTables.h"

#include <QList>
#include <QString>

class Database;

// Brings a database to the schema this program writes: numbered steps recorded in table
// schema_version, all of one upgrade in one transaction, so that a step that fails leaves the
// database as it was. A database made by a newer program is refused.
namespace Migrations {

int latestVersion();
// Every table of an estate at the latest version with every column, as the steps leave them.
QList<TableDef> tables();
// The version recorded in the database; 0 for an empty database.
int versionOf(Database& db);
bool upgrade(Database& db, QString* error);
// The same up to `target` (an estate as an earlier program left it).
bool upgradeTo(Database& db, int target, QString* error);

} // namespace Migrations
