/*
 * Exercises DatabaseBackup and ScheduledBackup against a real SQLite fw.db holding 300 let units
 * plus a few vacant ones. The backup tests cover copying while another connection writes, lock
 * timeouts, refusal to overwrite, and copies that fail their check. The restore tests cover
 * foreign, truncated, newer and damaged files, a second open connection, and a log that refuses
 * the restore's row. The last tests cover pruning of automatic copies. digestOf and writeFile let
 * a test prove that a file's bytes did not change. Most tests compare unit counts in the live
 * file, the backup and the safety copy to see which data ended up where.
 */
#include "HeadlessProgram.h"
#include "TestDatabase.h"
#include "TestOperators.h"
#include "data/AuditTrail.h"
#include "admin/DatabaseBackup.h"
#include "admin/EstateBuilder.h"
#include "admin/ScheduledBackup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <atomic>
#include <thread>

namespace {
// SHA-256 of a whole file, or an empty array when the file cannot be opened, so a missing file
// never matches a real 32-byte digest.
QByteArray digestOf(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha256);
}

// An ASSERT inside a void helper returns only from the helper, so the calling test goes on after a
// failed open.
void writeFile(const QString& file, const QByteArray& bytes)
{
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
}
} // namespace

// An estate of 300 let units and a few vacant ones in fw.db.
class DatabaseBackupTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Backups copy the SQLite file itself, so every test here is skipped on other engines.
        if (db.engine() != SqlEngine::SQLite)
            GTEST_SKIP() << "backups are of the SQLite file";
        EstateBuilder(db).letManyUnits(300, QDate(2024, 6, 1));
        unitCount = db.scalar(QStringLiteral("select count(*) from baseinfo where flag = 4")).toInt();
        // Checkpoints and truncates the WAL, so fw.db alone holds every page before a test copies,
        // damages or hashes it.
        ASSERT_TRUE(db.execute(QStringLiteral("pragma wal_checkpoint(truncate)")));
    }
    QString database() const { return dir.filePath(QStringLiteral("fw.db")); }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Counts let units in any database file through a connection of its own; used on the live
    // file, on backups and on safety copies.
    int units(const QString& file)
    {
        Database other;
        EXPECT_TRUE(other.openSqlite(file));
        return other.scalar(QStringLiteral("select count(*) from baseinfo where flag = 4")).toInt();
    }
    int unitCount = 0;
};

TEST_F(DatabaseBackupTest, ABackupTakenWhileAnotherConnectionWritesIsSound)
{
    // Enough pages that the copy takes several steps.
    ASSERT_TRUE(db.execute(QStringLiteral("insert into log (oprname, memo) with recursive n(i) as (select 1 union all select i + 1 "
                                          "from n where i < 20000) select 'x', printf('%.500c', 'a') from n")));
    // The writer thread opens its own connection and inserts until stop is set; written proves
    // that writes landed while the backup ran.
    std::atomic<bool> stop = false;
    std::atomic<int> written = 0;
    std::thread writer([this, &stop, &written] {
        Database other;
        if (!other.openSqlite(database()))
            return;
        while (!stop) {
            if (other.execute(QStringLiteral("insert into log (oprname, memo) values ('writer', printf('%.300c', 'b'))")))
                ++written;
        }
    });
    int reports = 0;
    // More than one progress report shows the copy went in several steps, so the writer's inserts
    // could fall between them.
    const Status taken = DatabaseBackup::backup(database(), file("a.jbk"), [&reports](int) { ++reports; });
    stop = true;
    writer.join();
    ASSERT_TRUE(taken) << taken.error().toStdString();
    EXPECT_GT(written.load(), 0) << "the writer wrote during the backup";
    EXPECT_GT(reports, 1);
    EXPECT_TRUE(DatabaseBackup::verify(file("a.jbk")));
    EXPECT_EQ(units(file("a.jbk")), unitCount);
    EXPECT_FALSE(QFile::exists(file("a.jbk-wal"))) << "a backup is one plain file";
}

// A database another connection keeps locked is waited for a bounded time, then refused with no
// copy left behind.
TEST_F(DatabaseBackupTest, ADatabaseLockedTooLongIsNotBackedUpAndLeavesNoPartialFile)
{
    // The fixture's own connection is closed, so only holder touches the file.
    db.close();
    Database holder;
    ASSERT_TRUE(holder.openSqlite(database()));
    // Exclusive locking mode plus an open write transaction keeps the file locked against the
    // backup's connection.
    ASSERT_TRUE(holder.execute(QStringLiteral("pragma locking_mode = exclusive")));
    ASSERT_TRUE(holder.execute(QStringLiteral("begin exclusive")));
    ASSERT_TRUE(holder.execute(QStringLiteral("update cs set comp = comp")));
    QElapsedTimer waited;
    waited.start();
    // No progress callback, and a 300 ms limit on waiting for the lock.
    const Status copied = DatabaseBackup::backup(database(), file("busy.jbk"), {}, std::chrono::milliseconds(300));
    EXPECT_FALSE(copied);
    EXPECT_LT(waited.elapsed(), 15000) << "the time allowed and one wait of the reading connection";
    EXPECT_FALSE(QFile::exists(file("busy.jbk")));
    // Neither the target nor its .part staging file may survive a refusal.
    EXPECT_FALSE(QFile::exists(file("busy.jbk.part")));
    (void)holder.execute(QStringLiteral("rollback"));
}

TEST_F(DatabaseBackupTest, AnExistingFileIsNeverOverwritten)
{
    // A file that is not a backup sits at the target; the refusal text must come back and the
    // file's bytes must stay the same.
    writeFile(file("old.jbk"), "keep me");
    EXPECT_EQ(DatabaseBackup::backup(database(), file("old.jbk")).message(), QStringLiteral("该文件已经存在,请手工删除该文件,再进行备份?"));
    EXPECT_EQ(digestOf(file("old.jbk")), QCryptographicHash::hash("keep me", QCryptographicHash::Sha256));
}

TEST_F(DatabaseBackupTest, FilesThatAreNoBackupOfThisProgramAreRefusedAndTheDatabaseStaysAsItWas)
{
    // A megabyte of random bytes from a fixed seed, so every run writes the same file.
    QByteArray random(1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& byte : random)
        byte = static_cast<char>(generator.bounded(256));
    writeFile(file("random.jbk"), random);
    // Beside the random file: an empty file, a SQLite file with an unrelated schema, and one with
    // its own schema_version table.
    writeFile(file("empty.jbk"), {});
    {
        Database other;
        ASSERT_TRUE(other.openSqlite(file("other.jbk")));
        ASSERT_TRUE(other.execute(QStringLiteral("create table notes (id integer primary key, text text)")));
    }
    {
        // Another program that happens to keep its own version table.
        Database versioned;
        ASSERT_TRUE(versioned.openSqlite(file("versioned.jbk")));
        ASSERT_TRUE(versioned.execute(QStringLiteral("create table schema_version (version integer, applied text)")));
        ASSERT_TRUE(versioned.execute(QStringLiteral("insert into schema_version values (3, '2024-01-01')")));
        ASSERT_TRUE(versioned.execute(QStringLiteral("create table notes (id integer primary key, text text)")));
    }
    ASSERT_TRUE(DatabaseBackup::backup(database(), file("good.jbk")));
    QFile good(file("good.jbk"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    // The first half of a valid backup: a real SQLite header with the rest cut off.
    writeFile(file("truncated.jbk"), good.read(good.size() / 2));

    const QByteArray before = digestOf(database());
    for (const char* name : {"random.jbk", "empty.jbk", "other.jbk", "versioned.jbk", "truncated.jbk", "missing.jbk"}) {
        // Each refusal must leave fw.db byte-identical and the fixture's connection open, and no
        // .restore staging file may remain.
        const Result<QString> restored = DatabaseBackup::restore(db, database(), file(name), QDateTime(QDate(2024, 6, 1), QTime(9, 0)), Manager(QStringLiteral("管理员")));
        EXPECT_FALSE(restored) << name;
        EXPECT_EQ(digestOf(database()), before) << name;
        EXPECT_TRUE(db.isOpen()) << name;
    }
    EXPECT_FALSE(QFile::exists(database() + QStringLiteral(".restore")));
}

// A workstation with the estate open would keep writing into the file the restore replaced, and
// every payment it saves would be lost.
TEST_F(DatabaseBackupTest, ARestoreWhileAnotherWorkstationHasTheEstateOpenIsRefused)
{
    ASSERT_TRUE(DatabaseBackup::backup(database(), file("good.jbk")));
    // A second connection open on the live file, as another workstation would hold it.
    Database otherWorkstation;
    ASSERT_TRUE(otherWorkstation.openSqlite(database()));
    ASSERT_EQ(otherWorkstation.scalar(QStringLiteral("select count(*) from baseinfo where flag = 4")).toInt(), unitCount);
    // Deletes about half the let units, so a restore that wrongly went through would show in the
    // counts.
    ASSERT_TRUE(db.execute(QStringLiteral("delete from baseinfo where flag = 4 and id % 2 = 0")));
    const QDateTime now(QDate(2024, 6, 1), QTime(9, 30));
    const Result<QString> restored = DatabaseBackup::restore(db, database(), file("good.jbk"), now, Manager(QStringLiteral("管理员")));
    ASSERT_FALSE(restored);
    // The refusal names the safety copy that safetyCopyName derives from the database path and the
    // time passed in.
    EXPECT_EQ(restored.error(), QStringLiteral("其他工作站正在使用数据库，数据没有恢复。请让其他工作站退出本系统后再恢复（安全副本：%1）。")
                                    .arg(DatabaseBackup::safetyCopyName(database(), now)));
    EXPECT_TRUE(db.isOpen());
    // The live data keeps its deletions, and the other connection can still write into the same
    // file.
    EXPECT_LT(db.scalar(QStringLiteral("select count(*) from baseinfo where flag = 4")).toInt(), unitCount);
    EXPECT_TRUE(otherWorkstation.execute(QStringLiteral("insert into log (oprname, memo) values ('other', 'still here')")));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from log where oprname = 'other'")).toInt(), 1);
}

TEST_F(DatabaseBackupTest, AGoodBackupReplacesTheDatabaseAndTheFormerIsKept)
{
    ASSERT_TRUE(DatabaseBackup::backup(database(), file("good.jbk")));
    ASSERT_TRUE(db.execute(QStringLiteral("delete from baseinfo where flag = 4 and id % 2 = 0")));
    const int afterDeleting = db.scalar(QStringLiteral("select count(*) from baseinfo where flag = 4")).toInt();
    const QDateTime now(QDate(2024, 6, 1), QTime(9, 30));
    const Result<QString> restored = DatabaseBackup::restore(db, database(), file("good.jbk"), now, Manager(QStringLiteral("管理员")));
    ASSERT_TRUE(restored) << restored.error().toStdString();
    // A successful restore closes the fixture's connection and returns the safety copy's path.
    EXPECT_FALSE(db.isOpen()) << "the program ends after a restore";
    EXPECT_EQ(*restored, DatabaseBackup::safetyCopyName(database(), now));
    EXPECT_EQ(units(database()), unitCount);
    // The safety copy holds the data as it was just before the restore, deletions included.
    EXPECT_EQ(units(*restored), afterDeleting);
    EXPECT_TRUE(QFile::exists(file("good.jbk")));
}

// The operation log comes back whole with the backup, with a row of the restore after it, and the
// program's own check finds the chain of the restored data intact.
TEST_F(DatabaseBackupTest, ARestoredLogKeepsItsChainAndRecordsTheRestore)
{
    // Two log rows go in before the backup and one after. The restore drops the third row and
    // writes its own row as id 3, so the chain must verify over 3 rows.
    for (const char* who : {"出纳", "经理"})
        ASSERT_TRUE(AuditTrail::append(db, QString::fromUtf8(who), {AuditTrail::Kind::Login, QStringLiteral("登录")}));
    ASSERT_TRUE(DatabaseBackup::backup(database(), file("good.jbk")));
    ASSERT_TRUE(AuditTrail::append(db, QStringLiteral("出纳"), {AuditTrail::Kind::Login, QStringLiteral("登录")}));
    ASSERT_TRUE(DatabaseBackup::restore(db, database(), file("good.jbk"), QDateTime(QDate(2024, 6, 1), QTime(9, 30)), Manager(QStringLiteral("管理员"))));
    ASSERT_TRUE(db.openSqlite(database()));
    const AuditTrail::Verdict verdict = AuditTrail::verify(db);
    EXPECT_TRUE(verdict.intact()) << verdict.problem.toStdString();
    EXPECT_EQ(verdict.checked, 3);
    EXPECT_TRUE(rowIs(QStringLiteral("select * from log where id = 3"), {{"oprname", "管理员"}, {"kind", "数据恢复"}}));
    db.close();

    // The program, run without a display and with --check-log, exits with 0 on an intact chain and
    // reports how many rows it checked.
    const HeadlessRun intact = RunWithoutDisplay({QStringLiteral("--home"), dir.path(), QStringLiteral("--check-log")});
    EXPECT_EQ(intact.exitCode, 0) << intact.errors.toStdString();
    EXPECT_TRUE(intact.output.contains(QStringLiteral("已核对 3 条记录"))) << intact.output.toStdString();

    ASSERT_TRUE(db.openSqlite(database()));
    // Changing one field of row 2 breaks the chain there: the exit code is 1 and the report names
    // record 2.
    ASSERT_TRUE(db.execute(QStringLiteral("update log set amount = 1 where id = 2")));
    db.close();
    const HeadlessRun changed = RunWithoutDisplay({QStringLiteral("--home"), dir.path(), QStringLiteral("--check-log")});
    EXPECT_EQ(changed.exitCode, 1);
    EXPECT_TRUE(changed.output.contains(QStringLiteral("第 2 号记录"))) << changed.output.toStdString();
}

// A restore whose row cannot be written into the restored data's log does not happen.
TEST_F(DatabaseBackupTest, ARestoreThatCannotBeLoggedLeavesTheDatabaseAsItWas)
{
    // Installs a trigger, named injected, that refuses inserts into log. The backup taken next
    // carries the trigger, and it is then dropped from the live file only.
    ASSERT_TRUE(TestEngine::RefuseWrites(db, QStringLiteral("insert"), QStringLiteral("log"), QStringLiteral("true"),
                                         QStringLiteral("the log is full")));
    ASSERT_TRUE(DatabaseBackup::backup(database(), file("refusing.jbk")));
    ASSERT_TRUE(db.execute(QStringLiteral("drop trigger injected")));
    ASSERT_TRUE(db.execute(QStringLiteral("delete from baseinfo where flag = 4 and id % 2 = 0")));
    const int before = db.scalar(QStringLiteral("select count(*) from baseinfo where flag = 4")).toInt();
    const Result<QString> restored =
        DatabaseBackup::restore(db, database(), file("refusing.jbk"), QDateTime(QDate(2024, 6, 1), QTime(9, 30)), Manager());
    ASSERT_FALSE(restored);
    EXPECT_TRUE(restored.error().startsWith(QStringLiteral("无法在恢复的数据中记下这次恢复"))) << restored.error().toStdString();
    EXPECT_TRUE(db.isOpen());
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from baseinfo where flag = 4")).toInt(), before);
    EXPECT_LT(before, unitCount);
    // No safety copy is left for that moment either.
    EXPECT_FALSE(QFile::exists(DatabaseBackup::safetyCopyName(database(), QDateTime(QDate(2024, 6, 1), QTime(9, 30)))));
}

TEST_F(DatabaseBackupTest, AutomaticBackupsKeepTheNewestCopiesAndOneADay)
{
    const QString ini = file("login.ini");
    // A plan read from an ini file that has none keeps 30 copies.
    ScheduledBackup::Plan plan = ScheduledBackup::read(ini);
    EXPECT_EQ(plan.keep, 30);
    plan.folder = file("copies");
    plan.daily = true;
    plan.keep = 2;
    ASSERT_TRUE(ScheduledBackup::write(ini, plan));
    plan = ScheduledBackup::read(ini);
    ASSERT_EQ(plan.keep, 2);
    // A daily backup is due on a day that has none yet.
    EXPECT_TRUE(ScheduledBackup::dailyDue(plan, QDate(2024, 6, 1)));
    // Three runs at 18:00 on three days in a row, with keep 2, leave the second and third day's
    // copies, each named fw-auto- followed by its run's date and time.
    for (int day = 1; day <= 3; ++day)
        ASSERT_TRUE(ScheduledBackup::runNow(database(), plan, QDateTime(QDate(2024, 6, day), QTime(18, 0))));
    const QStringList kept = QDir(plan.folder).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(kept, (QStringList{QStringLiteral("fw-auto-20240602-180000.jbk"), QStringLiteral("fw-auto-20240603-180000.jbk")}));
    // After the third day's run, a daily backup is not due again that day, but is due the next.
    EXPECT_FALSE(ScheduledBackup::dailyDue(plan, QDate(2024, 6, 3)));
    EXPECT_TRUE(ScheduledBackup::dailyDue(plan, QDate(2024, 6, 4)));
    EXPECT_TRUE(DatabaseBackup::verify(QDir(plan.folder).filePath(kept.last())));
}

// However many copies a plan keeps, the newest stay, at least one, and files of the office's own in
// the folder are never touched.
TEST_F(DatabaseBackupTest, AutomaticBackupsKeepAsManyOfTheNewestAsThePlanSays)
{
    struct Case {
        int keep;
        QStringList kept;
    };
    const QString first = QStringLiteral("fw-auto-20240601-180000.jbk");
    const QString second = QStringLiteral("fw-auto-20240602-180000.jbk");
    const QString third = QStringLiteral("fw-auto-20240603-180000.jbk");
    const QString mine = QStringLiteral("mine.jbk");
    // Keep 0 and keep 1 both leave only the newest copy, and keep 3 or more leaves all three;
    // mine.jbk, not named fw-auto-, is never pruned.
    const Case cases[] = {{0, {third, mine}},
                          {1, {third, mine}},
                          {2, {second, third, mine}},
                          {3, {first, second, third, mine}},
                          {4, {first, second, third, mine}}};
    for (const Case& c : cases) {
        ScheduledBackup::Plan plan;
        // A separate folder for each case, so copies from earlier cases do not count.
        plan.folder = file("copies") + QString::number(c.keep);
        plan.keep = c.keep;
        ASSERT_TRUE(QDir().mkpath(plan.folder));
        writeFile(QDir(plan.folder).filePath(mine), "the office's own");
        for (int day = 1; day <= 3; ++day)
            ASSERT_TRUE(ScheduledBackup::runNow(database(), plan, QDateTime(QDate(2024, 6, day), QTime(18, 0))));
        EXPECT_EQ(QDir(plan.folder).entryList(QDir::Files, QDir::Name), c.kept) << "keep " << c.keep;
    }
}

TEST_F(DatabaseBackupTest, ABackupFromANewerProgramIsNotRestored)
{
    ASSERT_TRUE(DatabaseBackup::backup(database(), file("newer.jbk")));
    {
        Database newer;
        ASSERT_TRUE(newer.openSqlite(file("newer.jbk")));
        SqlStatement later(QStringLiteral("insert into schema_version (version, applied) values (:version, '2030-01-01')"));
        // One above the latest migration this program knows, as a newer program would record it.
        ASSERT_TRUE(newer.execute(later.bind(QStringLiteral("version"), Migrations::latestVersion() + 1)));
        // Switching journal_mode from WAL to delete folds the WAL back into newer.jbk, so the
        // higher schema_version row is in the file itself before restore reads it.
        ASSERT_TRUE(newer.execute(QStringLiteral("pragma journal_mode = delete")));
    }
    const QByteArray before = digestOf(database());
    const Result<QString> restored = DatabaseBackup::restore(db, database(), file("newer.jbk"), QDateTime(QDate(2024, 6, 1), QTime(9, 0)), Manager(QStringLiteral("管理员")));
    ASSERT_FALSE(restored);
    EXPECT_TRUE(restored.error().contains(QStringLiteral("该文件来自更新版本的程序"))) << restored.error().toStdString();
    // Refused before anything is replaced: fw.db is byte-identical and still open.
    EXPECT_EQ(digestOf(database()), before);
    EXPECT_TRUE(db.isOpen());
    EXPECT_FALSE(QFile::exists(database() + QStringLiteral(".restore")));
}

// A page of fw.db damaged on disk is copied as it is: the copy fails its check, so the backup is
// refused and leaves no file behind, neither under its name nor half-made.
TEST_F(DatabaseBackupTest, ACopyThatFailsItsCheckIsRefusedAndRemoved)
{
    // Page size and page count are read before closing, so the middle page can be overwritten.
    const int pageSize = db.scalar(QStringLiteral("pragma page_size")).toInt();
    const int pages = db.scalar(QStringLiteral("pragma page_count")).toInt();
    db.close();
    {
        QFile damaged(database());
        ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
        // Seeks to the middle page: with 100 pages of 4096 bytes that is 50 × 4096 = 204800. The
        // qint64 cast keeps the product from overflowing int.
        ASSERT_TRUE(damaged.seek(qint64(pages / 2) * pageSize));
        damaged.write(QByteArray(pageSize, '\xff'));
    }
    const Status taken = DatabaseBackup::backup(database(), file("damaged.jbk"));
    ASSERT_FALSE(taken);
    EXPECT_TRUE(taken.error().startsWith(QStringLiteral("备份数据失败!"))) << taken.error().toStdString();
    EXPECT_FALSE(QFile::exists(file("damaged.jbk")));
    // No file whose name starts with damaged, such as a leftover .part, may remain in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("damaged*")}, QDir::Files), QStringList{});
}
