#include "QtPrinters.h"
#include "framework/SheetReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

namespace {
struct ZipEntry {
    QByteArray name;
    QByteArray data;
    quint32 claimedSize = 0; // the uncompressed size the directory states; 0: the real one
};

void put16(QByteArray& out, quint16 v) { out.append(char(v & 0xFF)).append(char(v >> 8)); }
void put32(QByteArray& out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// A zip archive of stored (uncompressed) entries, written by hand so that a test can state what
// no real spreadsheet program would.
QByteArray storedZip(const QList<ZipEntry>& entries)
{
    QByteArray out, directory;
    for (const ZipEntry& e : entries) {
        const quint32 crc = crc32(0, reinterpret_cast<const Bytef*>(e.data.constData()), e.data.size());
        const quint32 size = e.data.size();
        const quint32 claimed = e.claimedSize ? e.claimedSize : size;
        const quint32 offset = out.size();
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
        put32(directory, 0), put32(directory, offset);
        directory += e.name;
    }
    const quint32 start = out.size();
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0), put16(out, 0), put16(out, entries.size()), put16(out, entries.size());
    put32(out, directory.size()), put32(out, start), put16(out, 0);
    return out;
}

QByteArray sheet(const QByteArray& rows)
{
    return "<?xml version=\"1.0\"?><worksheet><sheetData>" + rows + "</sheetData></worksheet>";
}
} // namespace

class SheetReaderTest : public ::testing::Test {
protected:
    Result<SheetReader::Rows> readXlsx(const QList<ZipEntry>& entries)
    {
        const QString path = dir.filePath(QStringLiteral("t.xlsx"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(storedZip(entries));
        file.close();
        return SheetReader::read(path);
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
    EXPECT_EQ(rows.value(), (SheetReader::Rows{{QStringLiteral("甲公司"), QString(), QStringLiteral("张三")},
                                               {QStringLiteral("42")}}));
}

TEST_F(SheetReaderTest, CraftedSheetsAreRefusedOrBoundedWithoutExhaustingMemory)
{
    const auto farRow = readXlsx({{"xl/worksheets/sheet1.xml", sheet("<row r=\"2000000000\"><c><v>1</v></c></row>")}});
    EXPECT_FALSE(farRow.ok());
    EXPECT_TRUE(farRow.error().contains(QStringLiteral("分批导入")));

    QByteArray wide;
    for (int r = 1; r <= 20000; ++r)
        wide += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"XFD" + QByteArray::number(r) + "\"><v>9</v></c></row>";
    const auto farColumns = readXlsx({{"xl/worksheets/sheet1.xml", sheet(wide)}});
    ASSERT_TRUE(farColumns.ok());
    EXPECT_EQ(farColumns.value().size(), 20000);
    for (const QStringList& row : farColumns.value())
        ASSERT_TRUE(row.isEmpty());

    const auto huge = readXlsx({{"xl/worksheets/sheet1.xml", sheet("<row r=\"1\"/>"), 1500u * 1024 * 1024}});
    EXPECT_FALSE(huge.ok());
}

TEST_F(SheetReaderTest, ADamagedOrMissingStringTableImportsNothing)
{
    const QByteArray cells = sheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
                                   "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>2</v></c></row>");
    const auto broken = readXlsx({{"xl/sharedStrings.xml", "<sst><si><t>甲公司</t></si><si><t>乙"},
                                  {"xl/worksheets/sheet1.xml", cells}});
    EXPECT_FALSE(broken.ok());
    EXPECT_TRUE(broken.error().contains(QStringLiteral("损坏"))) << broken.error().toStdString();

    const auto missingEntry = readXlsx({{"xl/sharedStrings.xml", "<sst><si><t>甲公司</t></si></sst>"},
                                        {"xl/worksheets/sheet1.xml", cells}});
    EXPECT_FALSE(missingEntry.ok());

    const auto noTable = readXlsx({{"xl/worksheets/sheet1.xml", cells}});
    EXPECT_FALSE(noTable.ok());

    const auto truncatedSheet = readXlsx({{"xl/worksheets/sheet1.xml", sheet("<row r=\"1\"><c><v>1</v>")}});
    EXPECT_FALSE(truncatedSheet.ok());
}

TEST_F(SheetReaderTest, ALegacyFileThatIsNoWorkbookIsRefusedByTheReadingProcess)
{
    const QString path = dir.filePath(QStringLiteral("t.xls"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(4096, '\x7F'));
    file.close();
    const auto rows = SheetReader::read(path);
    EXPECT_FALSE(rows.ok());
}
