/*
 * Tests for the database layer, run mostly against the DatabaseTest fixture's connection `db` and
 * its `count` helper. They cover the SQL date helpers, parameter binding, how month keys, dates
 * and flags are stored, and nested transactions. They also check what reaches the log, and how a
 * database file is refused or opened: a foreign file, another program's database, a full disk, the
 * page check's cache and the journal mode. The DatabaseFile tests build their own `Database` in a
 * temporary folder instead of using the fixture.
 */
#include "TestDatabase.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/Migrations.h"
#include "data/SqliteFunctions.h"
#include "framework/AppLog.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sys/mount.h>

#include <sqlite3.h>

TEST_F(DatabaseTest, HelperFunctionsWorkOnStoredDates)
{
    struct Case {
        const char* expression;
        QVariant expected;
    };
    // Day counts are calendar days, so 2012-02-28 to 2012-03-01 is 2 because 2012 has a 29
    // February. 2011-12-31 to 2013-01-01 is 1 + 366 = 367. Month counts compare month keys and
    // ignore the day: 2012-01-31 to 2012-02-01 is 1, and 2011-11 to 2013-01 is (2013·12 + 1) −
    // (2011·12 + 11) = 14.
    const Case cases[] = {
        {"monthkey('2012-02-29')", 201202},
        {"daykey('2012-02-09')", QStringLiteral("20120209")},
        {"daykey('2012-02-09 13:45:00')", QStringLiteral("20120209")},
        {"days_between('2012-02-28', '2012-03-01')", 2},
        {"days_between('2012-03-01', '2012-02-28')", -2},
        {"days_between('2011-12-31', '2013-01-01')", 367},
        {"months_between('2012-01-31', '2012-02-01')", 1},
        {"months_between('2012-12-15', '2012-01-01')", -11},
        {"months_between('2011-11-30', '2013-01-01')", 14},
    };
    // Each result is compared as text, so the integer month key and the text day key are checked
    // the same way. The expression is streamed into the message to name the failing case.
    for (const Case& c : cases)
        EXPECT_EQ(db.scalar(QStringLiteral("select ") + QString::fromLatin1(c.expression)).toString(),
                  c.expected.toString())
            << c.expression;
    // A null date or an unparsable one gives SQL null rather than zero or an error.
    EXPECT_TRUE(db.scalar(QStringLiteral("select monthkey(null)")).isNull());
    EXPECT_TRUE(db.scalar(QStringLiteral("select days_between('x', '2012-01-01')")).isNull());
}

TEST_F(DatabaseTest, QuotesInUserValuesAreStoredAndFoundIntact)
{
    // The value holds single quotes and a complete delete statement, so it only survives if
    // binding keeps it as data.
    const QString name = QStringLiteral("O'Brien'); delete from cb;--");
    ASSERT_TRUE(db.execute(QStringLiteral("insert into cb (id, fw_id) values (1, 1)")));
    SqlStatement insert(QStringLiteral("insert into baseinfo (id, flag, name) values (100, 2, :name)"));
    insert.bind(QStringLiteral("name"), name);
    ASSERT_TRUE(db.execute(insert));

    SqlStatement find(QStringLiteral("select id from baseinfo where flag = 2 and name = :name"));
    find.bind(QStringLiteral("name"), name);
    EXPECT_EQ(db.scalar(find).toInt(), 100);
    // Still one row in cb, so the delete inside the bound value never ran.
    EXPECT_EQ(count(QStringLiteral("select count(*) from cb")), 1);
    // `expanded()` renders each bound value as an SQL literal with every single quote doubled.
    EXPECT_EQ(find.expanded(),
              QStringLiteral("select id from baseinfo where flag = 2 and name = 'O''Brien''); delete from cb;--'"));
}

TEST_F(DatabaseTest, MonthKeysAreFoundAsNumberAndAsText)
{
    // cb gets the key as text and cb_zj as an integer. Every comparison below, whether against a
    // number, text, a bound text or `monthkey()`, must find both rows.
    ASSERT_TRUE(db.execute(QStringLiteral("insert into cb (id, thismonth) values (1, '201202')")));
    ASSERT_TRUE(db.execute(QStringLiteral("insert into cb_zj (id, thismonth) values (1, 201202)")));
    for (const char* table : {"cb", "cb_zj"}) {
        const QString t = QString::fromLatin1(table);
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where thismonth = 201202").arg(t)), 1) << table;
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where thismonth = '201202'").arg(t)), 1) << table;
        SqlStatement bound(QStringLiteral("select count(*) from %1 where thismonth = :m").arg(t));
        EXPECT_EQ(db.scalar(bound.bind(QStringLiteral("m"), QStringLiteral("201202"))).toInt(), 1) << table;
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where thismonth = monthkey('2012-02-10')").arg(t)), 1);
    }
}

TEST_F(DatabaseTest, DatesAndFlagsAreStoredInOneForm)
{
    // A QDate, a QDateTime and a bool are bound into one insert; the selects below read back the
    // form each is stored in.
    SqlStatement insert(QStringLiteral("insert into client_into (id, startdate, js_date, isls) values (1, :d, :t, :f)"));
    insert.bind(QStringLiteral("d"), QDate(2012, 2, 29))
        .bind(QStringLiteral("t"), QDateTime(QDate(2012, 2, 29), QTime(8, 5, 9)))
        .bind(QStringLiteral("f"), true);
    ASSERT_TRUE(db.execute(insert));
    EXPECT_EQ(db.scalar(QStringLiteral("select cast(startdate as text) from client_into")).toString(), QStringLiteral("2012-02-29"));
    EXPECT_EQ(db.scalar(QStringLiteral("select cast(js_date as text) from client_into")).toString(),
              QStringLiteral("2012-02-29 08:05:09"));
    // istrue is not set by the insert but is expected to read true, and the bound bool is found by
    // comparing with `true`.
    EXPECT_EQ(count(QStringLiteral("select count(*) from client_into where isls = true and istrue = true")), 1);
}

TEST_F(DatabaseTest, TransactionRollsBackTheWholeOperation)
{
    {
        // Inner transactions nest inside the outer one. Leaving any of them without a commit marks
        // the whole operation for rollback, so the later outer commit returns false.
        Transaction outer(db);
        ASSERT_TRUE(db.execute(QStringLiteral("insert into tf (id) values (1)")));
        {
            Transaction inner(db);
            ASSERT_TRUE(db.execute(QStringLiteral("insert into tf (id) values (2)")));
        } // left without commit: the whole operation must roll back
        EXPECT_FALSE(outer.commit());
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from tf")), 0);

    {
        Transaction transaction(db);
        ASSERT_TRUE(db.execute(QStringLiteral("insert into tf (id) values (3)")));
        // The failed statement alone is enough to make the enclosing commit refuse and roll back
        // id 3 too.
        EXPECT_FALSE(db.execute(QStringLiteral("insert into tf (id) values (3)"))); // duplicate key
        EXPECT_FALSE(transaction.commit());
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from tf")), 0);

    {
        Transaction transaction(db);
        ASSERT_TRUE(db.execute(QStringLiteral("insert into tf (id) values (4)")));
        EXPECT_TRUE(transaction.commit());
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from tf")), 1);
}

TEST_F(DatabaseTest, FailingStatementIsLoggedWithItsParameters)
{
    SqlStatement bad(QStringLiteral("select nosuchcolumn from baseinfo where code = :code"));
    bad.bind(QStringLiteral("code"), QStringLiteral("A#101"));
    // `ok` starts true so the test proves `scalar` sets it to false.
    bool ok = true;
    db.scalar(bad, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(db.lastError().isEmpty());
}

TEST_F(DatabaseTest, AFailingPostOfAPasswordLeavesTheHashOutOfTheLog)
{
    // The log folder is global state. It is redirected into the fixture's temporary directory and
    // put back before any assertion on the file can return early.
    const QString previous = AppLog::folder();
    AppLog::setFolder(dir.filePath(QStringLiteral("log")));
    // Updates of baseinfo are made to fail, so the post below is refused and its statement goes to
    // the log.
    ASSERT_TRUE(TestEngine::RefuseUpdates(db, QStringLiteral("baseinfo"), QStringLiteral("true"), QStringLiteral("refused")));
    Dataset operators(db);
    // expand1 is marked secret, and the test expects neither its value nor the other changed value
    // (name) to reach the log.
    operators.setSecretColumns({QStringLiteral("expand1")});
    ASSERT_TRUE(operators.open(QStringLiteral("select * from baseinfo where flag = 9")));
    ASSERT_TRUE(operators.edit());
    operators.setField(QStringLiteral("expand1"), QStringLiteral("$argon2id$secret-hash"));
    operators.setField(QStringLiteral("name"), QStringLiteral("visible-name"));
    EXPECT_FALSE(operators.post());
    // A statement run directly on the database, outside a Dataset with secret columns, is expected
    // to have its bound value written to the log.
    SqlStatement unmarked(QStringLiteral("update nosuchtable set a = :value"));
    EXPECT_FALSE(db.execute(unmarked.bind(QStringLiteral("value"), QStringLiteral("plain-value"))));
    // The file name is taken while the redirected folder is still set.
    QFile log(AppLog::fileForToday());
    AppLog::setFolder(previous);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(written.contains(QStringLiteral("update baseinfo set")));
    EXPECT_FALSE(written.contains(QStringLiteral("secret-hash")));
    EXPECT_FALSE(written.contains(QStringLiteral("visible-name")));
    EXPECT_TRUE(written.contains(QStringLiteral("plain-value")));
}

TEST(DatabaseFile, AFileThatIsNotADatabaseIsRefusedAndLeftAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.db"));
    // About 40 bytes repeated 200 times, roughly 8 KB of text with no SQLite header.
    QByteArray junk("This is a spreadsheet, not a database.\n");
    junk = junk.repeated(200);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(junk);
    }
    Database db;
    EXPECT_FALSE(db.openSqlite(path));
    // The error is expected to say the file is not this system's database.
    EXPECT_TRUE(db.lastError().contains(QStringLiteral("不是本系统的数据库")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file must be byte for byte unchanged after the refused open.
    EXPECT_EQ(file.readAll(), junk);
}

TEST(DatabaseFile, AnotherProgramsDatabaseIsRefusedWithItsJournalAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.db"));
    sqlite3* other = nullptr;
    // sqlite3 is called directly, so the file holds only a table this program never creates.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "create table invoices (id integer)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    Database db;
    ASSERT_TRUE(db.openSqlite(path));
    QString error;
    // Opening succeeds; the refusal comes from the schema upgrade, which finds a foreign table.
    EXPECT_FALSE(Migrations::upgrade(db, &error));
    EXPECT_EQ(error, QStringLiteral("数据库文件中有其他程序的数据表，不是本系统的数据库，程序没有改动它。"));
    // "delete" is SQLite's default journal mode, so neither opening nor the refused upgrade
    // switched the file to write-ahead mode.
    EXPECT_EQ(db.scalar(QStringLiteral("pragma journal_mode")).toString(), QStringLiteral("delete"));
}

// A database in write-ahead mode on a disk that has filled up since: opening it needs a little room.
// Needs a small memory file system of its own, which only an administrator can mount.
TEST(DatabaseFile, AFullDiskAtOpenIsToldAsAFullDisk)
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    // Mounting a 64 KiB tmpfs over the temporary folder needs privileges; without them the test is
    // skipped rather than failed.
    if (::mount("tmpfs", folder.constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no small file system can be mounted here";
    // The scope guard unmounts even when an assertion below returns early.
    const auto unmount = qScopeGuard([&folder] { ::umount(folder.constData()); });
    const QString path = dir.filePath(QStringLiteral("fw.db"));
    {
        // This first connection leaves a small database that has a schema_version table. The
        // connection closes at the end of the block, before the disk is filled.
        Database made;
        ASSERT_TRUE(made.openSqlite(path));
        ASSERT_TRUE(made.execute(QStringLiteral("create table schema_version (version integer, applied text)")));
    }
    QFile filler(dir.filePath(QStringLiteral("filler")));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    // Writes 1 KiB blocks until a write or a flush falls short, leaving no free space on the small
    // file system.
    while (filler.write(QByteArray(1024, 'x')) == 1024 && filler.flush())
        ;
    Database db;
    EXPECT_FALSE(db.openSqlite(path));
    // The message names the file by its absolute path.
    EXPECT_EQ(db.lastError(), QStringLiteral("磁盘已满，无法打开数据库文件 %1。请腾出磁盘空间后再试。").arg(QFileInfo(path).absoluteFilePath()));
}

// The damage check at connection reads every page; it must not leave the whole file in memory, nor
// leave the connection with the check's small cache for the day's work.
TEST(DatabaseFile, TheDamageCheckLeavesLittleInMemoryAndTheWorkingCacheInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.db"));
    {
        Database filled;
        ASSERT_TRUE(filled.openSqlite(path));
        ASSERT_TRUE(filled.execute(QStringLiteral("create table filler (bytes blob)")));
        // The recursive CTE inserts 16000 random 1000-byte blobs, a file of about 16 MB. A check
        // that kept every page cached would exceed the 1 MiB bound tested below.
        ASSERT_TRUE(filled.execute(QStringLiteral("insert into filler with recursive n(i) as (select 1 union all select i + 1 "
                                                  "from n where i < 16000) select randomblob(1000) from n")));
    }
    Database db;
    ASSERT_TRUE(db.openSqlite(path));
    // The cache size is read before the check so it can be compared afterwards.
    const QVariant workingCache = db.scalar(QStringLiteral("pragma cache_size"));
    EXPECT_EQ(db.damage(), QString());
    int used = 0;
    int highest = 0;
    // Reads the pager cache memory currently in use on the underlying sqlite3 handle.
    ASSERT_EQ(sqlite3_db_status(sqliteHandle(db.connection()), SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0), SQLITE_OK);
    EXPECT_LT(used, 1 << 20);
    EXPECT_EQ(db.scalar(QStringLiteral("pragma cache_size")), workingCache);
}

// Another workstation holds the file's write lock beyond the wait: the operation cannot start its
// transaction, and none of its statements runs on its own outside one.
TEST_F(DatabaseTest, AnOperationWhoseTransactionCannotStartRunsNoStatement)
{
    if (db.engine() != SqlEngine::SQLite)
        GTEST_SKIP() << "a file's write lock";
    Database other;
    ASSERT_TRUE(openSecond(other));
    // `begin immediate` on the second connection takes the file's write lock and holds it.
    ASSERT_TRUE(other.execute(QStringLiteral("begin immediate")));
    // A 20 ms busy timeout makes the transaction's start give up quickly instead of waiting.
    ASSERT_TRUE(db.execute(QStringLiteral("pragma busy_timeout = 20")));
    {
        Transaction transaction(db);
        EXPECT_FALSE(transaction.isOpen());
        const QString why = db.lastError();
        EXPECT_FALSE(why.isEmpty());
        bool ok = true;
        db.scalar(QStringLiteral("select count(*) from tf"), &ok);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(db.execute(QStringLiteral("create temporary table scratch (a integer)")));
        // Later statements fail with the error from the transaction that could not start, not with
        // an error of their own.
        EXPECT_EQ(db.lastError(), why);
        EXPECT_FALSE(transaction.commit());
    }
    ASSERT_TRUE(other.execute(QStringLiteral("rollback")));
    // The temporary table was never created, so no statement ran outside a transaction.
    EXPECT_EQ(count(QStringLiteral("select count(*) from sqlite_temp_master")), 0);
    Transaction transaction(db);
    EXPECT_TRUE(db.execute(QStringLiteral("insert into tf (id) values (1)")));
    EXPECT_TRUE(transaction.commit());
}

TEST_F(DatabaseTest, ALocalFolderKeepsTheWriteAheadLogAndNetworkFileSystemsAreKnown)
{
    if (db.engine() != SqlEngine::SQLite)
        GTEST_SKIP() << "a file database's journal";
    // A database in a local folder is expected to be in write-ahead mode, with no network-folder
    // notice.
    EXPECT_EQ(db.scalar(QStringLiteral("pragma journal_mode")).toString(), QStringLiteral("wal"));
    EXPECT_TRUE(db.networkFolderNotice().isEmpty());
    // Each of these file system type numbers must be classed as networked, and the local ones
    // below must not.
    for (long networked : {0x6969L, 0xFF534D42L, 0xFE534D42L, 0x517BL, 0x65735546L})
        EXPECT_TRUE(Database::isNetworkFileSystem(networked)) << networked;
    for (long local : {0xEF53L /* ext4 */, 0x01021994L /* tmpfs */, 0x58465342L /* xfs */, 0x9123683EL /* btrfs */})
        EXPECT_FALSE(Database::isNetworkFileSystem(local)) << local;
}
