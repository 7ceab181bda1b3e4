/*
 * Checks how ID numbers are decoded and how the region table is loaded and searched.
 * `DecodeIdNumber` takes an 18- or 15-character number and a `TIDNumInfo`, returns whether the
 * number is valid, and fills in the kind, region code, birth date and sex. The `RegionTable` cases
 * write a small code file into a temporary folder, load it with `LoadRegionCodes`, and then ask
 * `RegionName` for six-digit codes. A file that is missing or unreadable must leave the table
 * empty.
 */
#include "QtPrinters.h"
#include "framework/TextCodec.h"
#include "premises/IdNumber.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Writes the bytes to a fresh file, and stops the calling test if the file can't be opened.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

TEST(DecodeIdNumber, ValidatesAndDecodes)
{
    struct Case {
        const char* number;
        bool valid;
        QDate birth;
        int sex;
    };
    // For the sex, an odd sequence digit gives 1 and an even one gives 2: in "...002X" the 2 gives
    // 2, in "...001" the 1 gives 1. The 15-character numbers carry two-digit years, so 800229 is
    // read as 1980-02-29, a leap day and valid, while 800230 is refused. A rejected number must
    // leave the date null and the sex 0. A lowercase x check character is accepted just like X.
    const Case cases[] = {
        {"11010519491231002X", true, QDate(1949, 12, 31), 2},
        {"11010519491231002x", true, QDate(1949, 12, 31), 2},
        {"110105194912310021", false, {}, 0},     // wrong check character
        {"110105800230001", false, {}, 0},        // 30 February 1980
        {"110105800229001", true, QDate(1980, 2, 29), 1},
        {"130503670401001", true, QDate(1967, 4, 1), 1},
        {"13050367040100A", false, {}, 0},
        {"1101051949123100", false, {}, 0},       // 16 characters
        {"", false, {}, 0},
    };
    for (const Case& c : cases) {
        TIDNumInfo info;
        EXPECT_EQ(DecodeIdNumber(QString::fromLatin1(c.number), &info), c.valid) << c.number;
        EXPECT_EQ(info.birthDate, c.birth) << c.number;
        EXPECT_EQ(info.sex, c.sex) << c.number;
    }
    TIDNumInfo info;
    // The same valid number is decoded again to check the fields the table above leaves out.
    ASSERT_TRUE(DecodeIdNumber(QStringLiteral("11010519491231002X"), &info));
    EXPECT_EQ(info.kind, 1);
    EXPECT_EQ(info.checkState, 2);
    EXPECT_EQ(info.regionCode, QStringLiteral("110105"));
}

// Each test gets a new temporary folder and an empty table.
class RegionTableTest : public ::testing::Test {
protected:
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
    RegionTable table;
};

TEST_F(RegionTableTest, JoinsProvinceCityAndCountyButNotCityPlaceholders)
{
    // A GBK file with CRLF line ends, a '#' heading and a blank line, which the loader has to
    // skip. The 130100 entry is named "city", and 130102 is expected to resolve without it, while
    // the real city name 北京城区 is kept in the 110105 chain.
    writeFile(file("r.dat"), TextCodec::toGbk(QStringLiteral("# heading\r\n\r\n110000,北京市\r\n110100,北京城区\r\n"
                                                             "110105,朝阳区\r\n130000,河北省\r\n130100,city\r\n"
                                                             "130102,长安区\r\n")));
    ASSERT_TRUE(table.LoadRegionCodes(file("r.dat")));
    EXPECT_EQ(table.RegionName(QStringLiteral("110105")), QStringLiteral("北京市北京城区朝阳区"));
    EXPECT_EQ(table.RegionName(QStringLiteral("130102")), QStringLiteral("河北省长安区"));
    EXPECT_EQ(table.RegionName(QStringLiteral("110100")), QStringLiteral("北京市北京城区"));
    // No result for a code whose province is not listed, for one with no entry at any level, or
    // for one with a non-digit in it.
    EXPECT_EQ(table.RegionName(QStringLiteral("140105")), QString());
    EXPECT_EQ(table.RegionName(QStringLiteral("100105")), QString());
    EXPECT_EQ(table.RegionName(QStringLiteral("11a105")), QString());
}

TEST_F(RegionTableTest, SkipsBadLinesAndTakesTheFilesOutOfOrder)
{
    // UTF-8 this time. The malformed lines are an extra trailing field, a five-digit code, a
    // seven-digit code, an empty name and a non-digit code. The valid 320102 line comes after them
    // and 110000 comes last, out of numeric order.
    writeFile(file("r.dat"), QStringLiteral("320000,江苏省\n320100,南京市,\n32010,x\n3201022,x\n320102,\n"
                                            "abcdef,x\n320102,玄武区\n110000,北京市\n")
                                 .toUtf8());
    ASSERT_TRUE(table.LoadRegionCodes(file("r.dat")));
    // Only three lines survive the parse.
    EXPECT_EQ(table.size(), 3);
    EXPECT_EQ(table.RegionName(QStringLiteral("320102")), QStringLiteral("江苏省"));
    EXPECT_EQ(table.RegionName(QStringLiteral("110000")), QStringLiteral("北京市"));
}

TEST_F(RegionTableTest, MissingOrGarbageFilesGiveAnEmptyTable)
{
    EXPECT_FALSE(table.LoadRegionCodes(file("none.dat")));
    // Ten MiB of bytes from a fixed seed, so every run feeds the loader the same noise.
    QByteArray noise(10 * 1024 * 1024, '\0');
    QRandomGenerator generator(3);
    for (char& c : noise)
        c = static_cast<char>(generator.bounded(256));
    writeFile(file("noise.dat"), noise);
    EXPECT_FALSE(table.LoadRegionCodes(file("noise.dat")));
    // A failed load must not leave half a table behind.
    EXPECT_EQ(table.RegionName(QStringLiteral("110105")), QString());
}

TEST(ShippedRegionTable, KnowsTheCountry)
{
    RegionTable table;
    // `LUMINGLU_SOURCE_DIR` points the test at the region file kept in the source tree.
    ASSERT_TRUE(table.LoadRegionCodes(QStringLiteral(LUMINGLU_SOURCE_DIR "/data/regioncode.dat")));
    EXPECT_GT(table.size(), 3000);
    EXPECT_EQ(table.RegionName(QStringLiteral("110105")), QStringLiteral("北京市朝阳区"));
    EXPECT_EQ(table.RegionName(QStringLiteral("440305")), QStringLiteral("广东省深圳市南山区"));
}

// Numbers whose neighbouring digits would decode to another region, birth date and sex: reading any
// field one place off shows.
TEST(DecodeIdNumber, ReadsEachFieldFromItsOwnPlace)
{
    struct Case {
        const char* number;
        int kind, sex;
    };
    // All four share region 320102 and birth date 1987-05-14. Kind 1 marks the 18-character form
    // and kind 0 the 15-character form.
    const Case cases[] = {
        {"320102198705142690", 1, 1}, // sex digit 9 between 6 and the check character 0
        {"320102198705141583", 1, 2}, // sex digit 8 between 5 and the check character 3
        {"320102870514127", 0, 1},    // sex digit 7 after 2
        {"320102870514138", 0, 2},    // sex digit 8 after 3
    };
    for (const Case& c : cases) {
        TIDNumInfo info;
        ASSERT_TRUE(DecodeIdNumber(QString::fromLatin1(c.number), &info)) << c.number;
        EXPECT_EQ(info.kind, c.kind) << c.number;
        EXPECT_EQ(info.regionCode, QStringLiteral("320102")) << c.number;
        EXPECT_EQ(info.birthDate, QDate(1987, 5, 14)) << c.number;
        EXPECT_EQ(info.sex, c.sex) << c.number;
    }
}
