/*
 * Tests that opening a data folder whose fw.db is at an older schema first copies the file into
 * backup/ and then migrates it. It also tests that a failed migration leaves the file byte for
 * byte as it was and names the backup in the error. makeEstateAt builds that file with Migrations
 * up to a given version and adds one tenant. A TDM with guardUpgrades then connects to the folder,
 * and connecting is what starts the upgrade. Previous is the version just below the latest.
 */
#include "RecordingMessages.h"
#include "TestEngine.h"

#include "admin/DatabaseBackup.h"
#include "data/Database.h"
#include "data/Migrations.h"
#include "runtime/DataFolder.h"
#include "runtime/TDM.h"
#include "shell/ui/Housekeeping.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A data folder whose estate an earlier program left at an older schema, with a tenant.
class UpgradeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        // prepare returns an empty path and fills error when the folder cannot be made ready.
        folder = DataFolder::prepare(dir.path(), &error);
        ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
    }
    void makeEstateAt(int version)
    {
        // Each test builds exactly one estate, in a folder with no fw.db yet.
        ASSERT_FALSE(QFile::exists(file()));
        Database earlier;
        QString error;
        ASSERT_TRUE(earlier.openSqlite(file()));
        ASSERT_TRUE(Migrations::upgradeTo(earlier, version, &error)) << error.toStdString();
        ASSERT_TRUE(earlier.execute(QStringLiteral("insert into baseinfo (id, flag, name, istrue) values (801, 2, '甲公司', true)")));
    }
    QString file() const { return QDir(folder).filePath(QStringLiteral("fw.db")); }
    QStringList backups() const { return QDir(QDir(folder).filePath(QStringLiteral("backup"))).entryList(QDir::Files); }
    static QByteArray bytes(const QString& name)
    {
        // Returns an empty array when the file cannot be opened, and the failed-upgrade test
        // asserts against that.
        QFile read(name);
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    }

    // One below the latest version: one migration step is needed to bring it up to date.
    static inline const int Previous = Migrations::latestVersion() - 1;
    QTemporaryDir dir;
    QString folder;
    RecordingMessages messages;
};

TEST_F(UpgradeTest, AnOlderEstateIsBackedUpBesideItBeforeItIsUpgraded)
{
    makeEstateAt(Previous);
    TDM dataModule(folder);
    guardUpgrades(dataModule);
    ASSERT_TRUE(dataModule.ConnectDatabase(QString())) << dataModule.lastError().toStdString();
    EXPECT_EQ(Migrations::versionOf(dataModule.db()), Migrations::latestVersion());

    ASSERT_EQ(backups().size(), 1);
    const QString backup = QDir(folder).filePath(QStringLiteral("backup/") + backups().first());
    // The backup's name carries the old version, e.g. with a latest version of 12 it contains
    // fw-v11-before-upgrade-.
    EXPECT_TRUE(backup.contains(QStringLiteral("fw-v%1-before-upgrade-").arg(Previous))) << backup.toStdString();
    EXPECT_TRUE(DatabaseBackup::verify(backup).ok());
    Database kept;
    ASSERT_TRUE(kept.openSqlite(backup));
    EXPECT_EQ(Migrations::versionOf(kept), Previous);
    // The backup still holds the old schema and the tenant from makeEstateAt.
    EXPECT_EQ(kept.scalar(QStringLiteral("select name from baseinfo where id = 801")).toString(), QStringLiteral("甲公司"));
    kept.close();

    // The first connection is closed before the same file is opened again.
    dataModule.db().close();
    TDM again(folder);
    guardUpgrades(again);
    ASSERT_TRUE(again.ConnectDatabase(QString()));
    // Connecting to a file already at the latest version makes no second backup.
    EXPECT_EQ(backups().size(), 1) << "an estate already upgraded is not backed up again";
}

// Two versions back, the last step refused: the step before it must not stay either.
TEST_F(UpgradeTest, AFailedUpgradeLeavesTheEstateByteForByteAndNamesTheBackup)
{
    // Two versions back takes two steps. Only the last one is refused, so rolling back must also
    // undo the step before it.
    makeEstateAt(Previous - 1);
    {
        Database earlier;
        ASSERT_TRUE(earlier.openSqlite(file()));
        // The trigger refuses only the schema_version row that records the latest version. The
        // block closes the connection before the file is read.
        ASSERT_TRUE(TestEngine::RefuseWrites(earlier, QStringLiteral("insert"), QStringLiteral("schema_version"),
                                             QStringLiteral("new.version = %1").arg(Migrations::latestVersion()),
                                             QStringLiteral("injected failure")));
    }
    // The bytes are taken after the trigger is installed, so they are exactly what the failed
    // upgrade must leave.
    const QByteArray before = bytes(file());
    ASSERT_FALSE(before.isEmpty());
    {
        TDM dataModule(folder);
        guardUpgrades(dataModule);
        EXPECT_FALSE(dataModule.ConnectDatabase(QString()));
        ASSERT_EQ(backups().size(), 1);
        // The error says the database was not changed and names the backup file.
        EXPECT_TRUE(dataModule.lastError().contains(QStringLiteral("数据库没有改动")));
        EXPECT_TRUE(dataModule.lastError().contains(backups().first())) << dataModule.lastError().toStdString();
    }
    EXPECT_EQ(bytes(file()), before);
    // A -wal file may remain only if it is empty.
    EXPECT_FALSE(QFile::exists(file() + QStringLiteral("-wal")) && QFileInfo(file() + QStringLiteral("-wal")).size() > 0);
}
