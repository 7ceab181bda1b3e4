#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantMap>

class Database;

// One statement prepared once and run many times with different parameters, for bulk work such
// as refilling a work table row by row.
class PreparedStatement {
public:
    PreparedStatement(Database& db, const QString& text);

    bool isValid() const { return m_valid; }
    bool exec(const QVariantMap& params);
    // The values in the order of the statement's placeholders.
    bool execInOrder(const QVariantList& values);
    QSqlQuery& query() { return m_query; }

private:
    Database& m_db;
    QString m_text;
    QSqlQuery m_query;
    bool m_valid = false;
};
