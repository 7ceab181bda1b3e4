/*
 * Exercises IniFile's ReadIni and WriteIni on files written byte for byte into a temporary folder.
 * Reading must ignore the case of section and key names, trim keys and values, drop surrounding
 * quotes and split at the first '='. It must also accept UTF-8, GBK and UTF-16 LE files. Writing
 * must replace or add one key while keeping the rest of the file and its encoding. Files that are
 * unreadable, oversized or fail mid-write read as empty and are left byte-identical, and
 * RecordingMessages captures what would be shown.
 */
#include "RecordingMessages.h"
#include "framework/IniFile.h"
#include "framework/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

using namespace IniFile;

namespace {
// ASSERT_TRUE here only returns from this helper on failure, so the calling test goes on after a
// failed open.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Returns an empty array when the file cannot be opened, which the tests treat like an empty file.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class IniFileTest : public ::testing::Test {
protected:
    // Every file lives in dir, a fresh temporary folder for each test that is removed with the
    // fixture.
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
    // Collects the messages the code under test shows; tests check that it is empty, or check its
    // last entry.
    RecordingMessages messages;
};

TEST_F(IniFileTest, AbsentFileSectionOrKeyGivesEmptyText)
{
    // A missing file, a missing section and a missing key each give a null QString and show
    // nothing.
    EXPECT_EQ(ReadIni(path("none.ini"), QStringLiteral("login1"), QStringLiteral("ip")), QString());
    writeBytes(path("a.ini"), "[login1]\r\nip=1.2.3.4\r\n");
    EXPECT_EQ(ReadIni(path("a.ini"), QStringLiteral("other"), QStringLiteral("ip")), QString());
    EXPECT_EQ(ReadIni(path("a.ini"), QStringLiteral("login1"), QStringLiteral("pwd")), QString());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(IniFileTest, ReadsValuesTheWayWindowsProfilesDo)
{
    writeBytes(path("a.ini"), "; comment\n[Other]\nis_zd=9\n[LOGIN1]\n  Is_Zd = 0 \ndy_tf=\" 1\"\nsf_zj=00\ncomp=鹿鸣=庐\n");
    // In LOGIN1 the key "  Is_Zd = 0 " is trimmed to match is_zd and gives "0". The quotes around
    // dy_tf are dropped but the space inside them is kept. The value 00 stays text, and only the
    // first '=' splits comp.
    EXPECT_EQ(ReadIni(path("a.ini"), QStringLiteral("login1"), QStringLiteral("is_zd")), QStringLiteral("0"));
    EXPECT_EQ(ReadIni(path("a.ini"), QStringLiteral("login1"), QStringLiteral("dy_tf")), QStringLiteral(" 1"));
    EXPECT_EQ(ReadIni(path("a.ini"), QStringLiteral("login1"), QStringLiteral("sf_zj")), QStringLiteral("00"));
    EXPECT_EQ(ReadIni(path("a.ini"), QStringLiteral("login1"), QStringLiteral("comp")), QStringLiteral("鹿鸣=庐"));
}

TEST_F(IniFileTest, ReadsOldGbkFiles)
{
    writeBytes(path("fields.ini"), TextCodec::toGbk(QStringLiteral("[Ffield]\r\nfield0=管理费\r\nrs=热水\r\n")));
    // Guards the premise that the written bytes do not pass as UTF-8, so the read has to go
    // through GBK.
    ASSERT_FALSE(TextCodec::isValidUtf8(readBytes(path("fields.ini"))));
    EXPECT_EQ(ReadIni(path("fields.ini"), QStringLiteral("Ffield"), QStringLiteral("field0")), QStringLiteral("管理费"));
    EXPECT_EQ(ReadIni(path("fields.ini"), QStringLiteral("Ffield"), QStringLiteral("rs")), QStringLiteral("热水"));
}

TEST_F(IniFileTest, WriteReplacesOneKeyAndKeepsTheRest)
{
    writeBytes(path("login.ini"), "[login1]\r\nip=old\r\n; keep me\r\ncomp=甲\r\n[Other]\r\nip=other\r\n");
    // These three writes cover replacing a value in place, adding a key at the end of its section
    // before the next header, and adding a new section at the end. CRLF line ends and the comment
    // line survive all three.
    ASSERT_TRUE(WriteIni(path("login.ini"), QStringLiteral("login1"), QStringLiteral("ip"), QStringLiteral("新")));
    ASSERT_TRUE(WriteIni(path("login.ini"), QStringLiteral("login1"), QStringLiteral("tel"), QStringLiteral("123")));
    ASSERT_TRUE(WriteIni(path("login.ini"), QStringLiteral("New"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_EQ(QString::fromUtf8(readBytes(path("login.ini"))),
              QStringLiteral("[login1]\r\nip=新\r\n; keep me\r\ncomp=甲\r\ntel=123\r\n[Other]\r\nip=other\r\n[New]\r\nk=v\r\n"));
}

TEST_F(IniFileTest, WriteKeepsTheEncodingTheFileCameIn)
{
    writeBytes(path("old.ini"), TextCodec::toGbk(QStringLiteral("[login1]\r\ncomp=旧公司\r\n")));
    ASSERT_TRUE(WriteIni(path("old.ini"), QStringLiteral("login1"), QStringLiteral("ip"), QStringLiteral("服务器")));
    // The file is still not UTF-8 after the write, so the new value was encoded in GBK like the
    // rest.
    EXPECT_FALSE(TextCodec::isValidUtf8(readBytes(path("old.ini"))));
    EXPECT_EQ(ReadIni(path("old.ini"), QStringLiteral("login1"), QStringLiteral("comp")), QStringLiteral("旧公司"));
    EXPECT_EQ(ReadIni(path("old.ini"), QStringLiteral("login1"), QStringLiteral("ip")), QStringLiteral("服务器"));
}

TEST_F(IniFileTest, WriteFailureIsShownAndReported)
{
    // A path whose folder does not exist fails and shows a message. A value holding a line break
    // is also refused, with exactly one message shown.
    EXPECT_FALSE(Reported(WriteIni(path("missing/folder/a.ini"), QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"))));
    EXPECT_EQ(messages.last(), QStringLiteral("写InI文件错误，请查看输入信息是否正确！"));
    messages.shown.clear();
    EXPECT_FALSE(Reported(WriteIni(path("a.ini"), QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("two\nlines"))));
    EXPECT_EQ(messages.shown.size(), 1);
}

TEST_F(IniFileTest, GarbageFileReadsAsEmptyWithoutCrashing)
{
    QByteArray noise(256 * 1024, '\0');
    // A fixed seed makes the noise the same on every run, so a failure can be repeated.
    QRandomGenerator generator(7);
    for (char& c : noise)
        c = static_cast<char>(generator.bounded(256));
    writeBytes(path("noise.ini"), noise);
    EXPECT_EQ(ReadIni(path("noise.ini"), QStringLiteral("login1"), QStringLiteral("ip")), QString());
    // A file that cannot be read is not replaced by one key: it stays for the office to look at.
    EXPECT_FALSE(WriteIni(path("noise.ini"), QStringLiteral("login1"), QStringLiteral("ip"), QStringLiteral("x")).ok());
    // Byte equality proves the refused write left the noise untouched.
    EXPECT_EQ(readBytes(path("noise.ini")), noise);
}

TEST_F(IniFileTest, EachFileIsReadInItsOwnEncodingAndWrittenBackInIt)
{
    const QString content = QStringLiteral("[login1]\r\ncomp=鹿鸣庐物业\r\n");
    writeBytes(path("utf16.ini"), TextCodec::encodeFile(content, TextCodec::Encoding::Utf16Le));
    EXPECT_EQ(ReadIni(path("utf16.ini"), QStringLiteral("login1"), QStringLiteral("comp")), QStringLiteral("鹿鸣庐物业"));
    ASSERT_TRUE(WriteIni(path("utf16.ini"), QStringLiteral("login1"), QStringLiteral("ip"), QStringLiteral("服务器")));
    // The file still starts with the same two leading bytes after the write, so it was written
    // back as UTF-16 LE.
    EXPECT_TRUE(readBytes(path("utf16.ini")).startsWith("\xFF\xFE"));
    EXPECT_EQ(ReadIni(path("utf16.ini"), QStringLiteral("login1"), QStringLiteral("comp")), QStringLiteral("鹿鸣庐物业"));
    EXPECT_EQ(ReadIni(path("utf16.ini"), QStringLiteral("login1"), QStringLiteral("ip")), QStringLiteral("服务器"));

    // One damaged byte in a UTF-8 file is not read as GBK.
    QByteArray damaged = QStringLiteral("[login1]\r\ncomp=鹿鸣庐物业管理有限公司\r\ntel=电话\r\n").toUtf8();
    // Overwrites the second byte of the first character of tel's value with an invalid byte; the
    // whole file must then be rejected rather than reread as GBK.
    damaged[damaged.indexOf("tel") + 5] = '\xFF';
    writeBytes(path("damaged.ini"), damaged);
    // Even comp, whose bytes are intact, reads as empty: one bad byte makes the whole file
    // unreadable.
    EXPECT_EQ(ReadIni(path("damaged.ini"), QStringLiteral("login1"), QStringLiteral("comp")), QString());
    const Status refused = WriteIni(path("damaged.ini"), QStringLiteral("login1"), QStringLiteral("ip"), QStringLiteral("x"));
    // The refusal names UTF-8, so whoever reads it can tell why the file was not changed.
    EXPECT_TRUE(refused.error().contains(QStringLiteral("UTF-8"))) << refused.error().toStdString();
    EXPECT_EQ(readBytes(path("damaged.ini")), damaged);
}

TEST_F(IniFileTest, AnUnchangedValueLeavesTheFileUntouchedAndAHugeFileIsNoSettingsFile)
{
    writeBytes(path("same.ini"), "[login1]\nip = 1.2.3.4\n");
    ASSERT_TRUE(WriteIni(path("same.ini"), QStringLiteral("login1"), QStringLiteral("ip"), QStringLiteral("1.2.3.4")));
    EXPECT_EQ(readBytes(path("same.ini")), QByteArray("[login1]\nip = 1.2.3.4\n"));

    QByteArray huge("[login1]\r\nip=x\r\n");
    // Three MiB of padding after a valid section make the file too large. It reads as empty, and a
    // write fails without shortening it.
    huge += QByteArray(3 * 1024 * 1024, ' ');
    writeBytes(path("huge.ini"), huge);
    EXPECT_EQ(ReadIni(path("huge.ini"), QStringLiteral("login1"), QStringLiteral("ip")), QString());
    EXPECT_FALSE(WriteIni(path("huge.ini"), QStringLiteral("login1"), QStringLiteral("ip"), QStringLiteral("y")).ok());
    EXPECT_EQ(readBytes(path("huge.ini")).size(), huge.size());
}


TEST_F(IniFileTest, AFullDiskLeavesTheOldFileAsItWas)
{
    const QByteArray original("[login1]\r\ncomp=旧公司\r\nip=1.2.3.4\r\n");
    writeBytes(path("login.ini"), original);
    // A file-size limit below the new file's size fails its writes the way a full disk does.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // A 16-byte soft limit, with the hard limit kept, is smaller than the rewritten file, so its
    // write fails partway.
    const rlimit tiny{16, previous.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const Status written = WriteIni(path("login.ini"), QStringLiteral("login1"), QStringLiteral("ip"), QStringLiteral("5.6.7.8"));
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written.ok());
    EXPECT_EQ(readBytes(path("login.ini")), original);
    // Only login.ini remains, so no temporary or partial file was left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("login.ini")});
}
