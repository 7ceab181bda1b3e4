#pragma once

#include "data/SqlDialect.h"

#include <QList>
#include <QString>
#include <QStringList>

struct ColumnDef {
    QString name;
    ColumnType type;
    QString defaultValue; // literal, or empty
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;
};

// Every table of the estate database, in the engine-neutral column types.
QList<TableDef> schemaTables();
// "create table" for one table on the given engine.
QString createTableStatement(SqlEngine engine, const TableDef& table);
// The indexes the statements of the program rely on.
QStringList schemaIndexes();
