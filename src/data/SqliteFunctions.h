#pragma once

#include <QSqlDatabase>

struct sqlite3;
struct sqlite3_stmt;
class QVariant;

// The SQLite handle under a Qt connection; null when the connection is not SQLite's.
sqlite3* sqliteHandle(const QSqlDatabase& db);

// Registers monthkey, daykey, days_between and months_between on an open SQLite connection.
bool registerSqliteFunctions(const QSqlDatabase& db);
bool registerSqliteFunctions(sqlite3* sqlite);

// Runs a statement without parameters or rows (a transaction's begin, commit, rollback) straight
// on the connection's handle; the error text when it fails, "" when it went through.
QString runSqliteCommand(const QSqlDatabase& db, const char* sql);

// Whether Qt's drivers bind the value as NULL: a null variant, and a null text or byte array or an
// invalid date or time inside one.
bool bindsAsNull(const QVariant& value);

// What a value goes to the database as, whatever integer or floating type holds it.
enum class ValueKind { None, Flag, Whole, Real, Bytes, Day, Moment, Text };
ValueKind kindOf(const QVariant& value);

// Binds one parameter (1-based) of a statement prepared on the handle, as SQLite's Qt driver would
// bind it after Database::storable(); SQLite's result code.
int bindSqliteValue(sqlite3_stmt* statement, int index, const QVariant& value);
