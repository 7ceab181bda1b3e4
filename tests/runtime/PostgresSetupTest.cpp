/*
 * Checks the move of an office's data onto the PostgreSQL test server, and runs only when the test
 * engine is PostgreSQL. One test points login.ini at an empty server database, runs the program
 * headless with --init, then opens that database through TDM and queries it. The other test builds
 * a demo estate in the fw.db file and copies it with --copy-to-postgres. It then checks every
 * schema table row for row against the file and confirms that the operation log chain carries on
 * unbroken on the server.
 */
#include "HeadlessProgram.h"
#include "TestDatabase.h"
#include "admin/DatabaseCopy.h"
#include "data/AuditTrail.h"
#include "data/SchemaTables.h"
#include "framework/IniFile.h"
#include "runtime/DataFolder.h"
#include "runtime/TDM.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

// An office moving to a server: login.ini names the PostgreSQL database, and the program prepares
// and opens it.
class PostgresSetupTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        // The skip comes before DatabaseTest::SetUp, so a run without the PostgreSQL server does
        // no database setup for this fixture.
        if (!TestEngine::isPostgres())
            GTEST_SKIP() << "needs the PostgreSQL test server";
        DatabaseTest::SetUp();
    }
};

TEST_F(PostgresSetupTest, InitPreparesAnEmptyServerDatabaseThatTheProgramThenOpens)
{
    // The returned text names a fresh server database and is written as login1's database key; an
    // empty result means there is no database to point at.
    const QString words = m_server.emptyDatabase();
    ASSERT_FALSE(words.isEmpty());
    QTemporaryDir folder;
    QString error;
    const QString home = DataFolder::prepare(folder.filePath(QStringLiteral("office")), &error);
    ASSERT_FALSE(home.isEmpty()) << error.toStdString();
    const QString ini = QDir(home).filePath(QStringLiteral("login.ini"));
    ASSERT_TRUE(IniFile::WriteIni(ini, QStringLiteral("login1"), QStringLiteral("driver"), QStringLiteral("postgres")));
    ASSERT_TRUE(IniFile::WriteIni(ini, QStringLiteral("login1"), QStringLiteral("database"), words));

    const HeadlessRun run = RunWithoutDisplay({QStringLiteral("--home"), home, QStringLiteral("--init")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // Once the driver is postgres, --init must not create the local fw.db file.
    EXPECT_FALSE(QFileInfo::exists(QDir(home).filePath(QStringLiteral("fw.db"))));

    TDM dataModule(home);
    // An empty argument makes ConnectDatabase take its connection from login.ini, which now names
    // the server database.
    ASSERT_TRUE(dataModule.ConnectDatabase(QString())) << dataModule.lastError().toStdString();
    EXPECT_EQ(dataModule.db().engine(), SqlEngine::PostgreSQL);
    EXPECT_EQ(dataModule.db().scalar(QStringLiteral("select count(*) from baseinfo where flag = 9 and code = 'system'")).toInt(), 1);
    // The server must have a monthkey function; the date 2026-12-12 is expected to give
    // 2026*100+12 = 202612.
    EXPECT_EQ(dataModule.db().scalar(QStringLiteral("select monthkey(cast('2026-12-12' as date))")).toInt(), 202612);
}

TEST_F(PostgresSetupTest, AnEstateCopiedFromItsFileKeepsEveryRowAndTheProgramMovesToTheServer)
{
    QTemporaryDir folder;
    const QString home = folder.filePath(QStringLiteral("office"));
    ASSERT_EQ(RunWithoutDisplay({QStringLiteral("--home"), home, QStringLiteral("--demo"), QStringLiteral("120")}).exitCode, 0);
    const QString ini = QDir(home).filePath(QStringLiteral("login.ini"));
    ASSERT_TRUE(IniFile::WriteIni(ini, QStringLiteral("login1"), QStringLiteral("database"), m_server.emptyDatabase()));

    const HeadlessRun run = RunWithoutDisplay({QStringLiteral("--home"), home, QStringLiteral("--copy-to-postgres")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // Only the database key was written by the test, so the postgres driver key must have been
    // written by the copy itself.
    EXPECT_EQ(IniFile::ReadIni(ini, QStringLiteral("login1"), QStringLiteral("driver")), QStringLiteral("postgres"));

    Database file;
    ASSERT_TRUE(file.openSqlite(QDir(home).filePath(QStringLiteral("fw.db"))));
    TDM dataModule(home);
    ASSERT_TRUE(dataModule.ConnectDatabase(QString())) << dataModule.lastError().toStdString();
    // For each table, the checksum and the row count from the file must equal those from the
    // server, so a dropped or altered row fails the comparison.
    for (const TableDef& table : Migrations::tables()) {
        qint64 fileRows = 0, serverRows = 0;
        EXPECT_EQ(DatabaseCopy::checksum(file, table, &fileRows), DatabaseCopy::checksum(dataModule.db(), table, &serverRows))
            << table.name.toStdString();
        EXPECT_EQ(fileRows, serverRows) << table.name.toStdString();
    }
    EXPECT_EQ(dataModule.db().scalar(QStringLiteral("select count(*) from baseinfo where flag = 4")).toInt(), 120);
    // The operation log goes on where the file's ended: its chain whole, the next row written after it.
    const AuditTrail::Verdict copied = AuditTrail::verify(dataModule.db());
    EXPECT_TRUE(copied.intact()) << copied.problem.toStdString();
    EXPECT_GT(copied.checked, 0);
    // Writing a new log row and verifying again shows that the copied chain can be extended, not
    // only read.
    EXPECT_TRUE(AuditTrail::append(dataModule.db(), QStringLiteral("出纳"), {QStringLiteral("收费"), QStringLiteral("复制后的第一笔")}));
    EXPECT_TRUE(AuditTrail::verify(dataModule.db()).intact());
    // A second copy into a database that has an estate is refused.
    EXPECT_NE(RunWithoutDisplay({QStringLiteral("--home"), home, QStringLiteral("--copy-to-postgres")}).exitCode, 0);
}
