#pragma once

#include "data/SqlStatement.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class Database;

// The ledger work table dzday: every money movement of a range of days, one row per group of
// source rows (same day, unit, tenant, remark and lock), with a marker naming the source.
class LedgerBuilder {
public:
    explicit LedgerBuilder(Database& db) : m_db(db) {}

    // Empties dzday and fills it for the days from..to (both included), in one transaction.
    // A source that fails rolls the whole build back; false with the reason in *error.
    bool build(const QDate& from, const QDate& to, QString* error);

    // The statements that fill the emptied dzday for the days from..to, one per source.
    static QList<SqlStatement> fillStatements(const QDate& from, const QDate& to);

private:
    Database& m_db;
};

// Stamps every money record of the days from..to with the current operator's lock, whoever held
// it before, in one transaction. `progress` is told after each of the eight tables.
class BatchLock {
public:
    static constexpr int Steps = 8;
    explicit BatchLock(Database& db) : m_db(db) {}
    bool lock(const QDate& from, const QDate& to, const QString& operatorName, const std::function<void(int done)>& progress,
              QString* error);

private:
    Database& m_db;
};
