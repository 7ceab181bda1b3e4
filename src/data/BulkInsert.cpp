#include "data/BulkInsert.h"

#include "data/Database.h"
#include "data/PreparedStatement.h"
#include "data/SqliteFunctions.h"

#include <sqlite3.h>

#include <cstdio>

namespace {
QString shownValues(const QVariantList& values)
{
    QStringList shown;
    for (const QVariant& value : values)
        shown << value.toString();
    return QStringLiteral(" [") + shown.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString placeholders(int count)
{
    QString text = QStringLiteral("(");
    for (int i = 0; i < count; ++i)
        text += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return text + QLatin1Char(')');
}

// A server takes at most 65,535 parameters in one statement; a few hundred rows already make the
// round trips negligible.
constexpr int MostParameters = 30000;
constexpr int MostRows = 500;
} // namespace

BulkInsert::BulkInsert(Database& db, const QString& table, const QStringList& columns)
    : m_db(db), m_table(table), m_columns(columns)
{
    m_text = QStringLiteral("insert into %1 (%2) values ").arg(table, columns.join(QStringLiteral(", ")));
    m_row.resize(columns.size());
    sqlite3* sqlite = db.engine() == SqlEngine::SQLite ? sqliteHandle(db.connection()) : nullptr;
    if (!sqlite) {
        m_engineIsServer = true;
        m_rowsPerStatement = std::clamp(MostParameters / std::max<int>(1, columns.size()), 1, MostRows);
        return;
    }
    const QByteArray text = (m_text + placeholders(columns.size())).toUtf8();
    if (sqlite3_prepare_v2(sqlite, text.constData(), static_cast<int>(text.size()), &m_raw, nullptr) != SQLITE_OK) {
        m_db.reportFailure(QString::fromUtf8(text), QString::fromUtf8(sqlite3_errmsg(sqlite)));
        sqlite3_finalize(m_raw);
        m_raw = nullptr;
    }
}

BulkInsert::~BulkInsert()
{
    Q_ASSERT_X(m_held.isEmpty() || m_failed, "BulkInsert", "rows held back were never written: finish() is missing");
    sqlite3_finalize(m_raw);
}

void BulkInsert::startRow()
{
    if (m_rowStarted || !m_raw)
        return;
    sqlite3_reset(m_raw);
    sqlite3_clear_bindings(m_raw);
    m_rowStarted = true;
}

void BulkInsert::set(int column, const QVariant& value)
{
    if (!m_raw) {
        m_row[column] = value;
        return;
    }
    startRow();
    bindSqliteValue(m_raw, column + 1, m_db.storable(value));
}

void BulkInsert::set(int column, double value)
{
    if (!m_raw)
        return set(column, QVariant(value));
    startRow();
    sqlite3_bind_double(m_raw, column + 1, value);
}

void BulkInsert::set(int column, qint64 value)
{
    if (!m_raw)
        return set(column, QVariant(static_cast<qlonglong>(value)));
    startRow();
    sqlite3_bind_int64(m_raw, column + 1, value);
}

void BulkInsert::set(int column, bool value)
{
    if (!m_raw)
        return set(column, QVariant(value));
    startRow();
    sqlite3_bind_int64(m_raw, column + 1, value ? 1 : 0);
}

void BulkInsert::set(int column, const QString& value)
{
    if (!m_raw)
        return set(column, QVariant(value));
    startRow();
    const QByteArray text = value.toUtf8();
    sqlite3_bind_text64(m_raw, column + 1, text.constData(), static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
}

void BulkInsert::set(int column, const QDate& value)
{
    if (!m_raw)
        return set(column, QVariant(value));
    startRow();
    // An invalid date is stored as the empty text a date value without a day gives.
    char text[11] = "";
    const int size = value.isValid()
                         ? std::snprintf(text, sizeof text, "%04d-%02d-%02d", value.year(), value.month(), value.day())
                         : 0;
    sqlite3_bind_text64(m_raw, column + 1, text, static_cast<sqlite3_uint64>(size), SQLITE_TRANSIENT, SQLITE_UTF8);
}

bool BulkInsert::write()
{
    if (m_failed)
        return false;
    if (m_engineIsServer) {
        m_held += m_row;
        m_row.fill(QVariant());
        return m_held.size() < m_rowsPerStatement * m_columns.size() || flush();
    }
    if (!m_raw)
        return false;
    startRow();
    m_rowStarted = false;
    if (sqlite3_step(m_raw) == SQLITE_DONE)
        return wroteRows(sqlite3_changes(sqlite3_db_handle(m_raw)), 1, QString());
    char* expanded = sqlite3_expanded_sql(m_raw);
    m_db.reportFailure(QString::fromUtf8(expanded ? expanded : ""), QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_raw))));
    sqlite3_free(expanded);
    m_failed = true;
    return false;
}

bool BulkInsert::insert(const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        set(i, values[i]);
    return write();
}

bool BulkInsert::finish() { return !m_failed && (!m_engineIsServer || m_held.isEmpty() || flush()); }

PreparedStatement* BulkInsert::statementFor(int rows)
{
    std::unique_ptr<PreparedStatement>& statement = m_statements[rows];
    if (!statement) {
        QString text = m_text;
        const QString row = placeholders(m_columns.size());
        for (int i = 0; i < rows; ++i)
            text += i == 0 ? row : QStringLiteral(", ") + row;
        statement = std::make_unique<PreparedStatement>(m_db, text);
    }
    return statement->isValid() ? statement.get() : nullptr;
}

bool BulkInsert::flush()
{
    const int rows = static_cast<int>(m_held.size() / m_columns.size());
    PreparedStatement* statement = statementFor(rows);
    const bool ran = statement && statement->execInOrder(m_held);
    const QVariantList sent = std::exchange(m_held, {});
    if (!ran) {
        m_failed = true;
        return false;
    }
    return wroteRows(statement->query().numRowsAffected(), rows, shownValues(sent));
}

// An insert that ran without an error but wrote fewer rows (a rule of the database set one aside)
// is a failure all the same: the rows before it must not be kept without it.
bool BulkInsert::wroteRows(int changed, int expected, const QString& shown)
{
    if (changed == expected)
        return true;
    QString text = m_text;
    if (m_raw) {
        char* expanded = sqlite3_expanded_sql(m_raw);
        text = QString::fromUtf8(expanded ? expanded : "");
        sqlite3_free(expanded);
    }
    m_db.reportFailure(text, QStringLiteral("数据库没有写入这一行") + shown);
    m_failed = true;
    return false;
}
