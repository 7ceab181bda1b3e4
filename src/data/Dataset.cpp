/*
 * Holds the rows of one statement and lets the caller move through them, edit one row at a time
 * and write it back. open() reads rows into typed cells through Database::fetch; each row points
 * at its stored cell row until it is first written, when it gets a private copy of its values.
 * edit() or append() starts a change, setField() records changed columns, and post() or
 * postWhile() writes them to the update table as an insert or an update keyed on id, then returns
 * to Browse; cancel() undoes the change instead. A zero-row update or delete sets
 * m_changedMeanwhile, so the caller can tell a row that changed elsewhere from a failure.
 */
#include "data/Dataset.h"

#include "data/Database.h"
#include "framework/AppLog.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

Dataset::Dataset(Database& db, const QString& name, QObject* parent) : QObject(parent), m_db(db), m_name(name) {}

void Dataset::setStatement(const SqlStatement& statement)
{
    // Closing first keeps rows read for the old statement from staying attached to the new one.
    close();
    m_statement = statement;
}

bool Dataset::open(const SqlStatement& statement)
{
    setStatement(statement);
    return open();
}

bool Dataset::readRows(QStringList* columns)
{
    // fetch fills m_cells; each row then starts out pointing at the stored row with the same
    // position and has no private copy of its values.
    if (!m_db.fetch(m_statement, m_cells, columns))
        return false;
    m_rows.resize(m_cells.rowCount());
    for (int row = 0; row < m_rows.size(); ++row)
        m_rows[row].stored = row;
    return true;
}

bool Dataset::open()
{
    // Closing before the read means a failed read leaves no rows from an earlier open.
    close();
    QStringList columns;
    if (!readRows(&columns)) {
        // Closing again drops anything the failed read may have put into the cells; opened() is
        // sent in both cases, and lastError() tells whether the read worked.
        close();
        m_lastError = m_db.lastError();
        emit opened();
        return false;
    }
    m_lastError.clear();
    m_columns = columns;
    // A later duplicate column name replaces the position of the earlier one in the index.
    for (int i = 0; i < m_columns.size(); ++i)
        m_index.insert(m_columns[i], i);
    // Totals for the columns in m_summed are worked out now, once the rows are present.
    for (const QString& column : std::as_const(m_summed))
        sum(column);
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
    m_cells.reset(0);
    rowsChanged();
    m_current = -1;
    m_changed.clear();
    m_original.clear();
    setState(State::Inactive);
}

QString Dataset::updateTable() const
{
    // A name set explicitly wins. Otherwise it is the first identifier after "from", lower-cased:
    // "select * from Bills where paid = 0" gives "bills", and text without "from" gives an empty
    // name.
    if (!m_updateTable.isEmpty())
        return m_updateTable;
    static const QRegularExpression from(QStringLiteral("\\bfrom\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto match = from.match(m_statement.text());
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

bool Dataset::setCurrentRow(int row)
{
    // Moving is refused while a row is being edited, so the row under edit stays current until
    // post or cancel.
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
    // The first row that matches wins. Cells are compared both as variants and as text, so a
    // stored 5 matches a wanted "5".
    const int col = columnIndex(column);
    if (col < 0)
        return false;
    const QString wanted = value.toString();
    for (int row = 0; row < m_rows.size(); ++row) {
        const QVariant cell = this->value(row, col);
        if (cell == value || cell.toString() == wanted)
            return setCurrentRow(row);
    }
    return false;
}

namespace {
// In debug builds an unknown column stops the program. Otherwise each table.column pair is logged
// only once per run, through the static set.
void reportUnknownColumnByDefault(const QString& table, const QString& column)
{
#ifdef QT_DEBUG
    qFatal("unknown column %s of %s", qPrintable(column), qPrintable(table));
#else
    static QSet<QString> reported;
    const QString key = table + QLatin1Char('.') + column;
    if (reported.contains(key))
        return;
    reported.insert(key);
    AppLog::AppendLog(QStringLiteral("unknown column %1 of %2").arg(column, table));
#endif
}

Dataset::UnknownColumnReporter unknownColumnReporter = reportUnknownColumnByDefault;
} // namespace

void Dataset::setUnknownColumnReporter(UnknownColumnReporter reporter)
{
    // Passing null puts the default reporter back.
    unknownColumnReporter = reporter ? reporter : reportUnknownColumnByDefault;
}

void Dataset::reportUnknownColumn(const QString& table, const QString& column) { unknownColumnReporter(table, column); }

// A dataset that has read no statement yet has no columns to check against.
int Dataset::knownColumn(const QString& column) const
{
    // The reported name is "name/table" (for example "rent/bills"), or just the table when the
    // dataset has no name.
    const int index = columnIndex(column);
    if (index < 0 && !m_columns.isEmpty())
        unknownColumnReporter(m_name.isEmpty() ? updateTable() : m_name + QLatin1Char('/') + updateTable(), column);
    return index;
}

QVariant Dataset::value(int row, int column) const
{
    // An out-of-range row or column gives an invalid QVariant. A row's private copy, when it has
    // one, takes the place of its stored cells.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return {};
    const Row& held = m_rows[row];
    return held.values ? held.values->at(column) : m_cells.value(held.stored, column);
}

double Dataset::number(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return 0;
    const Row& held = m_rows[row];
    return held.values ? held.values->at(column).toDouble() : m_cells.number(held.stored, column);
}

double Dataset::sum(const QString& column) const
{
    // A total is kept in m_sums under its column index; while it is present, later calls return it
    // without adding the rows again.
    const int col = columnIndex(column);
    if (col < 0)
        return 0;
    if (const auto known = m_sums.constFind(col); known != m_sums.cend())
        return *known;
    double total = 0;
    for (int row = 0; row < m_rows.size(); ++row)
        total += number(row, col);
    m_sums.insert(col, total);
    return total;
}

QVector<QVariant> Dataset::rowValues(int row) const
{
    // The row must be in range; it is not checked here.
    const Row& held = m_rows[row];
    if (held.values)
        return *held.values;
    QVector<QVariant> values(m_columns.size());
    for (int col = 0; col < values.size(); ++col)
        values[col] = m_cells.value(held.stored, col);
    return values;
}

QVector<QVariant>& Dataset::writableRow(int row)
{
    Row& held = m_rows[row];
    if (!held.values)
        held.values = std::make_shared<QVector<QVariant>>(rowValues(row));
    rowsChanged();
    return *held.values;
}

QString Dataset::text(const QString& column) const { return value(column).toString(); }

double Dataset::number(const QString& column) const { return value(column).toDouble(); }

int Dataset::integer(const QString& column) const { return value(column).toInt(); }

bool Dataset::flag(const QString& column) const
{
    const QVariant v = value(column);
    // Text counts as true only when it is "1" or "true" in any case, so "yes" reads as false.
    // Other types go through QVariant::toBool.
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
    // Text with a time after the date reads as its date part; text in any other form gives an
    // invalid QDate.
    return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

bool Dataset::edit()
{
    // Asking to edit while already editing or inserting counts as success, and the snapshot taken
    // at the start is kept.
    if (m_state == State::Edit || m_state == State::Insert)
        return true;
    if (m_state != State::Browse || m_current < 0)
        return false;
    m_original = rowValues(m_current);
    m_changed.clear();
    setState(State::Edit);
    return true;
}

bool Dataset::append()
{
    if (m_state != State::Browse)
        return false;
    // The new row has no stored row (-1) and one null value per column. m_original stays empty, so
    // every change is compared with an invalid value.
    m_rows.append({-1, std::make_shared<QVector<QVariant>>(m_columns.size())});
    rowsChanged();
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
    if (!isEditing())
        return false;
    const int col = knownColumn(column);
    if (col < 0)
        return false;
    writableRow(m_current)[col] = value;
    // A column is marked even when it is set to the value it already had; changes() filters those
    // out.
    m_changed.insert(col);
    emit rowChanged(m_current);
    return true;
}

QList<Dataset::FieldChange> Dataset::changes() const
{
    QList<FieldChange> changed;
    if (!isEditing())
        return changed;
    const QVector<QVariant> now = rowValues(m_current);
    QList<int> columns(m_changed.cbegin(), m_changed.cend());
    std::sort(columns.begin(), columns.end());
    for (int col : columns) {
        const QVariant before = m_original.value(col);
        // Values are compared as text and by whether they are null, so writing 5 over "5" is no
        // change, while null against "" is a change.
        if (before.toString() != now.value(col).toString() || before.isNull() != now.value(col).isNull())
            changed.append({m_columns[col], before, now.value(col)});
    }
    return changed;
}

QString Dataset::numbersAsRead(const QStringList& columns) const
{
    const QList<FieldChange> changed = changes();
    QStringList conditions;
    for (const QString& column : columns) {
        // Each column takes its value as it was read, not as edited. For example, paid read as 120
        // and edited to 150 gives "coalesce(paid, 0) = 120". Seventeen significant digits let the
        // double survive the round trip, and coalesce makes a null match 0.
        double read = number(column);
        for (const FieldChange& change : changed) {
            if (change.column.compare(column, Qt::CaseInsensitive) == 0)
                read = change.before.toDouble();
        }
        conditions << QStringLiteral("coalesce(%1, 0) = %2").arg(column, QString::number(read, 'g', 17));
    }
    return conditions.join(QStringLiteral(" and "));
}

bool Dataset::post() { return postWhile({}); }

bool Dataset::postWhile(const QString& condition)
{
    // The flag is reset first, so it only describes this call.
    m_changedMeanwhile = false;
    if (!isEditing())
        return false;
    const QString table = updateTable();
    const QStringList tableColumns = m_db.columnsOf(table);
    // No known columns means the table could not be identified, and nothing is written.
    if (tableColumns.isEmpty()) {
        m_lastError = QStringLiteral("无法确定数据集 %1 的更新表。").arg(m_name);
        return false;
    }
    QStringList writable;
    // Only changed columns that exist in the table are written, so columns the statement computes
    // or joins are skipped. Sorting makes the statement text the same whatever order the fields
    // were set in.
    for (int col : std::as_const(m_changed)) {
        if (tableColumns.contains(m_columns[col]))
            writable << m_columns[col];
    }
    writable.sort();
    m_lastError.clear();
    const bool ok = m_state == State::Insert ? postInsert(writable) : postUpdate(writable, condition);
    if (!ok) {
        // A specific message set by the insert or update is kept; otherwise the database's error
        // is used.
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
        // A single secret column among those written keeps every value of the statement out of the
        // log.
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
    const int idColumn = columnIndex(QStringLiteral("id"));
    // A dataset with an id column left null leaves the key to the database. PostgreSQL returns it
    // through "returning id"; otherwise lastInsertId() gives it.
    const bool keyFromDatabase = idColumn >= 0 && value(m_current, idColumn).isNull();
    // The server hands back the key it assigned only when asked to.
    const bool askForKey = keyFromDatabase && m_db.engine() == SqlEngine::PostgreSQL;
    SqlStatement statement((writable.isEmpty()
                                ? QStringLiteral("insert into %1 default values").arg(table)
                                : QStringLiteral("insert into %1 (%2) values (%3)").arg(table, names, holders)) +
                           (askForKey ? QStringLiteral(" returning id") : QString()));
    for (const QString& column : writable)
        statement.bind(column, value(m_current, columnIndex(column)));
    keepSecretsOutOfLog(statement, writable);
    QSqlQuery query;
    if (!m_db.run(query, statement))
        return false;
    // The server answers the key of the row it wrote; without a key asked for, the count tells.
    const bool written = askForKey ? query.next() : query.numRowsAffected() == 1;
    if (!written) {
        m_lastError = QStringLiteral("数据库没有写入这条记录，没有保存。");
        return false;
    }
    if (askForKey)
        writableRow(m_current)[idColumn] = query.value(0);
    else if (keyFromDatabase)
        writableRow(m_current)[idColumn] = query.lastInsertId();
    // The result of the re-read is not checked: the insert has already succeeded either way.
    refreshRow(m_current);
    return true;
}

bool Dataset::postUpdate(const QStringList& writable, const QString& condition)
{
    // An update with nothing to write succeeds without sending a statement.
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
    // The id placeholder is named id__ so it cannot clash with the :id of an id column being
    // written.
    SqlStatement statement(QStringLiteral("update %1 set %2 where id = :id__").arg(updateTable(), assignments) +
                           (condition.isEmpty() ? QString() : QStringLiteral(" and (%1)").arg(condition)));
    for (const QString& column : writable)
        statement.bind(column, value(m_current, columnIndex(column)));
    // The id as it was when editing began is used, so a row whose id was changed is still found.
    // The current value is the fallback when no snapshot holds one.
    statement.bind(QStringLiteral("id__"), m_original.value(idColumn, value(m_current, idColumn)));
    keepSecretsOutOfLog(statement, writable);
    const int changed = m_db.changedRows(statement);
    // Zero rows means the row is gone or the condition no longer holds. A failure (-1) sets no
    // message here, and postWhile takes the database's error instead.
    if (changed == 0) {
        m_changedMeanwhile = true;
        m_lastError = condition.isEmpty() ? QStringLiteral("这条记录已经不在数据库中（可能已被其他工作站删除），没有保存。")
                                          : QStringLiteral("这条记录已经被其他工作站改动或删除，没有保存。");
    }
    return changed > 0;
}

// Reads the posted row back, so that values the database filled in (defaults, keys) show.
bool Dataset::refreshRow(int row)
{
    const int idColumn = columnIndex(QStringLiteral("id"));
    if (idColumn < 0 || value(row, idColumn).isNull())
        return false;
    QSqlQuery query;
    SqlStatement statement(QStringLiteral("select * from %1 where id = :id").arg(updateTable()));
    statement.bind(QStringLiteral("id"), value(row, idColumn));
    if (!m_db.run(query, statement) || !query.next())
        return false;
    const QSqlRecord record = query.record();
    QVector<QVariant>& values = writableRow(row);
    // Fields are matched to the dataset's columns by name; fields the dataset lacks are ignored.
    for (int i = 0; i < record.count(); ++i) {
        const int col = columnIndex(record.fieldName(i));
        if (col >= 0)
            values[col] = query.value(i);
    }
    emit rowChanged(row);
    return true;
}

void Dataset::cancel()
{
    // A cancelled insert removes the appended row. A cancelled edit copies the whole snapshot back
    // into the row's private copy.
    if (m_state == State::Insert) {
        removeRow(m_current);
    } else if (m_state == State::Edit) {
        writableRow(m_current) = m_original;
        emit rowChanged(m_current);
    }
    m_changed.clear();
    m_original.clear();
    if (isEditing())
        setState(State::Browse);
}

bool Dataset::deleteCurrent() { return deleteCurrentWhile({}); }

bool Dataset::deleteCurrentWhile(const QString& condition)
{
    m_changedMeanwhile = false;
    if (m_state != State::Browse || m_current < 0)
        return false;
    const int idColumn = columnIndex(QStringLiteral("id"));
    if (idColumn < 0)
        return false;
    SqlStatement statement(QStringLiteral("delete from %1 where id = :id").arg(updateTable()) +
                           (condition.isEmpty() ? QString() : QStringLiteral(" and (%1)").arg(condition)));
    statement.bind(QStringLiteral("id"), value(m_current, idColumn));
    const int deleted = m_db.changedRows(statement);
    // -1 is a failed statement; 0 below means no row matched.
    if (deleted < 0) {
        m_lastError = m_db.lastError();
        return false;
    }
    if (deleted == 0) {
        m_changedMeanwhile = true;
        m_lastError = condition.isEmpty() ? QStringLiteral("这条记录已经不在数据库中（可能已被其他工作站删除），没有删除。")
                                          : QStringLiteral("这条记录已经被其他工作站改动或删除，没有删除。");
        return false;
    }
    removeRow(m_current);
    return true;
}

bool Dataset::dropCurrentRow()
{
    if (m_state != State::Browse || m_current < 0)
        return false;
    // Only the dataset's row goes; the database is not touched.
    removeRow(m_current);
    return true;
}

void Dataset::removeRow(int row)
{
    m_rows.removeAt(row);
    rowsChanged();
    // The current row becomes the one that took the removed row's place, or the new last row. For
    // example, removing index 2 of 3 rows leaves the current row at 1, and removing the only row
    // leaves -1.
    m_current = m_rows.isEmpty() ? -1 : std::min(row, static_cast<int>(m_rows.size()) - 1);
    emit rowRemoved(row);
    emit currentRowChanged(m_current);
}

void Dataset::setState(State state)
{
    // stateChanged is sent only on a real change.
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}
