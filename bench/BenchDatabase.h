#pragma once

#include "data/Database.h"
#include "data/Migrations.h"

#include <QTemporaryDir>

// A migrated SQLite estate database in a folder of its own, removed afterwards.
struct BenchDatabase {
    QTemporaryDir dir;
    Database db;
    BenchDatabase()
    {
        db.openSqlite(path());
        QString error;
        Migrations::upgrade(db, &error);
    }
    QString path() const { return dir.filePath(QStringLiteral("fw.db")); }
};
