#include "data/Dataset.h"

#include "data/Database.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

Dataset::Dataset(Database& db, const QString& name, QObject* parent) : QObject(parent), m_db(db), m_name(name) {}

void Dataset::setStatement(const SqlStatement& statement)
{
    close();
    m_statement = statement;
}

bool Dataset::open(const SqlStatement& statement)
{
    setStatement(statement);
    return open();
}

bool Dataset::open()
{
    close();
    QSqlQuery query;
    if (!m_db.run(query, m_statement)) {
        m_lastError = m_db.lastError();
        emit opened();
        return false;
    }
    m_lastError.clear();
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) {
        m_columns << record.fieldName(i).toLower();
        m_index.insert(m_columns.last(), i);
    }
    const int width = m_columns.size();
    while (query.next()) {
        QVector<QVariant> row(width);
        for (int i = 0; i < width; ++i)
            row[i] = query.value(i);
        m_rows.append(std::move(row));
    }
    m_current = m_rows.isEmpty() ? -1 : 0;
    setState(State::Browse);
    emit opened();
    emit currentRowChanged(m_current);
    return true;
}

void Dataset::close()
{
    m_columns.clear();
    m_index.clear();
    m_rows.clear();
    m_current = -1;
    m_changed.clear();
    m_original.clear();
    setState(State::Inactive);
}

QString Dataset::updateTable() const
{
    if (!m_updateTable.isEmpty())
        return m_updateTable;
    static const QRegularExpression from(QStringLiteral("\\bfrom\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto match = from.match(m_statement.text());
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

bool Dataset::setCurrentRow(int row)
{
    if (row < 0 || row >= m_rows.size() || isEditing())
        return false;
    if (row != m_current) {
        m_current = row;
        emit currentRowChanged(row);
    }
    return true;
}

bool Dataset::locate(const QString& column, const QVariant& value)
{
    const int col = columnIndex(column);
    if (col < 0)
        return false;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row][col] == value || m_rows[row][col].toString() == value.toString())
            return setCurrentRow(row);
    }
    return false;
}

QVariant Dataset::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return {};
    return m_rows[row][column];
}

QString Dataset::text(const QString& column) const { return value(column).toString(); }

double Dataset::number(const QString& column) const { return value(column).toDouble(); }

int Dataset::integer(const QString& column) const { return value(column).toInt(); }

bool Dataset::flag(const QString& column) const
{
    const QVariant v = value(column);
    if (v.typeId() == QMetaType::QString)
        return v.toString() == QLatin1String("1") || v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return v.toBool();
}

QDate Dataset::date(const QString& column) const
{
    const QVariant v = value(column);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

bool Dataset::edit()
{
    if (m_state == State::Edit || m_state == State::Insert)
        return true;
    if (m_state != State::Browse || m_current < 0)
        return false;
    m_original = m_rows[m_current];
    m_changed.clear();
    setState(State::Edit);
    return true;
}

bool Dataset::append()
{
    if (m_state != State::Browse)
        return false;
    m_rows.append(QVector<QVariant>(m_columns.size()));
    m_current = m_rows.size() - 1;
    m_original.clear();
    m_changed.clear();
    emit rowInserted(m_current);
    emit currentRowChanged(m_current);
    setState(State::Insert);
    return true;
}

bool Dataset::setField(const QString& column, const QVariant& value)
{
    const int col = columnIndex(column);
    if (!isEditing() || col < 0)
        return false;
    m_rows[m_current][col] = value;
    m_changed.insert(col);
    emit rowChanged(m_current);
    return true;
}

bool Dataset::post()
{
    if (!isEditing())
        return false;
    const QString table = updateTable();
    const QStringList tableColumns = m_db.columnsOf(table);
    if (tableColumns.isEmpty()) {
        m_lastError = QStringLiteral("无法确定数据集 %1 的更新表。").arg(m_name);
        return false;
    }
    QStringList writable;
    for (int col : std::as_const(m_changed)) {
        if (tableColumns.contains(m_columns[col]))
            writable << m_columns[col];
    }
    writable.sort();
    m_lastError.clear();
    const bool ok = m_state == State::Insert ? postInsert(writable) : postUpdate(writable);
    if (!ok) {
        if (m_lastError.isEmpty())
            m_lastError = m_db.lastError();
        return false;
    }
    m_changed.clear();
    m_original.clear();
    setState(State::Browse);
    return true;
}

void Dataset::keepSecretsOutOfLog(SqlStatement& statement, const QStringList& writable) const
{
    for (const QString& column : writable) {
        if (m_secretColumns.contains(column, Qt::CaseInsensitive)) {
            statement.keepValuesOutOfLog();
            return;
        }
    }
}

bool Dataset::postInsert(const QStringList& writable)
{
    const QString table = updateTable();
    QString names, holders;
    for (const QString& column : writable) {
        names += (names.isEmpty() ? QString() : QStringLiteral(", ")) + column;
        holders += (holders.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1Char(':') + column;
    }
    SqlStatement statement(writable.isEmpty()
                               ? QStringLiteral("insert into %1 default values").arg(table)
                               : QStringLiteral("insert into %1 (%2) values (%3)").arg(table, names, holders));
    for (const QString& column : writable)
        statement.bind(column, m_rows[m_current][columnIndex(column)]);
    keepSecretsOutOfLog(statement, writable);
    QSqlQuery query;
    if (!m_db.run(query, statement))
        return false;
    const int idColumn = columnIndex(QStringLiteral("id"));
    if (idColumn >= 0 && m_rows[m_current][idColumn].isNull())
        m_rows[m_current][idColumn] = query.lastInsertId();
    refreshRow(m_current);
    return true;
}

bool Dataset::postUpdate(const QStringList& writable)
{
    if (writable.isEmpty())
        return true;
    const int idColumn = columnIndex(QStringLiteral("id"));
    if (idColumn < 0) {
        m_lastError = QStringLiteral("数据集 %1 没有 id 列，无法保存修改。").arg(m_name);
        return false;
    }
    QString assignments;
    for (const QString& column : writable)
        assignments += (assignments.isEmpty() ? QString() : QStringLiteral(", ")) + column + QStringLiteral(" = :") +
                       column;
    SqlStatement statement(
        QStringLiteral("update %1 set %2 where id = :id__").arg(updateTable(), assignments));
    for (const QString& column : writable)
        statement.bind(column, m_rows[m_current][columnIndex(column)]);
    statement.bind(QStringLiteral("id__"), m_original.value(idColumn, m_rows[m_current][idColumn]));
    keepSecretsOutOfLog(statement, writable);
    return m_db.execute(statement);
}

// Reads the posted row back, so that values the database filled in (defaults, keys) show.
bool Dataset::refreshRow(int row)
{
    const int idColumn = columnIndex(QStringLiteral("id"));
    if (idColumn < 0 || m_rows[row][idColumn].isNull())
        return false;
    QSqlQuery query;
    SqlStatement statement(QStringLiteral("select * from %1 where id = :id").arg(updateTable()));
    statement.bind(QStringLiteral("id"), m_rows[row][idColumn]);
    if (!m_db.run(query, statement) || !query.next())
        return false;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) {
        const int col = columnIndex(record.fieldName(i));
        if (col >= 0)
            m_rows[row][col] = query.value(i);
    }
    emit rowChanged(row);
    return true;
}

void Dataset::cancel()
{
    if (m_state == State::Insert) {
        const int row = m_current;
        m_rows.removeAt(row);
        m_current = m_rows.isEmpty() ? -1 : std::min(row, static_cast<int>(m_rows.size()) - 1);
        emit rowRemoved(row);
        emit currentRowChanged(m_current);
    } else if (m_state == State::Edit) {
        m_rows[m_current] = m_original;
        emit rowChanged(m_current);
    }
    m_changed.clear();
    m_original.clear();
    if (isEditing())
        setState(State::Browse);
}

bool Dataset::deleteCurrent()
{
    if (m_state != State::Browse || m_current < 0)
        return false;
    const int idColumn = columnIndex(QStringLiteral("id"));
    if (idColumn < 0)
        return false;
    SqlStatement statement(QStringLiteral("delete from %1 where id = :id").arg(updateTable()));
    statement.bind(QStringLiteral("id"), m_rows[m_current][idColumn]);
    if (!m_db.execute(statement)) {
        m_lastError = m_db.lastError();
        return false;
    }
    const int row = m_current;
    m_rows.removeAt(row);
    m_current = m_rows.isEmpty() ? -1 : std::min(row, static_cast<int>(m_rows.size()) - 1);
    emit rowRemoved(row);
    emit currentRowChanged(m_current);
    return true;
}

void Dataset::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}
