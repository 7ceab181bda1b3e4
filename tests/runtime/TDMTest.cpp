/*
 * Tests TDM, the data module that reads login.ini and fields.ini from a home folder, opens or
 * creates the fw.db database there and loads the estate settings. It also tests DataFolder, which
 * lays out a new folder and picks one from an argument or the environment. Each TDM test uses a
 * fresh temporary folder. Several tests damage or replace fw.db first, then check that
 * ConnectDatabase refuses the file, reports why, and leaves its bytes untouched.
 */
#include "admin/EstateBuilder.h"
#include "QtPrinters.h"
#include "RecordingMessages.h"
#include "data/Database.h"
#include "framework/IniFile.h"
#include "runtime/DataFolder.h"
#include "runtime/EstateRules.h"
#include "runtime/Settings.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Returns an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // ASSERT_TRUE inside a void helper only returns from the helper, so the calling test keeps
    // running after a failed open.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

class TDMTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
    RecordingMessages messages;
};

TEST_F(TDMTest, WithoutLoginIniEverySettingIsEmptyAndTheDatabaseStillOpens)
{
    TDM dm(dir.path());
    // AppDir is the folder with a trailing slash, and TDM also publishes it through
    // ProgramValues::current().
    EXPECT_EQ(dm.AppDir(), dir.path() + QLatin1Char('/'));
    EXPECT_EQ(ProgramValues::current().AppDir, dm.AppDir());
    for (const QString& key : Settings::loginKeys())
        EXPECT_EQ(dm.setting(key), QString()) << key.toStdString();
    ASSERT_TRUE(dm.ConnectDatabase(dm.setting(QStringLiteral("ip")))) << dm.lastError().toStdString();
    EXPECT_TRUE(QFile::exists(path("fw.db")));
    // A freshly created database holds exactly one row in the operator dataset.
    EXPECT_EQ(dm.cdsOpr().rowCount(), 1);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(TDMTest, SettingsAreHeldExactlyAsRead)
{
    // Values are stored as written in the file: "00" stays "00" and " 1.5"-style text is not
    // normalised; fields.ini keys are read through the same setting() call.
    writeFile(path("login.ini"), "[login1]\r\nip=192.168.1.9\r\nis_zd=00\r\ndy_tf= 1\r\nsf_zj=0\r\nsh3=1.5\r\n");
    writeFile(path("fields.ini"), "[Ffield]\r\nfield0=电视费\r\nrs=热水表\r\n");
    TDM dm(dir.path());
    EXPECT_EQ(dm.setting(QStringLiteral("ip")), QStringLiteral("192.168.1.9"));
    EXPECT_EQ(dm.setting(QStringLiteral("is_zd")), QStringLiteral("00"));
    EXPECT_EQ(dm.setting(QStringLiteral("sf_zj")), QStringLiteral("0"));
    EXPECT_EQ(dm.setting(QStringLiteral("sh3")), QStringLiteral("1.5"));
    EXPECT_EQ(dm.setting(QStringLiteral("field0")), QStringLiteral("电视费"));
    EXPECT_EQ(dm.setting(QStringLiteral("rs")), QStringLiteral("热水表"));
    EXPECT_EQ(dm.setting(QStringLiteral("field1")), QString());
}

TEST_F(TDMTest, ConnectingWritesTheIpBackAndLoadsTheEstateSettings)
{
    writeFile(path("login.ini"), "[login1]\r\nip=office-pc\r\ncomp=x\r\n");
    TDM dm(dir.path());
    // Connecting writes the given server name back as login1's ip while leaving other keys such as
    // comp alone.
    ASSERT_TRUE(dm.ConnectDatabase(QStringLiteral("服务器甲")));
    EXPECT_EQ(IniFile::ReadIni(path("login.ini"), QStringLiteral("login1"), QStringLiteral("ip")), QStringLiteral("服务器甲"));
    EXPECT_EQ(IniFile::ReadIni(path("login.ini"), QStringLiteral("login1"), QStringLiteral("comp")), QStringLiteral("x"));

    // The cs row is edited and the connection is made again, so the second ConnectDatabase reloads
    // settings from the database rather than from login.ini.
    ASSERT_TRUE(dm.db().execute(QStringLiteral("update cs set comp = '鹿鸣工业园', znl = 0.02, fday = null, "
                                               "khbh = null, start_n = 5, ismoney = true, mrjz = 0")));
    ASSERT_TRUE(dm.ConnectDatabase(QStringLiteral("服务器甲")));
    EXPECT_EQ(dm.setting(QStringLiteral("comp")), QStringLiteral("鹿鸣工业园"));
    EXPECT_EQ(dm.setting(QStringLiteral("znl")), QStringLiteral("0.02"));
    // Null fday and khbh come back as "0", and the true ismoney comes back as "1".
    EXPECT_EQ(dm.setting(QStringLiteral("fday")), QStringLiteral("0"));
    EXPECT_EQ(dm.setting(QStringLiteral("khbh")), QStringLiteral("0"));
    EXPECT_EQ(dm.setting(QStringLiteral("start_n")), QStringLiteral("5"));
    EXPECT_EQ(dm.setting(QStringLiteral("mrjz")), QStringLiteral("0"));
    EXPECT_EQ(dm.setting(QStringLiteral("ismoney")), QStringLiteral("1"));
    EXPECT_EQ(dm.setting(QStringLiteral("currdate")).size(), 8);
}

TEST_F(TDMTest, ADefaultDatasetThatFailsIsNamedAndNoSettingsAreLoaded)
{
    {
        // The block closes the first TDM before the second one opens the same file that now has no
        // cs table.
        TDM first(dir.path());
        ASSERT_TRUE(first.ConnectDatabase(QString()));
        ASSERT_TRUE(first.db().execute(QStringLiteral("drop table cs")));
    }
    TDM dm(dir.path());
    // Losing the cs dataset still counts as connected, but lastError names the dataset, no
    // settings are loaded and cdsSq_gg is left inactive.
    EXPECT_TRUE(dm.ConnectDatabase(QString()));
    EXPECT_EQ(dm.lastError(), QStringLiteral("cdsCsData Error!"));
    EXPECT_EQ(dm.setting(QStringLiteral("znl")), QString());
    EXPECT_FALSE(dm.dataset(QStringLiteral("cdsSq_gg")).isActive());
}

TEST_F(TDMTest, ADatabaseFileThatIsNotADatabaseIsNeitherOpenedNorOverwritten)
{
    // 500 copies of bytes that are not an SQLite database, so the file is far too large to be
    // taken for empty.
    const QByteArray junk = QByteArray("PK\x03\x04 not a database ").repeated(500);
    writeFile(path("fw.db"), junk);
    TDM dm(dir.path());
    EXPECT_FALSE(dm.ConnectDatabase(QString()));
    EXPECT_TRUE(dm.lastError().contains(QStringLiteral("不是本系统的数据库")));
    QFile file(path("fw.db"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file must match byte for byte, so a failed open never rewrites it.
    EXPECT_EQ(file.readAll(), junk);
}

TEST(DataFolder, PreparesEveryPartAndKeepsWhatExists)
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("estate"));
    QString error;
    // prepare returns the folder with a trailing slash and creates every listed file and
    // subfolder.
    ASSERT_EQ(DataFolder::prepare(home, &error), home + QLatin1Char('/'));
    for (const char* part : {"login.ini", "fields.ini", "regioncode.dat", "report", "image", "log"})
        EXPECT_TRUE(QFileInfo::exists(home + QLatin1Char('/') + QString::fromLatin1(part))) << part;
    EXPECT_EQ(IniFile::ReadIni(home + QStringLiteral("/fields.ini"), QStringLiteral("Ffield"), QStringLiteral("field0")),
              QStringLiteral("管理费"));
    EXPECT_EQ(IniFile::ReadIni(home + QStringLiteral("/login.ini"), QStringLiteral("login1"), QStringLiteral("sh10")),
              QStringLiteral("0"));
    Settings fresh;
    fresh.readLoginIni(home + QStringLiteral("/login.ini"));
    // Read from the fresh login.ini, the estate rules have everyUnit switched off.
    EXPECT_FALSE(EstateRules::of(fresh).everyUnit) << "a new estate bills rent in the month it falls due";

    ASSERT_TRUE(IniFile::WriteIni(home + QStringLiteral("/login.ini"), QStringLiteral("login1"), QStringLiteral("comp"),
                                  QStringLiteral("我的公司")));
    // Running prepare again over an existing folder keeps the comp value the test wrote.
    ASSERT_FALSE(DataFolder::prepare(home, &error).isEmpty());
    EXPECT_EQ(IniFile::ReadIni(home + QStringLiteral("/login.ini"), QStringLiteral("login1"), QStringLiteral("comp")),
              QStringLiteral("我的公司"));
}

TEST(DataFolder, IsChosenByArgumentThenEnvironment)
{
    qputenv("LUMINGLU_HOME", "/srv/estate");
    // An argument wins over LUMINGLU_HOME, which is used only when the argument is empty; after
    // that, XDG_DATA_HOME with "/luminglu" appended is used.
    EXPECT_EQ(DataFolder::resolve(QStringLiteral("/tmp/x")), QStringLiteral("/tmp/x"));
    EXPECT_EQ(DataFolder::resolve(QString()), QStringLiteral("/srv/estate"));
    qunsetenv("LUMINGLU_HOME");
    qputenv("XDG_DATA_HOME", "/data");
    EXPECT_EQ(DataFolder::resolve(QString()), QStringLiteral("/data/luminglu"));
    qunsetenv("XDG_DATA_HOME");
}

TEST_F(TDMTest, AnotherProgramsOrAnEmptiedDatabaseIsRefusedAndLeftAsItWas)
{
    {
        Database other;
        ASSERT_TRUE(other.openSqlite(path("fw.db")));
        // A valid SQLite file whose only table is invoices, so it is a database but not this
        // program's.
        ASSERT_TRUE(other.execute(QStringLiteral("create table invoices (id integer, amount real)")));
        ASSERT_TRUE(other.execute(QStringLiteral("insert into invoices values (1, 99.5)")));
    }
    const QByteArray before = readFile(path("fw.db"));
    TDM foreign(dir.path());
    EXPECT_FALSE(foreign.ConnectDatabase(QString()));
    EXPECT_TRUE(foreign.lastError().contains(QStringLiteral("不是本系统的数据库"))) << foreign.lastError().toStdString();
    EXPECT_EQ(readFile(path("fw.db")), before);

    // A zero-byte fw.db is refused with a message naming its 0 bytes, and it is not filled with a
    // new schema.
    writeFile(path("fw.db"), QByteArray());
    TDM emptied(dir.path());
    EXPECT_FALSE(emptied.ConnectDatabase(QString()));
    EXPECT_TRUE(emptied.lastError().contains(QStringLiteral("0字节")));
    EXPECT_EQ(QFileInfo(path("fw.db")).size(), 0);
}

TEST_F(TDMTest, ADamagedDatabaseIsNamedAtLogin)
{
    {
        TDM first(dir.path());
        ASSERT_TRUE(first.ConnectDatabase(QString()));
        EstateBuilder(first.db()).letManyUnits(300, QDate(2024, 3, 1));
        first.db().close();
    }
    QByteArray bytes = readFile(path("fw.db"));
    // The file must exceed 40*4096 = 163840 bytes so that the overwritten span from 122880 to
    // 139264 lies inside it.
    ASSERT_GT(bytes.size(), 40 * 4096);
    // Each byte in that span is set from its own offset times 7, which corrupts the span without
    // changing the file's length.
    for (qsizetype i = 30 * 4096; i < 34 * 4096; ++i)
        bytes[i] = static_cast<char>(i * 7);
    writeFile(path("fw.db"), bytes);
    TDM dm(dir.path());
    EXPECT_FALSE(dm.ConnectDatabase(QString()));
    EXPECT_TRUE(dm.lastError().contains(QStringLiteral("损坏"))) << dm.lastError().toStdString();
}
