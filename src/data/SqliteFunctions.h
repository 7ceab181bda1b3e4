#pragma once

#include <QSqlDatabase>

// Registers monthkey, daykey, days_between and months_between on an open SQLite connection.
bool registerSqliteFunctions(const QSqlDatabase& db);
