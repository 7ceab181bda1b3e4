#pragma once

#include <QStringList>
#include <QVariantList>

#include <memory>

class Database;
class PreparedStatement;
struct sqlite3_stmt;

// Many rows into one table through one prepared insert, inside the caller's transaction. On SQLite
// the values are bound straight on the handle (binding through Qt's driver costs more than the
// insert itself); elsewhere they go through Qt's driver. A refused row, or one the database set
// aside without an error, is logged and makes the transaction roll back.
class BulkInsert {
public:
    BulkInsert(Database& db, const QString& table, const QStringList& columns);
    ~BulkInsert();
    BulkInsert(const BulkInsert&) = delete;
    BulkInsert& operator=(const BulkInsert&) = delete;

    bool isValid() const { return m_raw || m_prepared; }
    // One row, the values in the order of the columns.
    bool insert(const QVariantList& values);

private:
    bool wroteOneRow(int changed, const QVariantList& values);

    Database& m_db;
    QString m_text;
    sqlite3_stmt* m_raw = nullptr;
    std::unique_ptr<PreparedStatement> m_prepared;
};
