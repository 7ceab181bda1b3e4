#pragma once

#include <QString>

class Database;

// Brings a database to the schema this program writes: numbered steps, each in its own
// transaction, recorded in table schema_version. A database made by a newer program is refused.
namespace Migrations {

int latestVersion();
// The version recorded in the database; 0 for an empty database.
int versionOf(Database& db);
bool upgrade(Database& db, QString* error);

} // namespace Migrations
