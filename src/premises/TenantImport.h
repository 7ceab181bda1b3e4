#pragma once

#include "data/SqlStatement.h"
#include "framework/SheetReader.h"

#include <QList>
#include <QStringList>

#include <functional>

class Database;

// The bulk import of tenants: rows of a sheet are staged in plcb (name, contact, telephone), then
// checked and saved as tenants.
class TenantImport {
public:
    using Progress = std::function<void(int done, int total)>;

    explicit TenantImport(Database& db) : m_db(db) {}

    // Stages every sheet row after the heading whose column A is not blank; false (with the
    // reason) when the rows cannot be staged.
    bool stage(const SheetReader::Rows& rows, const Progress& progress, QString* error);
    // The plcb ids staged by this import, in sheet order.
    const QList<int>& staged() const { return m_staged; }
    // The rows this import staged (earlier staging stays in the table, out of sight).
    SqlStatement stagedRows() const;

    // Saves the staged rows that have a name and a telephone as active tenants; returns the
    // result lines (one per refused row, then "处理完毕！").
    QStringList commit(const Progress& progress);

private:
    Database& m_db;
    QList<int> m_staged;
};
