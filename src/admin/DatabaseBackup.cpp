/*
 * Backs up, verifies and restores the SQLite database file, calling the sqlite3 API directly.
 * backup() copies pages through SQLite's online backup into a ".part" file beside the target,
 * switches that file out of write-ahead logging, verifies it and only then renames it to the
 * target. restore() works on a staged copy of the chosen file: verify() plus a schema comparison,
 * a log row written into it, an fsync, a safety backup of the current file, and a check that no
 * other connection holds the file, before one rename replaces it. Failed steps remove the staged
 * or partial file with its journals, and a refusal that comes after the safety copy exists names
 * that copy in its message.
 */
#include "admin/DatabaseBackup.h"

#include "data/AuditTrail.h"
#include "data/Database.h"
#include "data/Migrations.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace DatabaseBackup {
namespace {
// An sqlite3 connection of its own, closed when it leaves scope.
class Connection {
public:
    // Opens with the given flags and a 5-second busy timeout. sqlite3_open_v2 can return a handle
    // even when it fails, so isOpen() goes by the status rather than the handle, and the
    // destructor closes whatever handle there is.
    Connection(const QString& file, int flags)
    {
        m_status = sqlite3_open_v2(QFile::encodeName(file).constData(), &m_handle, flags, nullptr);
        if (m_handle)
            sqlite3_busy_timeout(m_handle, 5000);
    }
    ~Connection() { sqlite3_close_v2(m_handle); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isOpen() const { return m_status == SQLITE_OK; }
    sqlite3* handle() const { return m_handle; }
    // sqlite3_open_v2 leaves the handle null only when it cannot allocate one, hence the fixed
    // text.
    QString error() const { return m_handle ? QString::fromUtf8(sqlite3_errmsg(m_handle)) : QStringLiteral("out of memory"); }

    // The first column of the first row, or an error.
    Result<QString> text(const char* sql) const
    {
        // Only one step runs. A statement with no rows, or a NULL in the first column, gives an
        // empty string and success. Only a step result other than a row or done is an error, and
        // its message is read before the statement is finalized.
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_handle, sql, -1, &statement, nullptr) != SQLITE_OK)
            return Result<QString>::failure(error());
        const int step = sqlite3_step(statement);
        QString value;
        if (step == SQLITE_ROW && sqlite3_column_text(statement, 0))
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        const QString failure = step == SQLITE_ROW || step == SQLITE_DONE ? QString() : error();
        sqlite3_finalize(statement);
        if (!failure.isEmpty())
            return Result<QString>::failure(failure);
        return value;
    }

private:
    sqlite3* m_handle = nullptr;
    // Stays SQLITE_ERROR until an open succeeds, so a connection that never opened is never taken
    // as open.
    int m_status = SQLITE_ERROR;
};

// A file counts as SQLite only when it is at least 512 bytes, the smallest page size, and its
// first 16 bytes are the format string plus its terminating zero byte, which the 16-byte
// QByteArray includes.
bool hasSqliteHeader(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || in.size() < 512)
        return false;
    return in.read(16) == QByteArray("SQLite format 3", 16);
}

// Copies every page of `from` into `to` in steps, telling the share done. A database that stays
// locked by another connection for `busyLimit` on end is given up.
Status copyPages(Connection& from, Connection& to, const Progress& progress, std::chrono::milliseconds busyLimit)
{
    // Times only an unbroken run of busy or locked steps. It starts at the first such step and is
    // invalidated by any successful one, so scattered locks never add up to the limit.
    QElapsedTimer busy;
    sqlite3_backup* copy = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
    if (!copy)
        return Status::failure(to.error());
    int step = SQLITE_OK;
    int restarts = 0;
    // -1 before the first step. A remaining count that grows from one step to the next means the
    // source was written to and the copy started over.
    int lastRemaining = -1;
    while (true) {
        // Writes by other connections restart the copy; after a few restarts the rest goes in one step.
        step = sqlite3_backup_step(copy, restarts < 5 ? 2048 : -1);
        if (step == SQLITE_DONE)
            break;
        if (step == SQLITE_BUSY || step == SQLITE_LOCKED) {
            if (!busy.isValid())
                busy.start();
            // With the default limit of 30 seconds and 20 ms sleeps, this allows roughly 1500
            // retries before the loop gives up with the busy step still set.
            if (busy.elapsed() >= busyLimit.count())
                break;
            QThread::msleep(20);
            continue;
        }
        busy.invalidate();
        if (step != SQLITE_OK)
            break;
        const int remaining = sqlite3_backup_remaining(copy);
        const int total = sqlite3_backup_pagecount(copy);
        if (lastRemaining >= 0 && remaining > lastRemaining)
            ++restarts;
        lastRemaining = remaining;
        // The share done is worked out from the pages left: with 10000 pages of which 2000 remain,
        // 100 - 2000*100/10000 = 80 percent.
        if (progress && total > 0)
            progress(100 - remaining * 100 / total);
    }
    // Runs on every path so the backup handle is always released; the outcome is judged from the
    // last step instead.
    sqlite3_backup_finish(copy);
    // The limit is shown in seconds, so the default reads 30.
    if (step == SQLITE_BUSY || step == SQLITE_LOCKED)
        return Status::failure(QStringLiteral("数据库一直被其他工作站占用，%1秒内无法读取，请稍后再备份。").arg(busyLimit.count() / 1000.0));
    if (step != SQLITE_DONE)
        return Status::failure(QString::fromUtf8(sqlite3_errstr(step)));
    if (progress)
        progress(100);
    return Status::success();
}

// Removes the three journal files first, then the file itself. Returns true when the file is gone
// afterwards, including when it never existed.
bool removeWithJournals(const QString& file)
{
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(file + suffix);
    return !QFile::exists(file) || QFile::remove(file);
}
} // namespace

Status backup(const QString& databaseFile, const QString& target, const Progress& progress, std::chrono::milliseconds busyLimit)
{
    const QString failed = QStringLiteral("备份数据失败!");
    // An existing target is refused rather than overwritten, so a named backup is never replaced.
    if (QFileInfo::exists(target))
        return Status::failure(QStringLiteral("该文件已经存在,请手工删除该文件,再进行备份?"));
    // The copy is built under target + ".part" and renamed only once verified, so the target name
    // never points at a half-written file. Leftovers of an earlier attempt are removed first.
    const QString part = target + QStringLiteral(".part");
    removeWithJournals(part);
    {
        Connection source(databaseFile, SQLITE_OPEN_READONLY);
        if (!source.isOpen())
            return Status::failure(failed + source.error());
        Connection copy(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (!copy.isOpen()) {
            removeWithJournals(part);
            return Status::failure(failed + copy.error());
        }
        Status copied = copyPages(source, copy, progress, busyLimit);
        // A backup is one plain file: no write-ahead log beside it.
        if (copied && !copy.text("pragma journal_mode = delete"))
            copied = Status::failure(copy.error());
        if (!copied) {
            removeWithJournals(part);
            return Status::failure(failed + copied.error());
        }
    }
    // verify() reads the closed part file afresh, so a copy that fails the integrity check or
    // carries no readable schema version never takes the target's name.
    if (Status sound = verify(part); !sound) {
        removeWithJournals(part);
        return Status::failure(failed + sound.error());
    }
    if (!QFile::rename(part, target)) {
        removeWithJournals(part);
        return Status::failure(failed + QStringLiteral("无法写入 %1").arg(target));
    }
    return Status::success();
}

// The checks run from cheapest to dearest: header bytes, opening, the full integrity check, then
// the schema version, which must lie between 1 and Migrations::latestVersion(). integrity_check
// returns several rows when it finds damage. Only the first row is read, and anything other than
// "ok" is shown as the reason.
Status verify(const QString& file)
{
    if (!hasSqliteHeader(file))
        return Status::failure(QStringLiteral("该文件不是数据库文件。"));
    Connection db(file, SQLITE_OPEN_READONLY);
    if (!db.isOpen())
        return Status::failure(QStringLiteral("该文件无法打开：") + db.error());
    const Result<QString> check = db.text("pragma integrity_check");
    if (!check || *check != QLatin1String("ok"))
        return Status::failure(QStringLiteral("该文件已损坏：") + (check ? *check : check.error()));
    // A missing schema_version table makes the query fail. A table with no rows gives NULL, which
    // reads as an empty string whose toInt() is 0. Both cases end as not this program's database.
    const Result<QString> version = db.text("select max(version) from schema_version");
    if (!version || version->toInt() < 1)
        return Status::failure(QStringLiteral("该文件不是本系统的数据库。"));
    if (version->toInt() > Migrations::latestVersion())
        return Status::failure(QStringLiteral("该文件来自更新版本的程序，本程序无法读取。"));
    return Status::success();
}

namespace {
// Whether a file that passed verify() holds this program's tables with their columns, as the
// program would have them once it upgraded the file: the staged copy is upgraded and compared with
// a new estate's schema. A file that only has a version table is another program's.
Status hasThisProgramsSchema(const QString& staged)
{
    const QString notOurs = QStringLiteral("该文件不是本系统的数据库：");
    // file opens the staged copy and upgrades it in place. fresh is an in-memory database upgraded
    // from nothing and serves as the reference for which tables and columns the current schema
    // has.
    Database file, fresh;
    QString error;
    if (!file.openSqlite(staged) || !Migrations::upgrade(file, &error))
        return Status::failure(notOurs + (error.isEmpty() ? file.lastError() : error));
    if (!fresh.openSqlite(QStringLiteral(":memory:")) || !Migrations::upgrade(fresh, &error))
        return Status::failure(QStringLiteral("无法建立比较用的数据库：") + error);
    // Only what fresh has is required, so extra tables or columns in the file pass. A table for
    // which columnsOf() returns nothing is taken as missing.
    for (const QString& table : fresh.connection().tables()) {
        const QStringList held = file.columnsOf(table);
        if (held.isEmpty())
            return Status::failure(notOurs + QStringLiteral("缺少数据表 %1").arg(table));
        for (const QString& column : fresh.columnsOf(table)) {
            if (!held.contains(column))
                return Status::failure(notOurs + QStringLiteral("数据表 %1 缺少字段 %2").arg(table, column));
        }
    }
    return Status::success();
}

// The restored data's log says who put it back, from which file, and where the replaced data went.
Status recordRestore(const QString& staged, const QString& operatorName, const QString& chosen, const QString& safety)
{
    // The row goes into the staged copy before it replaces the database, so the restored data's
    // own log carries it. The database is closed so the write is in the file before synced() runs.
    Database file;
    AuditTrail::Entry entry{AuditTrail::Kind::Restore,
                            QStringLiteral("用备份 %1 恢复数据，替换前的数据保存在安全副本 %2").arg(chosen, safety)};
    if (!file.openSqlite(staged) || !AuditTrail::append(file, operatorName, entry))
        return Status::failure(QStringLiteral("无法在恢复的数据中记下这次恢复，数据没有恢复：") + file.lastError());
    file.close();
    return Status::success();
}

// Writes a file's data and the folder's entry for it to the disk.
bool synced(const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (descriptor < 0)
        return false;
    const bool done = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return done;
}

// Whether another connection has the database open: leaving the write-ahead log needs the file to
// itself. The file is left in its former journal mode when it is shared.
bool sharedWithOthers(const QString& databaseFile)
{
    // Opens read-write with no busy wait. A file that cannot be opened or read, or that is not in
    // write-ahead logging, counts as not shared. Otherwise a switch to delete mode is tried: a
    // switch that fails, or that leaves the mode as wal, counts as shared. When the file is not
    // shared it is left in delete mode.
    Connection probe(databaseFile, SQLITE_OPEN_READWRITE);
    if (!probe.isOpen())
        return false;
    sqlite3_busy_timeout(probe.handle(), 0);
    const Result<QString> mode = probe.text("pragma journal_mode");
    if (!mode || *mode != QLatin1String("wal"))
        return false;
    const Result<QString> left = probe.text("pragma journal_mode = delete");
    return !left || *left == QLatin1String("wal");
}
} // namespace

// Named from the current time to the second, in the database's folder. Two restores in the same
// second get one name, and backup() then refuses the second because the file exists.
QString safetyCopyName(const QString& databaseFile, const QDateTime& now)
{
    const QFileInfo info(databaseFile);
    return info.dir().filePath(QStringLiteral("fw-before-restore-%1.db").arg(now.toString(QStringLiteral("yyyyMMdd-HHmmss"))));
}

Result<QString> restore(Database& db, const QString& databaseFile, const QString& chosen, const QDateTime& now, const Operator& who)
{
    // The permission check comes before any file is touched.
    if (Status allowed = who.require(Permission::Console, QStringLiteral("不能恢复数据。")); !allowed)
        return Result<QString>::failure(allowed.error());
    // The chosen file is never opened for writing. All checks, the upgrade and the log row work on
    // this copy beside the database, in the same folder, so the final rename stays within one file
    // system.
    const QString staged = databaseFile + QStringLiteral(".restore");
    removeWithJournals(staged);
    if (!QFile::copy(chosen, staged)) {
        removeWithJournals(staged);
        return Result<QString>::failure(QStringLiteral("无法读取所选文件，数据没有恢复。"));
    }
    // The schema check reassigns sound, so the message carries whichever check failed.
    if (Status sound = verify(staged); !sound || !(sound = hasThisProgramsSchema(staged))) {
        removeWithJournals(staged);
        return Result<QString>::failure(QStringLiteral("所选文件不是本系统的数据备份，数据没有恢复：") + sound.error());
    }
    const QString safety = safetyCopyName(databaseFile, now);
    if (Status recorded = recordRestore(staged, who.name(), chosen, safety); !recorded) {
        removeWithJournals(staged);
        return Result<QString>::failure(recorded.error());
    }
    // The staged data must be on disk before it replaces the only working copy.
    if (!synced(staged)) {
        removeWithJournals(staged);
        return Result<QString>::failure(QStringLiteral("无法把所选文件写入磁盘，数据没有恢复。"));
    }
    // The safety copy is taken from the live file with the online backup while db is still open,
    // using the default 30-second busy limit.
    if (Status kept = backup(databaseFile, safety); !kept) {
        removeWithJournals(staged);
        return Result<QString>::failure(QStringLiteral("无法保留当前数据的安全副本，数据没有恢复：") + kept.error());
    }
    // From here on the connection is closed. Each refusal below reopens it, and on success it is
    // left closed for the caller.
    db.close();
    // A workstation that has the estate open would go on writing into the replaced file.
    if (sharedWithOthers(databaseFile)) {
        removeWithJournals(staged);
        db.openSqlite(databaseFile);
        return Result<QString>::failure(QStringLiteral("其他工作站正在使用数据库，数据没有恢复。请让其他工作站退出本系统后再恢复（安全副本：%1）。").arg(safety));
    }
    // The old database's log must not be applied to the restored file.
    QFile::remove(databaseFile + QStringLiteral("-wal"));
    QFile::remove(databaseFile + QStringLiteral("-shm"));
    // On POSIX, std::rename replaces the existing database in one step, so there is no moment
    // without a file under the name.
    if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(databaseFile).constData()) != 0) {
        removeWithJournals(staged);
        db.openSqlite(databaseFile);
        return Result<QString>::failure(QStringLiteral("无法替换数据库文件，数据没有恢复（安全副本：%1）。").arg(safety));
    }
    // Syncs the folder so that the new directory entry is on disk.
    synced(QFileInfo(databaseFile).absolutePath());
    return safety;
}

// mkpath also succeeds when the folder already exists. Version 3, for example, gives
// fw-v3-before-upgrade- followed by the time to the second. The backup uses the default busy limit
// and reports no progress.
Result<QString> beforeUpgrade(const QString& databaseFile, const QString& folder, int from, const QDateTime& now)
{
    if (!QDir().mkpath(folder))
        return Result<QString>::failure(QStringLiteral("无法建立备份目录 %1").arg(folder));
    const QString target = QDir(folder).filePath(QStringLiteral("fw-v%1-before-upgrade-%2.db").arg(from).arg(now.toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    const Status made = backup(databaseFile, target);
    if (!made)
        return Result<QString>::failure(made.error());
    return target;
}

} // namespace DatabaseBackup
