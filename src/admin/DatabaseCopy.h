#pragma once

#include <QString>

#include <functional>

class Database;
struct TableDef;

// Moving an office's estate from its SQLite file to a PostgreSQL server.
namespace DatabaseCopy {

// Copies every table of `from` into `to`, whose schema is made or brought up to date first and
// which must hold no units or tenants of its own, in one transaction; then compares each table's
// row count and checksum on both sides. "" when everything agrees; otherwise the reason, and the
// server keeps nothing of the copy. `progress` hears each table's name before it is copied.
QString copy(Database& from, Database& to, const std::function<void(const QString& table)>& progress = {});

// A checksum of a table's rows that is the same on both engines for the same values (dates,
// flags and numbers compared as values, not as stored text); the number of rows in *rows.
quint64 checksum(Database& db, const TableDef& table, qint64* rows);

} // namespace DatabaseCopy
