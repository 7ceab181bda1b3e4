#pragma once

#include <QString>
#include <QStringList>

// Everything that differs between the two database engines is written here and nowhere else.
enum class SqlEngine { SQLite, PostgreSQL };

// The abstract column types the schema is written in.
enum class ColumnType { Key, AutoKey, Integer, Number, Text, Memo, Date, DateTime, Flag, FlagDefaultTrue, MonthKey };

namespace SqlDialect {

QString columnType(SqlEngine engine, ColumnType type);
// Statements that create the helper functions monthkey, daykey, days_between and months_between
// inside the database (empty where the functions are registered by the program, as on SQLite).
QStringList helperFunctionDefinitions(SqlEngine engine);
// A statement that makes the writing transaction wait until no other one holds the name :name (until
// it ends); empty where a writing transaction already excludes every other, as on SQLite.
QString lockNameForTransaction(SqlEngine engine);
// The statement text as the engine runs it: searches (like :pattern) ignore the case of Latin letters
// on both engines, as SQLite's like does, so PostgreSQL takes ilike.
QString adapted(SqlEngine engine, const QString& text);
// A statement counting the tables of the database's own schema.
QString countTables(SqlEngine engine);

} // namespace SqlDialect
