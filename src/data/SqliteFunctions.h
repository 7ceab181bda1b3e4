#pragma once

#include <QSqlDatabase>

struct sqlite3;

// The SQLite handle under a Qt connection; null when the connection is not SQLite's.
sqlite3* sqliteHandle(const QSqlDatabase& db);

// Registers monthkey, daykey, days_between and months_between on an open SQLite connection.
bool registerSqliteFunctions(const QSqlDatabase& db);
bool registerSqliteFunctions(sqlite3* sqlite);

// Runs a statement without parameters or rows (a transaction's begin, commit, rollback) straight
// on the connection's handle; the error text when it fails, "" when it went through.
QString runSqliteCommand(const QSqlDatabase& db, const char* sql);
