#pragma once

#include "data/Database.h"

// The database a worker process is given: an SQLite file, or "postgres:" and libpq's words
// (host=... dbname=...).
inline bool OpenWorkerDatabase(Database& db, const QString& argument)
{
    if (argument.startsWith(QLatin1String("postgres:")))
        return db.openPostgres(PostgresTarget::parse(argument.mid(9)));
    return db.openSqlite(argument);
}
