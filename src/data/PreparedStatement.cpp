/*
 * Wraps one QSqlQuery prepared from the statement's text adapted to the database's engine. The
 * query is then run once per set of values, bound by name or by position. Each failure is passed
 * to the database's reportFailure, with the original text and the values that were bound.
 */
#include "data/PreparedStatement.h"

#include "data/Database.h"
#include "data/SqlDialect.h"

#include <QSqlError>

PreparedStatement::PreparedStatement(Database& db, const QString& text)
    : m_db(db), m_text(text), m_query(db.connection())
{
    // The query is prepared from the adapted text, but failures are logged with the unadapted
    // text. Once preparing fails, every exec call returns false without touching the database.
    m_valid = m_query.prepare(SqlDialect::adapted(db.engine(), text));
    if (!m_valid)
        m_db.reportFailure(text, m_query.lastError().text());
}

bool PreparedStatement::exec(const QVariantMap& params)
{
    if (!m_valid)
        return false;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        m_query.bindValue(QLatin1Char(':') + it.key(), m_db.storable(it.value()));
    if (m_query.exec())
        return true;
    SqlStatement failed(m_text);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        failed.bind(it.key(), it.value());
    m_db.reportFailure(failed, m_query.lastError().text());
    return false;
}

bool PreparedStatement::execInOrder(const QVariantList& values)
{
    if (!m_valid)
        return false;
    for (int i = 0; i < values.size(); ++i)
        m_query.bindValue(i, m_db.storable(values[i]));
    if (m_query.exec())
        return true;
    // Positional values cannot be bound into a named SqlStatement, so they are shown after the
    // error as a bracketed list, e.g. "[3, abc]".
    SqlStatement failed(m_text);
    QStringList shown;
    for (const QVariant& value : values)
        shown << value.toString();
    m_db.reportFailure(failed, m_query.lastError().text() + QStringLiteral(" [") + shown.join(QStringLiteral(", ")) +
                                   QLatin1Char(']'));
    return false;
}
