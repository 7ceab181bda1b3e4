#pragma once

#include "data/SqlStatement.h"

#include <QDate>
#include <QHash>
#include <QLatin1String>
#include <QSqlQuery>

class Database;
struct sqlite3_stmt;

// The rows of one statement, read one at a time into typed values, each column found by its name
// once: for work that goes over many rows. On SQLite the values come straight from SQLite's handle;
// elsewhere through Qt's driver. Each value reads as Qt's driver would give it and as QVariant would
// convert it, so that code moved onto a cursor computes what it computed from the driver's rows.
class RowCursor {
public:
    explicit RowCursor(Database& db) : m_db(db) {}
    ~RowCursor();
    RowCursor(const RowCursor&) = delete;
    RowCursor& operator=(const RowCursor&) = delete;

    // Runs the statement; false (the statement logged, the database's lastError set) when it fails.
    bool open(const SqlStatement& statement);
    // The position of a column of the statement. A name the statement does not have is a mistake
    // in the program, reported as Dataset reports one; its values then read as null.
    int column(QLatin1String name) const;
    int column(const QString& name) const;
    // The next row; false at the end, or when reading failed (failed() tells).
    bool next();
    bool failed() const { return m_failed; }

    bool isNull(int column) const;
    // As QVariant::toLongLong, toDouble, toString, toBool (or "1") would read the value.
    qint64 integer(int column) const;
    double number(int column) const;
    QString text(int column) const;
    bool flag(int column) const;
    // The date a date value or the first ten characters of a text (yyyy-MM-dd) give; invalid otherwise.
    QDate date(int column) const;
    // The value as Qt's driver gives it.
    QVariant value(int column) const;

private:
    bool outside(int column) const { return column < 0 || column >= m_width; }

    Database& m_db;
    SqlStatement m_statement;
    sqlite3_stmt* m_sqlite = nullptr;
    QSqlQuery m_query;
    QHash<QString, int> m_columns;
    int m_width = 0;
    bool m_failed = false;
};
