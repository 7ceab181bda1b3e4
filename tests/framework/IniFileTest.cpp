#include "RecordingMessages.h"
#include "framework/IniFile.h"
#include "framework/TextCodec.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace IniFile;

namespace {
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class IniFileTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
    RecordingMessages messages;
};

TEST_F(IniFileTest, AbsentFileSectionOrKeyGivesEmptyText)
{
    EXPECT_EQ(ReadIni(path("none.ini"), QStringLiteral("login1"), QStringLiteral("ip")), QString());
    writeBytes(path("a.ini"), "[login1]\r\nip=1.2.3.4\r\n");
    EXPECT_EQ(ReadIni(path("a.ini"), QStringLiteral("other"), QStringLiteral("ip")), QString());
    EXPECT_EQ(ReadIni(path("a.ini"), QStringLiteral("login1"), QStringLiteral("pwd")), QString());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(IniFileTest, ReadsValuesTheWayWindowsProfilesDo)
{
    writeBytes(path("a.ini"), "; comment\n[Other]\nis_zd=9\n[LOGIN1]\n  Is_Zd = 0 \ndy_tf=\" 1\"\nsf_zj=00\ncomp=鹿鸣=庐\n");
    EXPECT_EQ(ReadIni(path("a.ini"), QStringLiteral("login1"), QStringLiteral("is_zd")), QStringLiteral("0"));
    EXPECT_EQ(ReadIni(path("a.ini"), QStringLiteral("login1"), QStringLiteral("dy_tf")), QStringLiteral(" 1"));
    EXPECT_EQ(ReadIni(path("a.ini"), QStringLiteral("login1"), QStringLiteral("sf_zj")), QStringLiteral("00"));
    EXPECT_EQ(ReadIni(path("a.ini"), QStringLiteral("login1"), QStringLiteral("comp")), QStringLiteral("鹿鸣=庐"));
}

TEST_F(IniFileTest, ReadsOldGbkFiles)
{
    writeBytes(path("fields.ini"), TextCodec::toGbk(QStringLiteral("[Ffield]\r\nfield0=管理费\r\nrs=热水\r\n")));
    ASSERT_FALSE(TextCodec::isValidUtf8(readBytes(path("fields.ini"))));
    EXPECT_EQ(ReadIni(path("fields.ini"), QStringLiteral("Ffield"), QStringLiteral("field0")), QStringLiteral("管理费"));
    EXPECT_EQ(ReadIni(path("fields.ini"), QStringLiteral("Ffield"), QStringLiteral("rs")), QStringLiteral("热水"));
}

TEST_F(IniFileTest, WriteReplacesOneKeyAndKeepsTheRest)
{
    writeBytes(path("login.ini"), "[login1]\r\nip=old\r\n; keep me\r\ncomp=甲\r\n[Other]\r\nip=other\r\n");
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
    EXPECT_FALSE(TextCodec::isValidUtf8(readBytes(path("old.ini"))));
    EXPECT_EQ(ReadIni(path("old.ini"), QStringLiteral("login1"), QStringLiteral("comp")), QStringLiteral("旧公司"));
    EXPECT_EQ(ReadIni(path("old.ini"), QStringLiteral("login1"), QStringLiteral("ip")), QStringLiteral("服务器"));
}

TEST_F(IniFileTest, WriteFailureIsShownAndReported)
{
    EXPECT_FALSE(Reported(WriteIni(path("missing/folder/a.ini"), QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"))));
    EXPECT_EQ(messages.last(), QStringLiteral("写InI文件错误，请查看输入信息是否正确！"));
    messages.shown.clear();
    EXPECT_FALSE(Reported(WriteIni(path("a.ini"), QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("two\nlines"))));
    EXPECT_EQ(messages.shown.size(), 1);
}

TEST_F(IniFileTest, GarbageFileReadsAsEmptyWithoutCrashing)
{
    QByteArray noise(256 * 1024, '\0');
    QRandomGenerator generator(7);
    for (char& c : noise)
        c = static_cast<char>(generator.bounded(256));
    writeBytes(path("noise.ini"), noise);
    EXPECT_EQ(ReadIni(path("noise.ini"), QStringLiteral("login1"), QStringLiteral("ip")), QString());
    EXPECT_TRUE(WriteIni(path("noise.ini"), QStringLiteral("login1"), QStringLiteral("ip"), QStringLiteral("x")));
    EXPECT_EQ(ReadIni(path("noise.ini"), QStringLiteral("login1"), QStringLiteral("ip")), QStringLiteral("x"));
}
