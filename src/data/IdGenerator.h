#pragma once

#include <QString>

class Database;

// Identifiers from table maxvalue: one row per identifier issued, so numbers of one name rise by
// one with every call and are never reused after deletions. The name is looked up as given and
// stored without surrounding blanks. Returns 0 when the database refuses.
int NextId(Database& db, const QString& tableName);
// The first of `count` consecutive identifiers issued at once, for bulk inserts; 0 when refused.
int NextIds(Database& db, const QString& tableName, int count);
