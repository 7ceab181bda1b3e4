#include "data/Database.h"

#include "data/CellTable.h"
#include "data/SqliteFunctions.h"
#include "framework/AppLog.h"

#include <QAtomicInt>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QStorageInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <sys/vfs.h>

namespace {
// SQLite's page cache of a connection, in KiB: large for the work tables and month-end runs, small
// for the damage check that reads every page once.
constexpr int WorkingCacheKiB = 65536;
constexpr int CheckCacheKiB = 2048;

QString cacheSizePragma(int kib) { return QStringLiteral("pragma cache_size = -%1").arg(kib); }

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("luminglu-%1").arg(counter.fetchAndAddRelaxed(1));
}
} // namespace

// What went wrong when a database file was opened, named for what it is.
QString describeOpenFailure(const QString& path, const QSqlError& error)
{
    const int code = error.nativeErrorCode().toInt() & 0xFF;
    const QString full = QStringLiteral("磁盘已满，无法打开数据库文件 %1。请腾出磁盘空间后再试。").arg(path);
    switch (code) {
    case SQLITE_READONLY:
        return QStringLiteral("数据库文件 %1 是只读的，无法保存数据。请检查文件和文件夹的权限。").arg(path);
    case SQLITE_FULL:
        return full;
    case SQLITE_IOERR:
        // Opening a database in write-ahead mode makes its shared-memory file; a full disk refuses it.
        if (QStorageInfo(QFileInfo(path).absolutePath()).bytesAvailable() < 64 * 1024)
            return full;
        return QStringLiteral("读写数据库文件 %1 时出错（%2），程序没有改动它。请检查磁盘后再试。").arg(path, error.text());
    case SQLITE_CORRUPT:
        return QStringLiteral("数据库文件 %1 已经损坏（%2）。请从备份恢复。").arg(path, error.text());
    case SQLITE_CANTOPEN:
        return QStringLiteral("无法打开数据库文件 %1（%2）。请检查文件夹是否存在、是否可以写入。").arg(path, error.text());
    default:
        return QStringLiteral("文件 %1 不是本系统的数据库（%2），程序没有改动它。").arg(path, error.text());
    }
}

Database::Database() : m_name(nextConnectionName()) {}

Database::~Database()
{
    close();
    QSqlDatabase::removeDatabase(m_name);
}

bool Database::openSqlite(const QString& path)
{
    close();
    m_engine = SqlEngine::SQLite;
    m_columns.clear();
    const QFileInfo file(path);
    const QString shown = file.absoluteFilePath();
    if (file.exists() && file.size() == 0) {
        // A new database is made where there is none; an emptied one is a lost estate, not a new one.
        m_lastError = QStringLiteral("数据库文件 %1 是空的（0字节），不是可以使用的数据库，程序没有改动它。"
                                     "请从备份恢复，或删除它以建立新的数据库。").arg(shown);
        return false;
    }
    if (file.exists() && !file.isWritable()) {
        m_lastError = QStringLiteral("数据库文件 %1 是只读的，无法保存数据。请检查文件的权限。").arg(shown);
        return false;
    }
    if (QSqlDatabase::contains(m_name) && connection().driverName() != QLatin1String("QSQLITE"))
        QSqlDatabase::removeDatabase(m_name);
    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                     : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        m_lastError = QStringLiteral("无法打开数据库文件 %1：%2").arg(path, db.lastError().text());
        return false;
    }
    // SQLite opens any file lazily; the first read tells whether it really is a database.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("select count(*), count(case when name = 'schema_version' then 1 end) from sqlite_master "
                                   "where type = 'table'")) ||
        !probe.next()) {
        m_lastError = describeOpenFailure(shown, probe.lastError());
        probe = QSqlQuery();
        db.close();
        return false;
    }
    // SQLite's write-ahead log needs shared memory that network file systems do not give.
    struct statfs folder {};
    const bool networked = ::statfs(QFile::encodeName(file.absolutePath()).constData(), &folder) == 0 &&
                           isNetworkFileSystem(static_cast<long>(folder.f_type));
    m_networkNotice = networked ? QStringLiteral("数据文件夹在网络共享上。多个工作站同时使用时请改用PostgreSQL数据库；"
                                                 "本机已改用更稳妥的回滚日志方式。")
                                : QString();
    // The journal mode stays with the file: another program's database is left as it was found.
    const bool newOrOurs = probe.value(0).toInt() == 0 || probe.value(1).toInt() > 0;
    if (newOrOurs)
        probe.exec(networked ? QStringLiteral("pragma journal_mode = delete") : QStringLiteral("pragma journal_mode = wal"));
    probe.exec(QStringLiteral("pragma synchronous = full"));
    // Work tables are rebuilt from many thousand rows; sorting and grouping stay in memory.
    probe.exec(QStringLiteral("pragma temp_store = memory"));
    probe.exec(cacheSizePragma(WorkingCacheKiB));
    probe.exec(QStringLiteral("pragma threads = 2"));
    if (!registerSqliteFunctions(db)) {
        m_lastError = QStringLiteral("无法在数据库连接上注册日期函数。");
        db.close();
        return false;
    }
    return true;
}

PostgresTarget PostgresTarget::parse(const QString& words)
{
    PostgresTarget target;
    char* failure = nullptr;
    PQconninfoOption* given = PQconninfoParse(words.toUtf8().constData(), &failure);
    if (!given) {
        target.error = QStringLiteral("login.ini中database的连接参数有误：%1").arg(failure ? QString::fromUtf8(failure).trimmed() : QString());
        PQfreemem(failure);
        return target;
    }
    for (const PQconninfoOption* option = given; option->keyword; ++option) {
        if (!option->val)
            continue;
        const QString key = QString::fromUtf8(option->keyword);
        const QString value = QString::fromUtf8(option->val);
        if (key == QLatin1String("host"))
            target.host = value;
        else if (key == QLatin1String("port"))
            target.port = value.toInt();
        else if (key == QLatin1String("dbname"))
            target.database = value;
        else if (key == QLatin1String("user"))
            target.user = value;
        else
            target.options.append({key, value});
    }
    PQconninfoFree(given);
    return target;
}

QString PostgresTarget::describe() const
{
    return QStringLiteral("%1@%2:%3/%4").arg(user, host).arg(port).arg(database);
}

QString PostgresTarget::connectOptions() const
{
    QList<QPair<QString, QString>> all = options;
    for (const QPair<QString, QString>& fallback : {QPair<QString, QString>{QStringLiteral("sslmode"), QStringLiteral("prefer")},
                                                   QPair<QString, QString>{QStringLiteral("connect_timeout"), QStringLiteral("10")}}) {
        const bool given = std::any_of(all.cbegin(), all.cend(), [&fallback](const auto& option) { return option.first == fallback.first; });
        if (!given)
            all.append(fallback);
    }
    QStringList words;
    for (const auto& [key, value] : all) {
        QString quoted = value;
        quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
        words << QStringLiteral("%1='%2'").arg(key, quoted);
    }
    // Qt joins the options with ";" and turns each ";" into a space before handing them to libpq.
    return words.join(QLatin1Char(';'));
}

bool Database::openPostgres(const PostgresTarget& target)
{
    close();
    m_engine = SqlEngine::PostgreSQL;
    m_columns.clear();
    m_networkNotice.clear();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    db.setHostName(target.host);
    db.setPort(target.port);
    db.setDatabaseName(target.database);
    db.setUserName(target.user);
    if (!target.error.isEmpty()) {
        m_lastError = target.error;
        return false;
    }
    db.setConnectOptions(target.connectOptions());
    if (!db.open()) {
        m_lastError = QStringLiteral("连接不上PostgreSQL数据库 %1：%2").arg(target.describe(), db.lastError().text());
        return false;
    }
    QSqlQuery session(db);
    session.exec(QStringLiteral("set client_min_messages = warning"));
    m_serverConnected = true;
    return true;
}

void Database::close()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.isOpen())
        db.close();
    m_depth = 0;
    m_rollbackOnly = false;
    m_beginFailed = false;
    m_serverConnected = false;
    m_connectionLost = false;
}

bool Database::isNetworkFileSystem(long type)
{
    switch (static_cast<unsigned long>(type) & 0xFFFFFFFFUL) {
    case 0x6969:     // NFS
    case 0x517B:     // SMB
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case 0x65735546: // FUSE (sshfs and the like)
    case 0x01021997: // 9P
    case 0x73757245: // Coda
    case 0x5346414F: // AFS
    case 0x0BD00BD0: // Lustre
    case 0x47504653: // GPFS
        return true;
    default:
        return false;
    }
}

bool Database::isOpen() const { return QSqlDatabase::contains(m_name) && connection().isOpen(); }

QSqlDatabase Database::connection() const { return QSqlDatabase::database(m_name, false); }

QVariant Database::storable(const QVariant& value) const
{
    if (value.isNull())
        return value;
    // A time of day goes as the office's wall-clock time on both engines (Qt's PostgreSQL driver
    // would send it in UTC into a column without time zone).
    if (m_engine != SqlEngine::SQLite)
        return value.typeId() == QMetaType::QDateTime ? QVariant(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
                                                      : value;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

namespace {
const QString ServerLost = QStringLiteral("与数据库服务器的连接中断了（服务器重启或网络断开），本次操作没有完成，请再试一次。");
// A commit whose answer never came: the server may or may not have made it stick.
const QString LostAtCommit = QStringLiteral("提交时与数据库服务器的连接中断了，无法确定这次操作是否已经保存，请重新打开查看后再决定。");
} // namespace

bool Database::serverLost() const
{
    if (m_engine != SqlEngine::PostgreSQL || !m_serverConnected)
        return false;
    if (m_connectionLost)
        return true;
    const QSqlDatabase db = connection();
    if (!db.isOpen())
        return true; // the driver closed it on the server's word
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return false;
    PGconn* server = *static_cast<PGconn* const*>(handle.constData());
    return !server || PQstatus(server) == CONNECTION_BAD;
}

bool Database::reconnect()
{
    QSqlDatabase db = connection();
    db.close();
    if (!db.open()) {
        m_lastError = QStringLiteral("连接不上数据库服务器，请检查服务器和网络后再试：") + db.lastError().text();
        AppLog::AppendLog(m_lastError);
        return false;
    }
    QSqlQuery session(db);
    session.exec(QStringLiteral("set client_min_messages = warning"));
    m_connectionLost = false;
    AppLog::AppendLog(QStringLiteral("reconnected to the database server"));
    return true;
}

bool Database::run(QSqlQuery& query, const SqlStatement& statement)
{
    if (transactionFailed()) {
        m_lastError = m_beginError;
        return false;
    }
    if (m_depth == 0 && serverLost() && !reconnect())
        return false;
    if (exec(query, statement))
        return true;
    const bool reading = statement.text().trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive);
    if (m_depth == 0 && reading && serverLost() && reconnect() && exec(query, statement))
        return true;
    return false;
}

bool Database::exec(QSqlQuery& query, const SqlStatement& statement)
{
    query = QSqlQuery(connection());
    query.setForwardOnly(true);
    // PostgreSQL prepares only queries and changes of rows; a statement without parameters (schema
    // changes among them) goes as it is.
    const bool direct = m_engine == SqlEngine::PostgreSQL && statement.params().isEmpty();
    const QString text = SqlDialect::adapted(m_engine, statement.text());
    const bool ok = direct ? query.exec(text) : query.prepare(text) && [&] {
        for (auto it = statement.params().cbegin(); it != statement.params().cend(); ++it)
            query.bindValue(QLatin1Char(':') + it.key(), storable(it.value()));
        return query.exec();
    }();
    if (ok) {
        m_lastError.clear();
        return true;
    }
    noteConnectionLoss(query.lastError());
    reportFailure(statement, query.lastError().text());
    return false;
}

void Database::noteConnectionLoss(const QSqlError& error)
{
    // The server's word that it ends the session (57P01 shut down by an administrator or a restart,
    // 57P02 after a crash, 57P03 not yet taking connections) or a connection failure (class 08);
    // libpq may still call the connection good until it is next used.
    const QString code = error.nativeErrorCode();
    if (m_engine == SqlEngine::PostgreSQL &&
        (code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("57P0"))))
        m_connectionLost = true;
}

namespace {
struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
} // namespace

sqlite3_stmt* Database::prepareOnSqlite(const SqlStatement& statement)
{
    if (transactionFailed()) {
        m_lastError = m_beginError;
        return nullptr;
    }
    sqlite3* sqlite = m_engine == SqlEngine::SQLite ? sqliteHandle(connection()) : nullptr;
    if (!sqlite) {
        reportFailure(statement, QStringLiteral("typed rows are read from SQLite only"));
        return nullptr;
    }
    const QByteArray text = statement.text().toUtf8();
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(sqlite, text.constData(), static_cast<int>(text.size()), &raw, nullptr) != SQLITE_OK) {
        reportFailure(statement, QString::fromUtf8(sqlite3_errmsg(sqlite)));
        sqlite3_finalize(raw);
        return nullptr;
    }
    std::unique_ptr<sqlite3_stmt, Finalizer> prepared(raw);
    for (int i = 1; i <= sqlite3_bind_parameter_count(raw); ++i) {
        const char* name = sqlite3_bind_parameter_name(raw, i);
        const QString key = name ? QString::fromUtf8(name + 1) : QString();
        if (!name || !statement.params().contains(key)) {
            reportFailure(statement, QStringLiteral("parameter %1 has no value").arg(name ? QString::fromUtf8(name) : QString::number(i)));
            return nullptr;
        }
        if (bindSqliteValue(raw, i, storable(statement.params().value(key))) != SQLITE_OK) {
            reportFailure(statement, QString::fromUtf8(sqlite3_errmsg(sqlite)));
            return nullptr;
        }
    }
    m_lastError.clear();
    return prepared.release();
}

namespace {
// How a column of a PostgreSQL result is kept, by its type's oid.
CellTable::TextKind kindOfServerType(Oid type)
{
    switch (type) {
    case 16: // boolean
        return CellTable::TextKind::Boolean;
    case 21: // smallint
    case 23: // integer
        return CellTable::TextKind::Integer;
    case 20: // bigint
        return CellTable::TextKind::BigInteger;
    case 700: // real
    case 701: // double precision
    case 1700: // numeric
        return CellTable::TextKind::Real;
    case 1082: // date
        return CellTable::TextKind::Date;
    case 1114: // timestamp without time zone
        return CellTable::TextKind::DateTime;
    default:
        return CellTable::TextKind::Text;
    }
}

// The libpq result that holds the query's current row, or null when the driver keeps none.
const PGresult* currentServerResult(const QSqlQuery& query)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (qstrcmp(handle.typeName(), "PGresult*") != 0 && qstrcmp(handle.typeName(), "pg_result*") != 0)
        return nullptr;
    return *static_cast<PGresult* const*>(handle.constData());
}

// A value as the server would have written it, for a driver that keeps no libpq result; the text
// lives in kept.
CellTable::TextCell textCellOf(const QVariant& value, QByteArray& kept)
{
    using Kind = CellTable::TextKind;
    Kind kind = Kind::Text;
    switch (value.typeId()) {
    case QMetaType::Bool:
        kind = Kind::Boolean;
        kept = value.toBool() ? "t" : "f";
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
        kind = value.typeId() == QMetaType::Int ? Kind::Integer : Kind::BigInteger;
        kept = QByteArray::number(value.toLongLong());
        break;
    case QMetaType::Double:
        kind = Kind::Real;
        kept = QByteArray::number(value.toDouble(), 'g', 17);
        break;
    case QMetaType::QDate:
        kind = Kind::Date;
        kept = value.toDate().toString(Qt::ISODate).toLatin1();
        break;
    case QMetaType::QDateTime:
        kind = Kind::DateTime;
        kept = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toLatin1();
        break;
    default:
        kept = value.toString().toUtf8();
    }
    return {kind, value.isNull() ? nullptr : kept.constData(), static_cast<int>(kept.size())};
}
} // namespace

// Qt's driver reads a forward-only result a row at a time, each row a libpq result of its own; the
// cells are taken from it as the server wrote them, without a QVariant each.
bool Database::fetchFromServer(const SqlStatement& statement, CellTable& cells, QStringList* columns)
{
    QSqlQuery query;
    if (!run(query, statement))
        return false;
    const QSqlRecord record = query.record();
    const int width = record.count();
    columns->clear();
    for (int i = 0; i < width; ++i)
        *columns << record.fieldName(i).toLower();
    cells.reset(width);
    std::vector<CellTable::TextCell> row(static_cast<std::size_t>(width));
    QByteArray converted; // the texts of a row the driver keeps no libpq result for
    while (query.next()) {
        const PGresult* result = currentServerResult(query);
        const int at = result && PQntuples(result) > query.at() ? query.at() : 0;
        if (result && PQntuples(result) > at && PQnfields(result) == width) {
            for (int i = 0; i < width; ++i) {
                CellTable::TextCell& cell = row[static_cast<std::size_t>(i)];
                cell.kind = kindOfServerType(PQftype(result, i));
                cell.text = PQgetisnull(result, at, i) ? nullptr : PQgetvalue(result, at, i);
                cell.size = PQgetlength(result, at, i);
            }
            cells.appendRow(row);
            continue;
        }
        std::vector<QByteArray> texts(static_cast<std::size_t>(width));
        for (int i = 0; i < width; ++i)
            row[static_cast<std::size_t>(i)] = textCellOf(query.value(i), texts[static_cast<std::size_t>(i)]);
        cells.appendRow(row);
    }
    if (query.lastError().isValid()) {
        reportFailure(statement, query.lastError().text());
        return false;
    }
    m_lastError.clear();
    return true;
}

bool Database::fetch(const SqlStatement& statement, CellTable& cells, QStringList* columns)
{
    if (m_engine != SqlEngine::SQLite)
        return fetchFromServer(statement, cells, columns);
    const std::unique_ptr<sqlite3_stmt, Finalizer> prepared(prepareOnSqlite(statement));
    sqlite3_stmt* raw = prepared.get();
    if (!raw)
        return false;
    const int width = sqlite3_column_count(raw);
    columns->clear();
    for (int i = 0; i < width; ++i)
        *columns << QString::fromUtf8(sqlite3_column_name(raw, i)).toLower();
    cells.reset(width);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(raw)) == SQLITE_ROW)
        cells.appendRow(raw);
    if (step != SQLITE_DONE) {
        reportFailure(statement, QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(raw))));
        return false;
    }
    m_lastError.clear();
    return true;
}

void Database::reportFailure(const SqlStatement& statement, const QString& error)
{
    m_lastError = serverLost() ? ServerLost : error;
    AppLog::AppendLog(statement.expanded() + QStringLiteral("  -- ") + error);
    if (m_depth > 0)
        m_rollbackOnly = true;
}

bool Database::execute(const SqlStatement& statement)
{
    QSqlQuery query;
    return run(query, statement);
}

int Database::changedRows(const SqlStatement& statement)
{
    QSqlQuery query;
    if (!run(query, statement))
        return -1;
    return query.numRowsAffected();
}

QVariant Database::scalar(const SqlStatement& statement, bool* ok)
{
    QSqlQuery query;
    const bool ran = run(query, statement);
    if (ok)
        *ok = ran;
    if (!ran || !query.next())
        return {};
    return query.value(0);
}

QString Database::damage()
{
    if (m_engine != SqlEngine::SQLite)
        return {};
    QSqlQuery check(connection());
    // The check reads every page once: through a small cache, given back afterwards, so that it does
    // not leave the whole file in memory.
    check.exec(cacheSizePragma(CheckCacheKiB));
    const bool ran = check.exec(QStringLiteral("pragma quick_check(5)"));
    QStringList found;
    while (ran && check.next())
        found << check.value(0).toString();
    const QString failure = ran ? QString() : check.lastError().text();
    check.exec(QStringLiteral("pragma shrink_memory"));
    check.exec(cacheSizePragma(WorkingCacheKiB));
    if (!ran)
        return failure;
    return found == QStringList{QStringLiteral("ok")} ? QString() : found.join(QLatin1Char('\n'));
}

QStringList Database::columnsOf(const QString& table)
{
    const QString key = table.toLower();
    auto found = m_columns.constFind(key);
    if (found != m_columns.constEnd())
        return *found;
    QStringList names;
    const QSqlRecord record = connection().record(key);
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i).toLower();
    if (!names.isEmpty())
        m_columns.insert(key, names);
    return names;
}

bool Database::hasTable(const QString& table) { return !columnsOf(table).isEmpty(); }

bool Database::begin()
{
    if (m_depth++ > 0)
        return !m_beginFailed;
    m_rollbackOnly = false;
    m_beginFailed = false;
    // Nothing is done before the transaction starts: one that finds the server connection lost
    // starts on a new connection.
    const bool started = (!serverLost() || reconnect()) && (startTransaction() || (serverLost() && reconnect() && startTransaction()));
    if (started)
        return true;
    m_beginFailed = true;
    m_beginError = serverLost() ? ServerLost : m_lastError;
    m_lastError = m_beginError;
    return false;
}

// On SQLite a writing operation takes the write lock before its first read (BEGIN IMMEDIATE): a
// check made inside the transaction then still holds when it writes, and a second workstation's
// save waits for the busy timeout instead of failing at once on its first write.
bool Database::startTransaction()
{
    if (m_engine != SqlEngine::SQLite) {
        if (connection().transaction())
            return true;
        noteConnectionLoss(connection().lastError());
        m_lastError = connection().lastError().text();
        return false;
    }
    m_lastError = runSqliteCommand(connection(), "begin immediate");
    if (m_lastError.isEmpty())
        return true;
    AppLog::AppendLog(QStringLiteral("begin immediate  -- ") + m_lastError);
    return false;
}

bool Database::endTransaction(bool commit)
{
    if (m_engine != SqlEngine::SQLite) {
        QSqlDatabase db = connection();
        if (commit ? db.commit() : db.rollback())
            return true;
        noteConnectionLoss(db.lastError());
        m_lastError = !serverLost() ? db.lastError().text() : commit ? LostAtCommit : ServerLost;
        AppLog::AppendLog((commit ? QStringLiteral("commit  -- ") : QStringLiteral("rollback  -- ")) + db.lastError().text());
        return false;
    }
    const QString error = runSqliteCommand(connection(), commit ? "commit" : "rollback");
    if (error.isEmpty())
        return true;
    m_lastError = error;
    return false;
}

bool Database::finish(bool commit)
{
    if (m_depth == 0)
        return false;
    if (m_beginFailed) {
        if (--m_depth == 0)
            m_beginFailed = false;
        m_lastError = m_beginError;
        return false;
    }
    if (!commit)
        m_rollbackOnly = true;
    if (--m_depth > 0)
        return !m_rollbackOnly;
    const bool keep = !m_rollbackOnly;
    m_rollbackOnly = false;
    if (keep && endTransaction(true))
        return true;
    const QString reason = m_lastError;
    endTransaction(false);
    m_lastError = reason;
    m_columns.clear();
    return false;
}

Transaction::Transaction(Database& db) : m_db(db), m_open(db.begin()) {}

Transaction::~Transaction()
{
    if (m_pending)
        m_db.finish(false);
}

bool Transaction::commit()
{
    if (!m_pending)
        return false;
    m_pending = false;
    return m_db.finish(true);
}
