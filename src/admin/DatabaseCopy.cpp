/*
 * Copies an estate between two Database connections table by table and proves the copy by
 * comparing normalized checksums. meaning() turns each stored value into what it means for its
 * column type, so that SQLite's loose storage and PostgreSQL's typed columns yield equal values.
 * asText() and checksum() then reduce rows of those values to a sum that does not depend on row
 * order. copy() upgrades the target's schema, refuses a target that already holds flag 2 or 4
 * rows, and empties and fills every table in one transaction. It moves PostgreSQL sequences past
 * the copied ids and commits only when every table's count and checksum match.
 */
#include "admin/DatabaseCopy.h"

#include "data/Database.h"
#include "data/Migrations.h"
#include "data/PreparedStatement.h"
#include "data/SchemaTables.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

namespace {
// Only a QString that is empty counts. meaning() deals with null variants before it calls this.
bool isEmptyText(const QVariant& value) { return value.typeId() == QMetaType::QString && value.toString().isEmpty(); }

// A stored value as the value it means, in the form the other engine takes: flags as booleans,
// dates as dates; an empty text where a number or a date belongs means no value.
QVariant meaning(const QVariant& value, ColumnType type)
{
    if (value.isNull())
        return {};
    switch (type) {
    case ColumnType::Flag:
    case ColumnType::FlagDefaultTrue:
        return value.toBool();
    case ColumnType::Date: {
        if (isEmptyText(value))
            return {};
        // Dates stored as text keep only their first 10 characters, the yyyy-MM-dd part, so any
        // time after them is dropped. Text that still does not parse is passed on unchanged.
        const QDate date = value.typeId() == QMetaType::QDate ? value.toDate()
                                                               : QDate::fromString(value.toString().left(10), Qt::ISODate);
        return date.isValid() ? QVariant(date) : value;
    }
    case ColumnType::DateTime: {
        if (isEmptyText(value))
            return {};
        // Date-times become yyyy-MM-dd hh:mm:ss text. It comes either from a QDateTime or from the
        // first 19 characters of stored text with an ISO 'T' turned into a space, so fractions of
        // seconds and zones drop out.
        const QString text = value.typeId() == QMetaType::QDateTime
                                 ? value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                 : value.toString().left(19).replace(QLatin1Char('T'), QLatin1Char(' '));
        return text;
    }
    case ColumnType::Key:
    case ColumnType::AutoKey:
    case ColumnType::Integer:
    case ColumnType::MonthKey:
        // An empty text becomes null. Any other value goes through toLongLong, which yields 0 for
        // text that is not a number.
        return isEmptyText(value) ? QVariant() : QVariant(value.toLongLong());
    case ColumnType::Number:
        return isEmptyText(value) ? QVariant() : QVariant(value.toDouble());
    case ColumnType::Text:
    case ColumnType::Memo:
        break;
    }
    return value.toString();
}

QString asText(const QVariant& value)
{
    // NULL is written as \N so it cannot match an empty string in the checksum.
    if (value.isNull())
        return QStringLiteral("\\N");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
        // Fifteen significant digits, so that doubles read back from either engine print alike.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    default:
        return value.toString();
    }
}

// Follows the TableDef's column order. Both the select and the insert use this list, so positions
// in a row match the definition's indexes.
QString columnList(const TableDef& table)
{
    QStringList names;
    for (const ColumnDef& column : table.columns)
        names << column.name;
    return names.join(QStringLiteral(", "));
}

// Copies one table row by row through one prepared insert.
QString copyTable(Database& from, Database& to, const TableDef& table)
{
    // Each column is bound by name as :column, so the values map is keyed by the same names. The
    // first failed row stops the copy and its error is returned; an empty string means every row
    // went in.
    QStringList holders;
    for (const ColumnDef& column : table.columns)
        holders << QLatin1Char(':') + column.name;
    PreparedStatement insert(to, QStringLiteral("insert into %1 (%2) values (%3)")
                                     .arg(table.name, columnList(table), holders.join(QStringLiteral(", "))));
    if (!insert.isValid())
        return to.lastError();
    QSqlQuery rows;
    if (!from.run(rows, QStringLiteral("select %1 from %2").arg(columnList(table), table.name)))
        return from.lastError();
    while (rows.next()) {
        QVariantMap values;
        for (int i = 0; i < table.columns.size(); ++i)
            values.insert(table.columns[i].name, meaning(rows.value(i), table.columns[i].type));
        if (!insert.exec(values))
            return to.lastError();
    }
    return {};
}

// Serial keys continue above the copied ids.
QString advanceSerials(Database& to, const TableDef& table)
{
    for (const ColumnDef& column : table.columns) {
        if (column.type != ColumnType::AutoKey)
            continue;
        // With false, setval makes the next nextval return exactly max+1: a table whose highest id
        // is 57 continues at 58, and an empty one starts at 1.
        const QString statement = QStringLiteral("select setval(pg_get_serial_sequence('%1', '%2'), coalesce(max(%2), 0) "
                                                 "+ 1, false) from %1")
                                      .arg(table.name, column.name);
        if (!to.execute(statement))
            return to.lastError();
    }
    return {};
}
} // namespace

namespace DatabaseCopy {

quint64 checksum(Database& db, const TableDef& table, qint64* rows)
{
    // Each row's normalized values are joined with the unit separator 0x1F and hashed with seed 0.
    // The hashes are summed as unsigned values that wrap, so the result does not depend on the
    // order rows arrive in. A failed query gives 0 with *rows 0.
    quint64 sum = 0;
    *rows = 0;
    QSqlQuery query;
    if (!db.run(query, QStringLiteral("select %1 from %2").arg(columnList(table), table.name)))
        return 0;
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < table.columns.size(); ++i)
            values << asText(meaning(query.value(i), table.columns[i].type));
        sum += qHash(values.join(QChar(0x1F)), 0U);
        ++*rows;
    }
    return sum;
}

QString copy(Database& from, Database& to, const std::function<void(const QString& table)>& progress)
{
    QString error;
    // The schema is brought up to date first so every table in Migrations::tables() exists on the
    // target.
    if (!Migrations::upgrade(to, &error))
        return error;
    if (to.scalar(QStringLiteral("select count(*) from baseinfo where flag in (2, 4)")).toInt() > 0)
        return QStringLiteral("目标数据库中已有房屋或客户资料，只能复制到新的空数据库。");
    const QList<TableDef> tables = Migrations::tables();
    // Every return before commit() leaves the transaction uncommitted.
    Transaction transaction(to);
    for (const TableDef& table : tables) {
        if (progress)
            progress(table.name);
        // Whatever the table already holds is cleared, so afterwards its rows are exactly the
        // copied ones and the counts can match.
        if (!to.execute(QStringLiteral("delete from %1").arg(table.name)))
            return to.lastError();
        if (const QString failed = copyTable(from, to, table); !failed.isEmpty())
            return QStringLiteral("复制表 %1 时出错：%2").arg(table.name, failed);
        if (to.engine() == SqlEngine::PostgreSQL) {
            if (const QString failed = advanceSerials(to, table); !failed.isEmpty())
                return failed;
        }
    }
    // The comparison reads the target inside the open transaction, so it sees the uncommitted
    // rows. The message gives the two counts even when only the checksums differ.
    for (const TableDef& table : tables) {
        qint64 sourceRows = 0, copiedRows = 0;
        const quint64 source = checksum(from, table, &sourceRows);
        const quint64 copied = checksum(to, table, &copiedRows);
        if (sourceRows != copiedRows || source != copied)
            return QStringLiteral("表 %1 复制后不一致：原有 %2 行，复制后 %3 行。").arg(table.name).arg(sourceRows).arg(copiedRows);
    }
    return transaction.commit() ? QString() : to.lastError();
}

} // namespace DatabaseCopy
