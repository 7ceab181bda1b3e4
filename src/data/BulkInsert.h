#pragma once

#include <QDate>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <vector>


class Database;
struct sqlite3_stmt;

// Many rows into one table, inside the caller's transaction. On SQLite each row goes through one
// prepared insert whose values are bound straight on SQLite's handle (binding through Qt's driver
// costs more than the insert itself); on PostgreSQL the rows are held back and sent by finish() as
// one COPY, the server's own way of taking many rows, so finish() must be called before the
// transaction commits. A refused row, or one the database set aside without an error, is logged and
// makes the transaction roll back.
class BulkInsert {
public:
    BulkInsert(Database& db, const QString& table, const QStringList& columns);
    ~BulkInsert();
    BulkInsert(const BulkInsert&) = delete;
    BulkInsert& operator=(const BulkInsert&) = delete;

    bool isValid() const { return m_raw || m_server; }

    // The next row, one value at a time by the column's position among the columns given; each
    // value is stored as the same value in a QVariant would be. write() writes the row.
    void set(int column, const QVariant& value);
    void set(int column, double value);
    void set(int column, qint64 value);
    void set(int column, int value) { set(column, static_cast<qint64>(value)); }
    void set(int column, bool value);
    void set(int column, const QString& value);
    void set(int column, const QDate& value);
    void set(int column, std::optional<double> value); // none as null
    void setNull(int column);
    bool write();
    // One row, the values in the order of the columns.
    bool insert(const QVariantList& values);
    // Writes the rows held back; false when the database refused them.
    bool finish();

private:
    void startRow();
    bool copyHeldRows();
    bool wroteRows(int changed, int expected, const QString& shown);

    Database& m_db;
    QString m_table;
    QStringList m_columns;
    QString m_text;
    sqlite3_stmt* m_raw = nullptr;
    bool m_rowStarted = false;
    bool m_failed = false;
    struct pg_conn* m_server = nullptr;
    QByteArray& cell(int column);
    std::vector<QByteArray> m_cells; // the row being set, each value in COPY's text form
    std::vector<bool> m_cellSet;     // a value not set is none
    QByteArray m_held; // the rows in COPY's text form
    int m_heldRows = 0;
};
