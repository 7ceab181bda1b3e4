#include "data/Migrations.h"

#include "data/AuditTrail.h"
#include "data/Database.h"
#include "data/DeliveredRows.h"
#include "data/SchemaTables.h"
#include "framework/Clock.h"

#include <QSqlRecord>

#include <functional>
#include <vector>

namespace {
using Step = std::function<bool(Database&)>;

bool createSchema(Database& db)
{
    for (const TableDef& table : schemaTables()) {
        if (!db.execute(createTableStatement(db.engine(), table)))
            return false;
    }
    for (const QString& index : schemaIndexes()) {
        if (!db.execute(index))
            return false;
    }
    for (const QString& function : SqlDialect::helperFunctionDefinitions(db.engine())) {
        if (!db.execute(function))
            return false;
    }
    return insertDeliveredRows(db);
}

// The unit register lists units in their display order without sorting them.
bool indexUnitOrder(Database& db)
{
    return db.execute(QStringLiteral("create index if not exists ix_baseinfo_flag_order on baseinfo (flag, bm_id, id)"));
}

// One reading per unit and month: two workstations saving the same unit's month at once cannot
// both succeed.
bool oneReadingPerUnitMonth(Database& db)
{
    return db.execute(QStringLiteral("create unique index if not exists ux_cb_unit_month on cb (fw_id, thismonth) where istrue = true"));
}

// Columns a step adds to a table that the first schema made.
struct AddedColumns {
    const char* table;
    std::vector<std::pair<const char*, ColumnType>> columns;
};

bool addColumns(Database& db, const AddedColumns& added)
{
    const QString table = QString::fromLatin1(added.table);
    // Read afresh, not through the connection's cache of columns that this step changes.
    const QSqlRecord existing = db.connection().record(table);
    for (const auto& [column, type] : added.columns) {
        const QString name = QString::fromLatin1(column);
        if (!existing.contains(name) &&
            !db.execute(QStringLiteral("alter table %1 add column %2 %3").arg(table, name, SqlDialect::columnType(db.engine(), type))))
            return false;
    }
    return true;
}

// A rent bill records who made it, the contract's start and the rent period it covers, as a
// utility bill does.
const AddedColumns RentBillPeriod{"cb_zj",
                                  {{"oprman_cb", ColumnType::Text}, {"zfdate", ColumnType::Date}, {"cb_update", ColumnType::Date},
                                   {"cb_thisdate", ColumnType::Date}}};
// The operation log says which record of which table and unit a change of money taken concerns.
const AddedColumns AuditedRecords{"log", {{"tablename", ColumnType::Text}, {"record_id", ColumnType::Integer}, {"fw_code", ColumnType::Text}}};
// A check-out keeps the deposits paid during the tenancy that its refund includes.
const AddedColumns DepositsPaidLater{"tf", {{"bjyj", ColumnType::Number}, {"bjyjmx", ColumnType::Text}}};
// Every row of the operation log names its workstation, kind, tenant and amount and is chained to
// the row before it by a hash.
const AddedColumns ChainedLogColumns{"log",
                                     {{"host", ColumnType::Text},
                                      {"kind", ColumnType::Text},
                                      {"khname", ColumnType::Text},
                                      {"amount", ColumnType::Number},
                                      {"hash", ColumnType::Text}}};

bool rentBillPeriod(Database& db) { return addColumns(db, RentBillPeriod); }

bool auditedRecords(Database& db) { return addColumns(db, AuditedRecords); }

// A check-out, a check-in correction and the console find the tenant and the fixed charges of a
// unit by the unit's id, without reading every row of the code table.
bool indexRowsOfAUnit(Database& db)
{
    return db.execute(QStringLiteral("create index if not exists ix_baseinfo_flag_unit on baseinfo (flag, expand8)"));
}

// One open rent bill per unit and month: a second run of the month, or one at another workstation,
// cannot bill a unit again. An estate that already holds such pairs keeps them as they are, for the
// office to settle; the rule then holds for every bill made from now on.
bool oneRentBillPerUnitMonth(Database& db)
{
    bool ok = false;
    const QVariant twice = db.scalar(QStringLiteral("select max(id) from cb_zj c where istrue = true and exists (select 1 "
                                                    "from cb_zj d where d.fw_id = c.fw_id and d.thismonth = c.thismonth and "
                                                    "d.istrue = true and d.id <> c.id)"),
                                     &ok);
    if (!ok)
        return false;
    const QString since = twice.isNull() ? QString() : QStringLiteral(" and id > %1").arg(db.scalar(QStringLiteral("select max(id) from cb_zj")).toLongLong());
    return db.execute(QStringLiteral("create unique index if not exists ux_cb_zj_unit_month on cb_zj (fw_id, thismonth) where "
                                     "istrue = true") + since);
}

// The day a notice was sent is a day, as the office reads and exports it, not midnight of it.
bool noticeDayAsDate(Database& db)
{
    if (db.engine() == SqlEngine::SQLite)
        return db.execute(QStringLiteral("update dx set fbrq = substr(fbrq, 1, 10) where length(fbrq) > 10"));
    return db.execute(QStringLiteral("alter table dx alter column fbrq type date using fbrq::date"));
}

bool depositsPaidLater(Database& db) { return addColumns(db, DepositsPaidLater); }

// The head keeps the last row's number and hash.
bool chainedLog(Database& db)
{
    return addColumns(db, ChainedLogColumns) &&
           db.execute(QStringLiteral("create table if not exists log_head (id integer primary key, last_id bigint, last_hash text)")) &&
           db.execute(QStringLiteral("create index if not exists ix_log_time on log (oprdate)")) && AuditTrail::chainExistingRows(db);
}

// The uploads to the group of estates that wait for its server, oldest first.
bool groupOutbox(Database& db)
{
    return db.execute(QStringLiteral("create table if not exists group_outbox (job varchar(40) primary key, seq integer not null, "
                                     "kind varchar(20) not null, payload text, made varchar(30) not null, sent varchar(30))")) &&
           db.execute(QStringLiteral("create index if not exists ix_group_outbox_waiting on group_outbox (sent, seq)"));
}

const std::vector<Step>& steps()
{
    static const std::vector<Step> all{createSchema,   indexUnitOrder,   oneReadingPerUnitMonth, rentBillPeriod,
                                       auditedRecords, indexRowsOfAUnit, oneRentBillPerUnitMonth, noticeDayAsDate,
                                       depositsPaidLater, chainedLog,     groupOutbox};
    return all;
}

bool recordVersion(Database& db, int version)
{
    SqlStatement statement(QStringLiteral("insert into schema_version (version, applied) values (:version, :applied)"));
    statement.bind(QStringLiteral("version"), version).bind(QStringLiteral("applied"), Clock::now());
    return db.execute(statement);
}
} // namespace

namespace Migrations {

int latestVersion() { return static_cast<int>(steps().size()); }

QList<TableDef> tables()
{
    QList<TableDef> all = schemaTables();
    for (const AddedColumns* added : {&RentBillPeriod, &AuditedRecords, &DepositsPaidLater, &ChainedLogColumns}) {
        const auto table = std::find_if(all.begin(), all.end(), [added](const TableDef& t) { return t.name == QLatin1String(added->table); });
        for (const auto& [column, type] : added->columns)
            table->columns.append({QString::fromLatin1(column), type, {}});
    }
    // The tables the steps make beside the first schema.
    all.append({QStringLiteral("log_head"),
                {{QStringLiteral("id"), ColumnType::Integer, {}}, {QStringLiteral("last_id"), ColumnType::Integer, {}},
                 {QStringLiteral("last_hash"), ColumnType::Text, {}}}});
    all.append({QStringLiteral("group_outbox"),
                {{QStringLiteral("job"), ColumnType::Text, {}}, {QStringLiteral("seq"), ColumnType::Integer, {}},
                 {QStringLiteral("kind"), ColumnType::Text, {}}, {QStringLiteral("payload"), ColumnType::Memo, {}},
                 {QStringLiteral("made"), ColumnType::Text, {}}, {QStringLiteral("sent"), ColumnType::Text, {}}}});
    return all;
}

int versionOf(Database& db)
{
    if (!db.hasTable(QStringLiteral("schema_version")))
        return 0;
    return db.scalar(QStringLiteral("select max(version) from schema_version")).toInt();
}

bool upgrade(Database& db, QString* error) { return upgradeTo(db, latestVersion(), error); }

bool upgradeTo(Database& db, int target, QString* error)
{
    if (!db.hasTable(QStringLiteral("schema_version"))) {
        // Only an empty database becomes an estate: another program's tables are left alone.
        if (db.scalar(SqlDialect::countTables(db.engine())).toInt() > 0) {
            *error = QStringLiteral("数据库文件中有其他程序的数据表，不是本系统的数据库，程序没有改动它。");
            return false;
        }
    }
    const int current = versionOf(db);
    if (current > latestVersion()) {
        *error = QStringLiteral("数据库由较新版本的程序建立（数据库版本 %1，本程序支持到 %2），请升级程序后再打开。")
                     .arg(current)
                     .arg(latestVersion());
        return false;
    }
    if (current >= target)
        return true;
    // Every step in one transaction: an upgrade that fails anywhere leaves the estate as it was.
    Transaction transaction(db);
    if (current == 0 && !db.hasTable(QStringLiteral("schema_version")) &&
        !db.execute(QStringLiteral("create table schema_version (version integer, applied text)"))) {
        *error = QStringLiteral("无法建立数据库版本表：") + db.lastError();
        return false;
    }
    for (int version = current + 1; version <= target; ++version) {
        if (!steps()[version - 1](db) || !recordVersion(db, version)) {
            *error = QStringLiteral("数据库升级到版本 %1 失败，数据库没有改动：%2").arg(version).arg(db.lastError());
            return false;
        }
    }
    if (!transaction.commit()) {
        *error = QStringLiteral("数据库升级到版本 %1 失败，数据库没有改动：%2").arg(target).arg(db.lastError());
        return false;
    }
    return true;
}

} // namespace Migrations
