#include "data/BulkInsert.h"

#include "data/Database.h"
#include "data/PreparedStatement.h"
#include "data/SqliteFunctions.h"

#include <sqlite3.h>

BulkInsert::BulkInsert(Database& db, const QString& table, const QStringList& columns) : m_db(db)
{
    QStringList placeholders;
    for (int i = 0; i < columns.size(); ++i)
        placeholders << QStringLiteral("?");
    m_text = QStringLiteral("insert into %1 (%2) values (%3)")
                 .arg(table, columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")));
    sqlite3* sqlite = db.engine() == SqlEngine::SQLite ? sqliteHandle(db.connection()) : nullptr;
    if (!sqlite) {
        m_prepared = std::make_unique<PreparedStatement>(db, m_text);
        if (!m_prepared->isValid())
            m_prepared.reset();
        return;
    }
    const QByteArray text = m_text.toUtf8();
    if (sqlite3_prepare_v2(sqlite, text.constData(), static_cast<int>(text.size()), &m_raw, nullptr) != SQLITE_OK) {
        m_db.reportFailure(m_text, QString::fromUtf8(sqlite3_errmsg(sqlite)));
        sqlite3_finalize(m_raw);
        m_raw = nullptr;
    }
}

BulkInsert::~BulkInsert() { sqlite3_finalize(m_raw); }

namespace {
QString shownValues(const QVariantList& values)
{
    QStringList shown;
    for (const QVariant& value : values)
        shown << value.toString();
    return QStringLiteral(" [") + shown.join(QStringLiteral(", ")) + QLatin1Char(']');
}
} // namespace

bool BulkInsert::insert(const QVariantList& values)
{
    if (m_prepared) {
        if (!m_prepared->execInOrder(values))
            return false;
        return wroteOneRow(m_prepared->query().numRowsAffected(), values);
    }
    if (!m_raw)
        return false;
    sqlite3_reset(m_raw);
    sqlite3_clear_bindings(m_raw);
    for (int i = 0; i < values.size(); ++i) {
        if (bindSqliteValue(m_raw, i + 1, m_db.storable(values[i])) != SQLITE_OK)
            break;
    }
    if (sqlite3_step(m_raw) == SQLITE_DONE)
        return wroteOneRow(sqlite3_changes(sqlite3_db_handle(m_raw)), values);
    m_db.reportFailure(m_text, QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_raw))) + shownValues(values));
    return false;
}

// An insert that ran without an error but wrote no row (a rule of the database set it aside) is a
// failure all the same: the rows before it must not be kept without it.
bool BulkInsert::wroteOneRow(int changed, const QVariantList& values)
{
    if (changed == 1)
        return true;
    m_db.reportFailure(m_text, QStringLiteral("数据库没有写入这一行") + shownValues(values));
    return false;
}
