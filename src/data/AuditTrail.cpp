/*
 * Keeps a hash-chained operation log. append locks the single log_head row, numbers the new row
 * one past the head, hashes the row's content together with the head's hash, then inserts the row
 * and moves the head, all in one transaction. verify recomputes the chain in id order and checks
 * the head against the last row; chainExistingRows rewrites every stored hash and the head from
 * the rows as they stand. A Clearing row starts a new chain from an empty previous hash. The other
 * functions build the text of correction and deletion entries and list a record's columns for
 * display.
 */
#include "data/AuditTrail.h"

#include "data/Database.h"
#include "data/columns/ColumnCaptions.h"
#include "framework/Clock.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSysInfo>

namespace AuditTrail {
QString whose(const QString& unit, const QString& tenant);

namespace {
// One row as it is chained: its content in a fixed order.
struct Row {
    // The fields are in ChainedColumns order; rowOf reads them by index 0 to 10 and hashOf hashes
    // them in the same order.
    qint64 id = 0;
    QVariant at, operatorName, host, kind, unit, tenant, amount, text, table, recordId;
};

// A null and an empty string give the same text, so they hash the same.
QString canonical(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

// Each value is written in a fixed form before hashing, so a row read back from the database
// hashes as it did when written: the time to the second, the amount to two decimals (12.5 gives
// "12.50") and the record id as an integer. The parts are joined with the 0x1f separator and
// hashed with SHA-256 into lowercase hex.
QString hashOf(const Row& row, const QString& previous)
{
    const QString at = row.at.isNull() ? QString() : row.at.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString amount = row.amount.isNull() ? QString() : QString::number(row.amount.toDouble(), 'f', 2);
    const QString recordId = row.recordId.isNull() ? QString() : QString::number(row.recordId.toLongLong());
    const QStringList parts{previous,         QString::number(row.id),  at,           canonical(row.operatorName),
                            canonical(row.host), canonical(row.kind),   canonical(row.unit), canonical(row.tenant),
                            amount,           canonical(row.text),      canonical(row.table), recordId};
    return QString::fromLatin1(
        QCryptographicHash::hash(parts.join(QChar(0x1f)).toUtf8(), QCryptographicHash::Sha256).toHex());
}

// A row starting a chain has no row before it.
bool startsChain(const QVariant& kind) { return kind.toString() == Kind::Clearing; }

// The order here must match rowOf's indices and hashOf's parts; verify reads the hash after these
// columns, at index 11.
const QString ChainedColumns = QStringLiteral("id, oprdate, oprname, host, kind, fw_code, khname, amount, memo, tablename, record_id");

// Assumes the query selects ChainedColumns first, in that order.
Row rowOf(const QSqlQuery& query)
{
    Row row;
    row.id = query.value(0).toLongLong();
    row.at = query.value(1);
    row.operatorName = query.value(2);
    row.host = query.value(3);
    row.kind = query.value(4);
    row.unit = query.value(5);
    row.tenant = query.value(6);
    row.amount = query.value(7);
    row.text = query.value(8);
    row.table = query.value(9);
    row.recordId = query.value(10);
    return row;
}

// Formats a value for people to read: null becomes （空）, floating values get two decimals, booleans
// become 是 or 否, and dates and times get fixed formats.
QString shown(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("（空）");
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'f', 2);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return value.toString();
    }
}

// Any table not listed is called 记录.
QString recordNoun(const QString& table)
{
    static const QHash<QString, QString> nouns{{QStringLiteral("cb"), QStringLiteral("水电费单")},
                                               {QStringLiteral("cb_zj"), QStringLiteral("租金单")},
                                               {QStringLiteral("client_into"), QStringLiteral("入住信息")},
                                               {QStringLiteral("tf"), QStringLiteral("退房信息")},
                                               {QStringLiteral("bfy"), QStringLiteral("中途补交")}};
    return nouns.value(table, QStringLiteral("记录"));
}

// Returns the value of the first listed column the record has, even if that value is null; when
// none exist it returns an invalid QVariant.
QVariant firstOf(const Dataset& record, std::initializer_list<const char*> columns)
{
    for (const char* column : columns) {
        const QString name = QString::fromLatin1(column);
        if (record.hasColumn(name))
            return record.value(name);
    }
    return {};
}

Entry aboutRecord(const Dataset& record, const QString& kind)
{
    Entry entry;
    entry.kind = kind;
    entry.unit = firstOf(record, {"fw_code", "code"}).toString();
    entry.tenant = firstOf(record, {"lxr", "zkhname", "khname"}).toString();
    // The amount is taken from ssje, hj or tfje, whichever the record has first.
    entry.amount = firstOf(record, {"ssje", "hj", "tfje"});
    entry.table = record.updateTable();
    entry.recordId = record.value(QStringLiteral("id"));
    return entry;
}

} // namespace

// The English locale groups thousands, so 1234.5 becomes "1,234.50".
QString money(double amount) { return QLocale(QLocale::English).toString(amount, 'f', 2); }

QString whose(const QString& unit, const QString& tenant)
{
    // With an empty tenant only the unit is shown; otherwise the tenant follows in 〈〉.
    return tenant.isEmpty() ? unit : QStringLiteral("%1〈%2〉").arg(unit, tenant);
}

QStringList kinds()
{
    // All sixteen kinds in a fixed order.
    return {Kind::Collection, Kind::CheckIn, Kind::CheckOut,   Kind::Supplementary, Kind::RentRun, Kind::Readings,
            Kind::LateFee,    Kind::Correction, Kind::Deletion, Kind::Lock,         Kind::Restore, Kind::Clearing,
            Kind::Console,    Kind::Settings, Kind::Operators, Kind::Login};
}

QString workstation() { return QSysInfo::machineHostName(); }

bool append(Database& db, const QString& operatorName, const Entry& entry)
{
    Transaction transaction(db);
    // Taking the head first makes workstations append one after another, each after the last.
    QSqlQuery head;
    // The update changes nothing but locks the head row for this transaction, so an append from
    // another workstation waits instead of reading the same last_id and hash. A missing head row
    // makes append fail.
    if (!db.execute(QStringLiteral("update log_head set last_id = last_id where id = 1")) ||
        !db.run(head, QStringLiteral("select last_id, last_hash from log_head where id = 1")) || !head.next())
        return false;
    Row row;
    row.id = head.value(0).toLongLong() + 1;
    const QDateTime now = Clock::now();
    // Milliseconds are dropped, because hashOf formats times to the second and the stored time
    // must hash the same when it is read back.
    row.at = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    row.operatorName = operatorName;
    row.host = workstation();
    row.kind = entry.kind;
    row.unit = entry.unit;
    row.tenant = entry.tenant;
    row.amount = entry.amount;
    row.text = entry.text;
    row.table = entry.table;
    row.recordId = entry.recordId;
    // A Clearing row is hashed against an empty previous hash, as verify and chainExistingRows
    // expect.
    const QString hash = hashOf(row, startsChain(row.kind) ? QString() : head.value(1).toString());
    SqlStatement insert(QStringLiteral("insert into log (") + ChainedColumns +
                        QStringLiteral(", hash) values (:id, :at, :operator, :host, :kind, :unit, :tenant, :amount, :text, "
                                       ":table, :record, :hash)"));
    insert.bind(QStringLiteral("id"), row.id)
        .bind(QStringLiteral("at"), row.at)
        .bind(QStringLiteral("operator"), row.operatorName)
        .bind(QStringLiteral("host"), row.host)
        .bind(QStringLiteral("kind"), row.kind)
        .bind(QStringLiteral("unit"), row.unit)
        .bind(QStringLiteral("tenant"), row.tenant)
        .bind(QStringLiteral("amount"), row.amount.isNull() ? QVariant(QMetaType(QMetaType::Double)) : QVariant(row.amount.toDouble()))
        .bind(QStringLiteral("text"), row.text)
        .bind(QStringLiteral("table"), row.table)
        .bind(QStringLiteral("record"), row.recordId.isNull() ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(row.recordId.toLongLong()))
        .bind(QStringLiteral("hash"), hash);
    SqlStatement moveHead(QStringLiteral("update log_head set last_id = :id, last_hash = :hash where id = 1"));
    moveHead.bind(QStringLiteral("id"), row.id).bind(QStringLiteral("hash"), hash);
    // The row is inserted, the head moved, then the commit is made; each step runs only if the one
    // before it succeeded.
    return db.execute(insert) && db.execute(moveHead) && transaction.commit();
}

// Lists each changed field as caption, old value → new value, joined with ；; a record with no
// changes gives an empty string.
QString changesOf(const Dataset& record)
{
    QStringList changed;
    for (const Dataset::FieldChange& change : record.changes())
        changed << QStringLiteral("%1 %2 → %3")
                       .arg(ColumnCaptions::of(record.updateTable(), change.column), shown(change.before), shown(change.after));
    return changed.join(QStringLiteral("；"));
}

bool recordCorrection(Database& db, const QString& operatorName, const Dataset& record)
{
    const QString changed = changesOf(record);
    // A save that changed nothing writes no log entry and still counts as success.
    if (changed.isEmpty())
        return true;
    Entry entry = aboutRecord(record, Kind::Correction);
    entry.text = QStringLiteral("纠正%1 %2：%3").arg(recordNoun(entry.table), whose(entry.unit, entry.tenant), changed);
    return append(db, operatorName, entry);
}

// The text lists whichever of ysje, ssje, hj, tfje and cldate the record has. A non-empty noun
// replaces the table's own noun.
bool recordDeletion(Database& db, const QString& operatorName, const Dataset& record, const QString& noun)
{
    Entry entry = aboutRecord(record, Kind::Deletion);
    QStringList amounts;
    for (const char* column : {"ysje", "ssje", "hj", "tfje", "cldate"}) {
        const QString name = QString::fromLatin1(column);
        if (record.hasColumn(name))
            amounts << QStringLiteral("%1 %2").arg(ColumnCaptions::of(entry.table, name), shown(record.value(name)));
    }
    entry.text = QStringLiteral("删除%1 %2：%3")
                     .arg(noun.isEmpty() ? recordNoun(entry.table) : noun, whose(entry.unit, entry.tenant), amounts.join(QStringLiteral("，")));
    return append(db, operatorName, entry);
}

QList<QPair<QString, QString>> recordOf(Database& db, const QString& table, const QVariant& id)
{
    static const QStringList recorded{QStringLiteral("cb"),  QStringLiteral("cb_zj"), QStringLiteral("client_into"),
                                      QStringLiteral("tf"),  QStringLiteral("bfy"),   QStringLiteral("baseinfo")};
    // Only these six tables are read, and the table name goes into the SQL only after it has
    // matched this list.
    if (!recorded.contains(table) || id.isNull())
        return {};
    QSqlQuery row;
    SqlStatement select(QStringLiteral("select * from %1 where id = :id").arg(table));
    if (!db.run(row, select.bind(QStringLiteral("id"), id)) || !row.next())
        return {};
    QList<QPair<QString, QString>> shownColumns;
    const QSqlRecord columns = row.record();
    for (int column = 0; column < columns.count(); ++column) {
        const QVariant value = row.value(column);
        // Links between tables mean nothing to the office.
        const bool link = columns.fieldName(column) == QLatin1String("id") || columns.fieldName(column).endsWith(QLatin1String("_id"));
        // Empty values and link columns are skipped, so only filled-in fields are listed.
        if (link || value.isNull() || value.toString().isEmpty())
            continue;
        shownColumns.append({ColumnCaptions::of(table, columns.fieldName(column)), shown(value)});
    }
    return shownColumns;
}

QString Verdict::summary() const
{
    if (intact())
        return QStringLiteral("操作日志完整：已核对 %1 条记录。").arg(checked);
    return QStringLiteral("操作日志被改动：%1").arg(problem);
}

// Walks the log in id order and stops at the first row whose hash does not match, reporting its
// id. checked counts the rows that matched before that point.
Verdict verify(Database& db)
{
    Verdict verdict;
    QSqlQuery rows;
    if (!db.run(rows, QStringLiteral("select ") + ChainedColumns + QStringLiteral(", hash from log order by id"))) {
        verdict.problem = QStringLiteral("无法读取操作日志：") + db.lastError();
        return verdict;
    }
    QString previous;
    qint64 lastId = 0;
    while (rows.next()) {
        const Row row = rowOf(rows);
        const QString stored = rows.value(11).toString();
        // Deleting or swapping a middle row changes the previous hash of the row after it, so that
        // next row fails here even though its own content is untouched.
        if (hashOf(row, startsChain(row.kind) ? QString() : previous) != stored) {
            verdict.firstBadRow = row.id;
            verdict.problem = QStringLiteral("第 %1 号记录（%2 %3）与日志链不符：它被改动过，或它前面的记录被删除或调换。")
                                  .arg(row.id)
                                  .arg(shown(row.at), row.text.toString().left(40));
            return verdict;
        }
        previous = stored;
        lastId = row.id;
        ++verdict.checked;
    }
    QSqlQuery head;
    if (!db.run(head, QStringLiteral("select last_id, last_hash from log_head where id = 1")) || !head.next()) {
        verdict.problem = QStringLiteral("日志链的链头不见了。");
        return verdict;
    }
    // Deleting rows from the end leaves the remaining chain valid, so only the head's last id and
    // hash reveal it. An empty log passes only if the head holds id 0 and an empty hash.
    if (head.value(0).toLongLong() != lastId || head.value(1).toString() != previous) {
        verdict.firstBadRow = head.value(0).toLongLong();
        verdict.problem = QStringLiteral("日志最后的记录（第 %1 号）不见了：它被删除过。").arg(head.value(0).toLongLong());
    }
    return verdict;
}

SqlStatement entries(const QDate& from, const QDate& to, const QString& operatorName, const QString& unitCode, const QString& kind)
{
    // coalesce lets rows with a null operator or unit be compared as empty text.
    SqlStatement statement(QStringLiteral("select * from log where oprdate >= :from and oprdate < :until and coalesce(oprname, '') like "
                                          ":operator escape '\\' and coalesce(fw_code, '') like :unit escape '\\'") +
                           (kind.isEmpty() ? QString() : QStringLiteral(" and kind = :kind")) +
                           QStringLiteral(" order by oprdate desc, id desc"));
    statement.bind(QStringLiteral("from"), QDateTime(from, QTime(0, 0)))
        .bind(QStringLiteral("until"), QDateTime(to.addDays(1), QTime(0, 0)))
        .bind(QStringLiteral("operator"), LikeContains(operatorName))
        .bind(QStringLiteral("unit"), LikeContains(unitCode));
    if (!kind.isEmpty())
        statement.bind(QStringLiteral("kind"), kind);
    return statement;
}

// Recomputes every hash from the rows as they stand, then stores the hashes and replaces log_head
// with a single row. The whole rewrite is one transaction that commits only at the end.
bool chainExistingRows(Database& db)
{
    Transaction transaction(db);
    QSqlQuery rows;
    if (!db.run(rows, QStringLiteral("select ") + ChainedColumns + QStringLiteral(" from log order by id")))
        return false;
    QList<std::pair<qint64, QString>> hashes;
    QString previous;
    while (rows.next()) {
        const Row row = rowOf(rows);
        previous = hashOf(row, startsChain(row.kind) ? QString() : previous);
        hashes.append({row.id, previous});
    }
    // All hashes are computed before any update, and the read query is finished before the updates
    // start.
    rows.finish();
    for (const auto& [id, hash] : std::as_const(hashes)) {
        SqlStatement update(QStringLiteral("update log set hash = :hash where id = :id"));
        if (!db.execute(update.bind(QStringLiteral("hash"), hash).bind(QStringLiteral("id"), id)))
            return false;
    }
    SqlStatement head(QStringLiteral("insert into log_head (id, last_id, last_hash) values (1, :id, :hash)"));
    if (!db.execute(QStringLiteral("delete from log_head")))
        return false;
    // With no rows the head becomes id 0 with an empty hash, which is what verify accepts for an
    // empty log.
    head.bind(QStringLiteral("id"), hashes.isEmpty() ? 0 : hashes.last().first).bind(QStringLiteral("hash"), previous);
    return db.execute(head) && transaction.commit();
}

} // namespace AuditTrail
