/*
 * Tests SheetReader::read on xlsx, CSV and legacy files. The xlsx inputs are zip archives built by
 * hand with storedZip, so a test can supply exact XML parts, false sizes or missing entries. Each
 * case checks the rows read, or that the reading is refused with a reason. Other cases read back a
 * workbook written by XlsxExport, parse CSV in several encodings, and run the separate legacy
 * reader program set through setXlsReader.
 */
#include "QtPrinters.h"
#include "framework/SheetReader.h"
#include "framework/XlsxExport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

namespace {
// One file of the archive; claimedSize lets the directory state a size other than the data's.
struct ZipEntry {
    QByteArray name;
    QByteArray data;
    quint32 claimedSize = 0; // the uncompressed size the directory states; 0: the real one
};

// Writes a 16-bit value low byte first, as every number in these headers is stored.
void put16(QByteArray& out, quint16 v) { out.append(char(v & 0xFF)).append(char(v >> 8)); }
// Writes a 32-bit value low byte first.
void put32(QByteArray& out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// A zip archive of stored (uncompressed) entries, written by hand so that a test can state what
// no real spreadsheet program would.
QByteArray storedZip(const QList<ZipEntry>& entries)
{
    // out gathers each local header with its data. directory gathers the central records, which go
    // after all the data because each one holds its entry's offset in out.
    QByteArray out, directory;
    for (const ZipEntry& e : entries) {
        // The CRC covers the real data; only the uncompressed size field can be made to disagree.
        const quint32 crc = crc32(0, reinterpret_cast<const Bytef*>(e.data.constData()), e.data.size());
        const quint32 size = e.data.size();
        // claimed replaces only the uncompressed size; the compressed size stays real, so the data
        // can still be found after the name.
        const quint32 claimed = e.claimedSize ? e.claimedSize : size;
        const quint32 offset = out.size();
        // With method and flags zero the entry is stored, so its bytes follow the name unchanged.
        put32(out, 0x04034b50);
        put16(out, 20), put16(out, 0), put16(out, 0), put16(out, 0), put16(out, 0);
        put32(out, crc), put32(out, size), put32(out, claimed);
        put16(out, e.name.size()), put16(out, 0);
        out += e.name + e.data;
        put32(directory, 0x02014b50);
        put16(directory, 20), put16(directory, 20), put16(directory, 0), put16(directory, 0);
        put16(directory, 0), put16(directory, 0);
        put32(directory, crc), put32(directory, size), put32(directory, claimed);
        put16(directory, e.name.size()), put16(directory, 0), put16(directory, 0), put16(directory, 0), put16(directory, 0);
        // The last field is the entry's offset from the archive start, taken before its local
        // header was written.
        put32(directory, 0), put32(directory, offset);
        directory += e.name;
    }
    // start is where the directory begins. The end record points to it, gives the entry count
    // twice and gives the directory size.
    const quint32 start = out.size();
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0), put16(out, 0), put16(out, entries.size()), put16(out, entries.size());
    put32(out, directory.size()), put32(out, start), put16(out, 0);
    return out;
}

// Wraps row XML in a minimal worksheet with only sheetData, the part these tests fill.
QByteArray sheet(const QByteArray& rows)
{
    return "<?xml version=\"1.0\"?><worksheet><sheetData>" + rows + "</sheetData></worksheet>";
}
} // namespace

class SheetReaderTest : public ::testing::Test {
protected:
    // Writes the archive to t.xlsx, replacing the previous one, and reads it back. EXPECT_TRUE is
    // used because gtest's ASSERT cannot be used in a function that returns a value.
    Result<SheetReader::Rows> readXlsx(const QList<ZipEntry>& entries)
    {
        const QString path = dir.filePath(QStringLiteral("t.xlsx"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(storedZip(entries));
        file.close();
        return SheetReader::read(path);
    }
    // A file that starts like a legacy workbook and holds nothing of one.
    QString legacyNoise()
    {
        const QString path = dir.filePath(QStringLiteral("t.xls"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Eight leading bytes followed by 4 KiB of filler, so nothing after the start is a real
        // workbook.
        file.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(4096, '\x7F'));
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(SheetReaderTest, ReadsSharedStringsAndInlineValues)
{
    const auto rows = readXlsx(
        {{"xl/sharedStrings.xml", "<sst><si><t>甲公司</t></si><si><t>张三</t></si></sst>"},
         {"xl/worksheets/sheet1.xml",
          sheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c></row>"
                "<row r=\"2\"><c r=\"A2\"><v>42</v></c></row>")}});
    ASSERT_TRUE(rows.ok()) << rows.error().toStdString();
    // B1 is absent, so the reader puts an empty cell in the gap. Shared strings are looked up by
    // the index in <v>, and plain values keep their text.
    EXPECT_EQ(rows.value(), (SheetReader::Rows{{QStringLiteral("甲公司"), QString(), QStringLiteral("张三")},
                                               {QStringLiteral("42")}}));
}

TEST_F(SheetReaderTest, CraftedSheetsAreRefusedOrBoundedWithoutExhaustingMemory)
{
    // A row number near two billion is refused instead of being filled row by row, and the error
    // must hold 分批导入.
    const auto farRow = readXlsx({{"xl/worksheets/sheet1.xml", sheet("<row r=\"2000000000\"><c><v>1</v></c></row>")}});
    EXPECT_FALSE(farRow.ok());
    EXPECT_TRUE(farRow.error().contains(QStringLiteral("分批导入")));

    // These are 20000 rows, each with one cell in column XFD. The rows are kept but each comes
    // back empty, so no row is widened to reach that column.
    QByteArray wide;
    for (int r = 1; r <= 20000; ++r)
        wide += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"XFD" + QByteArray::number(r) + "\"><v>9</v></c></row>";
    const auto farColumns = readXlsx({{"xl/worksheets/sheet1.xml", sheet(wide)}});
    ASSERT_TRUE(farColumns.ok());
    EXPECT_EQ(farColumns.value().size(), 20000);
    for (const QStringList& row : farColumns.value())
        ASSERT_TRUE(row.isEmpty());

    // The directory claims 1500 MiB uncompressed for a tiny sheet; since the data itself is small,
    // only the stated size can cause the refusal.
    const auto huge = readXlsx({{"xl/worksheets/sheet1.xml", sheet("<row r=\"1\"/>"), 1500u * 1024 * 1024}});
    EXPECT_FALSE(huge.ok());
}

TEST_F(SheetReaderTest, ADamagedOrMissingStringTableImportsNothing)
{
    const QByteArray cells = sheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
                                   "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>2</v></c></row>");
    // The string table ends mid-element, so the whole import fails with a message holding 损坏.
    const auto broken = readXlsx({{"xl/sharedStrings.xml", "<sst><si><t>甲公司</t></si><si><t>乙"},
                                  {"xl/worksheets/sheet1.xml", cells}});
    EXPECT_FALSE(broken.ok());
    EXPECT_TRUE(broken.error().contains(QStringLiteral("损坏"))) << broken.error().toStdString();

    // A well-formed table with a single string, while A2 asks for index 2, also fails rather than
    // giving an empty cell.
    const auto missingEntry = readXlsx({{"xl/sharedStrings.xml", "<sst><si><t>甲公司</t></si></sst>"},
                                        {"xl/worksheets/sheet1.xml", cells}});
    EXPECT_FALSE(missingEntry.ok());

    // Cells of type "s" with no string table at all fail as well.
    const auto noTable = readXlsx({{"xl/worksheets/sheet1.xml", cells}});
    EXPECT_FALSE(noTable.ok());

    // A sheet cut off inside a cell is refused.
    const auto truncatedSheet = readXlsx({{"xl/worksheets/sheet1.xml", sheet("<row r=\"1\"><c><v>1</v>")}});
    EXPECT_FALSE(truncatedSheet.ok());
}

namespace {
// Copies the UTF-16 code units as they lie in memory, which gives UTF-16 LE bytes on a
// little-endian host.
QByteArray utf16le(const QString& text) { return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2); }
} // namespace

// A workbook as Excel keeps it after sheets were deleted and moved: the first sheet in the workbook's
// order is sheet3.xml in another folder, the second is sheet2.xml, and sheet1.xml is gone.
TEST_F(SheetReaderTest, TheFirstSheetIsFoundThroughTheWorkbookWhateverItsPartName)
{
    // The first sheet in workbook order names rId7, whose relationship has an absolute target
    // under /xl/moved. The second sheet's target is relative to xl/, and neither is named
    // sheet1.xml.
    const QByteArray workbook =
        "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
        "<sheet name=\"租户\" sheetId=\"3\" r:id=\"rId7\"/><sheet name=\"旧表\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>";
    const QByteArray relationships =
        "<Relationships><Relationship Id=\"rId2\" Type=\"http://x/relationships/worksheet\" Target=\"worksheets/sheet2.xml\"/>"
        "<Relationship Id=\"rId7\" Type=\"http://x/relationships/worksheet\" Target=\"/xl/moved/sheet3.xml\"/>"
        "<Relationship Id=\"rId9\" Type=\"http://x/relationships/sharedStrings\" Target=\"strings.xml\"/>"
        "<Relationship Id=\"rId8\" Type=\"http://x/relationships/styles\" Target=\"styles.xml\"/></Relationships>";
    // A rich-text string in runs, an inline string, and a day number shown as a date by its style.
    const QByteArray strings = "<sst><si><r><t>甲</t></r><r><rPr><b/></rPr><t>公司</t></r><rPh><t>コウ</t></rPh></si></sst>";
    // Style 1 uses custom format 164 and style 2 built-in format 14, both dates, while style 3
    // uses built-in format 2, so only C1 and D1 become dates.
    const QByteArray styles = "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"yyyy/m/d;@\"/></numFmts>"
                              "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"14\"/><xf numFmtId=\"2\"/></cellXfs></styleSheet>";
    const auto rows = readXlsx(
        {{"xl/workbook.xml", workbook},
         {"xl/_rels/workbook.xml.rels", relationships},
         {"xl/strings.xml", strings},
         {"xl/styles.xml", styles},
         {"xl/worksheets/sheet2.xml", sheet("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>旧表</t></is></c></row>")},
         {"xl/moved/sheet3.xml",
          sheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>A#101</t></is></c>"
                "<c r=\"C1\" s=\"1\"><v>45306</v></c><c r=\"D1\" s=\"2\"><v>59</v></c><c r=\"E1\" s=\"3\"><v>45306</v></c></row>")}});
    ASSERT_TRUE(rows.ok()) << rows.error().toStdString();
    // The rich-text runs join into one string with the phonetic run left out, and the cell of
    // style 3 keeps its raw number.
    EXPECT_EQ(rows.value(), (SheetReader::Rows{{QStringLiteral("甲公司"), QStringLiteral("A#101"), QStringLiteral("2024-01-15"),
                                               QStringLiteral("1900-02-28"), QStringLiteral("45306")}}));
}

TEST_F(SheetReaderTest, AWorkbookTheProgramExportedReadsBackAsItWasWritten)
{
    const QString path = dir.filePath(QStringLiteral("export.xlsx"));
    QString error;
    // XlsxExport writes a header row and two data rows; the number 1125.5 must read back as the
    // text "1125.5".
    ASSERT_TRUE(XlsxExport::write(path, {QStringLiteral("房号"), QStringLiteral("客户名称"), QStringLiteral("金额")},
                                  {{QStringLiteral("A#101"), QStringLiteral("甲公司"), 1125.5}, {QStringLiteral("B#2"), QString(), 0}}, &error))
        << error.toStdString();
    const auto rows = SheetReader::read(path);
    ASSERT_TRUE(rows.ok()) << rows.error().toStdString();
    // Three rows come back, a header plus two; only the first data row is compared cell by cell.
    ASSERT_EQ(rows.value().size(), 3);
    EXPECT_EQ(rows.value()[0], (QStringList{QStringLiteral("房号"), QStringLiteral("客户名称"), QStringLiteral("金额")}));
    EXPECT_EQ(rows.value()[1], (QStringList{QStringLiteral("A#101"), QStringLiteral("甲公司"), QStringLiteral("1125.5")}));
}

// CSV as Excel and WPS save it: a remark typed with Alt+Enter is one quoted cell holding a line break.
TEST_F(SheetReaderTest, CsvCellsMayHoldLineBreaksCommasAndQuotesInEveryEncoding)
{
    using Rows = SheetReader::Rows;
    const QString remark = QStringLiteral("押金已退\n余款下月结清");
    // Each case is written to the same t.csv, truncated first, and read back.
    const struct {
        const char* name;
        QByteArray bytes;
        Rows expected;
    } cases[] = {
        {"line break in a quoted cell, CRLF", QByteArray("A#101,\"\xE6\x8A\xBC\xE9\x87\x91\xE5\xB7\xB2\xE9\x80\x80\r\n\xE4\xBD\x99\xE6\xAC\xBE\xE4\xB8\x8B\xE6\x9C\x88\xE7\xBB\x93\xE6\xB8\x85\"\r\nA#102,\r\n"),
         Rows{{QStringLiteral("A#101"), QStringLiteral("押金已退\r\n余款下月结清")}, {QStringLiteral("A#102"), QString()}}},
        {"LF only, comma and doubled quote", QByteArray("1,\"a,b\",\"say \"\"hi\"\"\"\n2,c,d"),
         Rows{{QStringLiteral("1"), QStringLiteral("a,b"), QStringLiteral("say \"hi\"")}, {QStringLiteral("2"), QStringLiteral("c"), QStringLiteral("d")}}},
        {"UTF-8 with a BOM", QByteArray("\xEF\xBB\xBF") + QStringLiteral("房号,备注\n\"A#1\",\"%1\"\n").arg(remark).toUtf8(),
         Rows{{QStringLiteral("房号"), QStringLiteral("备注")}, {QStringLiteral("A#1"), remark}}},
        {"GBK", QByteArray("\xB7\xBF\xBA\xC5,\"\xC0\xEE\n\xCB\xC4\"\r\n"), Rows{{QStringLiteral("房号"), QStringLiteral("李\n四")}}},
        {"UTF-16 LE", QByteArray("\xFF\xFE") + utf16le(QStringLiteral("a,\"b\nc\"\r\n")),
         Rows{{QStringLiteral("a"), QStringLiteral("b\nc")}}},
    };
    // Line breaks inside quotes are kept as they are (CRLF stays CRLF), while the line end closing
    // a record is dropped. A trailing comma gives an empty last cell, and a doubled quote inside
    // quotes becomes one quote.
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("t.csv"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        const auto rows = SheetReader::read(path);
        ASSERT_TRUE(rows.ok()) << c.name << ": " << rows.error().toStdString();
        EXPECT_EQ(rows.value(), c.expected) << c.name;
    }
}

// The reading program is a program of its own: when it is missing, or writes without end, the
// reading says so and ends.
TEST_F(SheetReaderTest, AMissingOrRunawayReadingProgramEndsTheReadingWithAReason)
{
    // The reader program is set through a static call, so it outlives this test; the last line
    // restores the one the build configured.
    const QString path = legacyNoise();
    SheetReader::setXlsReader(dir.filePath(QStringLiteral("no-such-reader")));
    const auto missing = SheetReader::read(path);
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().contains(QStringLiteral("无法启动读取程序"))) << missing.error().toStdString();
    // This program prints without end; the reading must stop it and fail with a message holding
    // 分批导入, rather than reading forever.
    SheetReader::setXlsReader(QStringLiteral("/usr/bin/yes"));
    const auto flood = SheetReader::read(path);
    EXPECT_FALSE(flood.ok());
    EXPECT_TRUE(flood.error().contains(QStringLiteral("分批导入"))) << flood.error().toStdString();
    SheetReader::setXlsReader(QStringLiteral(LUMINGLU_XLS_READER));
}

TEST_F(SheetReaderTest, ALegacyFileThatIsNoWorkbookIsRefusedByTheReadingProcess)
{
    const QString path = legacyNoise();
    // With the configured reader the noise file is still refused, this time by the reader program
    // itself.
    const auto rows = SheetReader::read(path);
    EXPECT_FALSE(rows.ok());
}
