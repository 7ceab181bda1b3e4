/*
 * Reads the first sheet of an .xlsx, .xls or .csv file into rows of cell texts, refusing oversized
 * files before looking at the suffix. An .xlsx is opened as a zip package: the workbook and its
 * relationships locate the first sheet, shared strings and styles. The styles mark which cell
 * styles show dates, and the cells are placed by their references, with shared-string indexes and
 * date serials turned into text. An .xls goes to a separate reading program under time and memory
 * limits, whose length-prefixed output and exit code are checked. A .csv is decoded through
 * TextCodec and split by RFC 4180 quoting.
 */
#include "framework/SheetReader.h"

#include "framework/TextCodec.h"
#include "framework/XlsRows.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QXmlStreamReader>

#include <unzip.h>

#include <algorithm>
#include <cstring>

#include <sys/resource.h>

namespace SheetReader {
namespace {
// Files bigger than this are not the office's tenant lists, and no sheet of one is larger.
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;
// Bounds each decompressed package entry and the .xls program's output. A small compressed file
// can inflate far beyond MaxFileSize, so entries need their own limit.
constexpr qint64 MaxEntrySize = 128 * 1024 * 1024;

Result<Rows> failure() { return Result<Rows>::failure(NotAWorkbook); }
Result<Rows> damaged(const QString& what)
{
    return Result<Rows>::failure(QStringLiteral("表格文件已经损坏（%1），没有导入任何数据。").arg(what));
}
Result<Rows> tooLarge()
{
    return Result<Rows>::failure(QStringLiteral("表格超过%1行或文件过大，请分批导入。").arg(MaxRows));
}

// The reading program of .xls files may take this long and this much memory.
constexpr qint64 MaxXlsMilliseconds = 60 * 1000;
// A 2 GiB address-space limit for the reading program, applied through RLIMIT_AS.
constexpr rlim_t MaxXlsMemory = rlim_t(2) * 1024 * 1024 * 1024;

// Set by setXlsReader; empty means the default program.
QString& chosenXlsReader()
{
    static QString program;
    return program;
}

// Without a chosen program, luminglu-xls next to the running executable is used.
QString xlsReader()
{
    const QString& chosen = chosenXlsReader();
    return chosen.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/luminglu-xls") : chosen;
}

// Runs in the reading program between fork and exec. A sanitized build reserves far more address
// space than it uses, so it runs without the limit.
void limitMemory()
{
#if !defined(__SANITIZE_ADDRESS__) && !(defined(__has_feature) && __has_feature(address_sanitizer))
    // Soft and hard limits are equal, so the child cannot raise its own limit.
    const rlimit memory{MaxXlsMemory, MaxXlsMemory};
    ::setrlimit(RLIMIT_AS, &memory);
#endif
}

enum class Entry { Read, Missing, Damaged, TooLarge };

// Appends the named entry to content. The declared size is checked first, then the bytes actually
// read are counted, since the header's size need not match the data.
Entry readEntry(unzFile zip, const char* name, QByteArray* content)
{
    if (unzLocateFile(zip, name, 0) != UNZ_OK)
        return Entry::Missing;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return Entry::Damaged;
    if (info.uncompressed_size > static_cast<ZPOS64_T>(MaxEntrySize))
        return Entry::TooLarge;
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return Entry::Damaged;
    char buffer[65536];
    int read = 0;
    while ((read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
        if (content->size() + read > MaxEntrySize) {
            unzCloseCurrentFile(zip);
            return Entry::TooLarge;
        }
        content->append(buffer, read);
    }
    // The entry's checksum is tested when it is closed.
    const bool whole = unzCloseCurrentFile(zip) == UNZ_OK && read == 0;
    return whole ? Entry::Read : Entry::Damaged;
}

// The part a relationship points at, as a name inside the package: targets are relative to the
// folder of the part that holds them ("worksheets/sheet2.xml" from xl/) or absolute ("/xl/...").
QString partName(const QString& folder, const QString& target)
{
    // Example: folder "xl" and target "worksheets/sheet2.xml" give "xl/worksheets/sheet2.xml";
    // "/xl/styles.xml" gives "xl/styles.xml"; ".." drops the last folder.
    QStringList parts = target.startsWith(QLatin1Char('/')) ? QStringList() : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& step : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (step == QLatin1String(".."))
            parts.removeLast();
        else if (step != QLatin1String("."))
            parts << step;
    }
    return parts.join(QLatin1Char('/'));
}

// Where the workbook keeps its first sheet, its shared strings and its styles.
struct WorkbookParts {
    // Used when workbook.xml or its relationships are missing or name no other part.
    QString firstSheet = QStringLiteral("xl/worksheets/sheet1.xml");
    QString sharedStrings = QStringLiteral("xl/sharedStrings.xml");
    QString styles = QStringLiteral("xl/styles.xml");
};

// The first sheet element with an id attribute is taken, matched by its local name whatever its
// prefix. Its relationship then gives the sheet's part, and the relationship types ending
// /sharedStrings and /styles give the other two.
WorkbookParts workbookParts(const QByteArray& workbook, const QByteArray& relationships)
{
    WorkbookParts parts;
    QString firstSheetId;
    QXmlStreamReader book(workbook);
    while (!book.atEnd() && firstSheetId.isEmpty()) {
        book.readNext();
        if (book.isStartElement() && book.name() == QLatin1String("sheet")) {
            for (const QXmlStreamAttribute& attribute : book.attributes()) {
                if (attribute.name() == QLatin1String("id"))
                    firstSheetId = attribute.value().toString();
            }
        }
    }
    QXmlStreamReader rels(relationships);
    while (!rels.atEnd()) {
        rels.readNext();
        if (!rels.isStartElement() || rels.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes attributes = rels.attributes();
        const QString target = partName(QStringLiteral("xl"), attributes.value(QLatin1String("Target")).toString());
        const QStringView type = attributes.value(QLatin1String("Type"));
        if (attributes.value(QLatin1String("Id")) == firstSheetId)
            parts.firstSheet = target;
        else if (type.endsWith(QLatin1String("/sharedStrings")))
            parts.sharedStrings = target;
        else if (type.endsWith(QLatin1String("/styles")))
            parts.styles = target;
    }
    return parts;
}

// Whether an Excel number format shows a date: the built-in date formats, or a format whose
// code has a year or a day outside quoted text and brackets.
bool isDateFormat(int id, const QString& code)
{
    // Built-in formats are matched by id, since customFormats holds only the numFmt entries, so a
    // built-in id has an empty code here.
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return true;
    // Example: "yyyy/m/d" is a date, while "0\"d\"" and "[$-804]0" are not. An 'm' alone is not
    // tested, so a code showing only months is not a date here.
    bool quoted = false;
    int bracket = 0;
    for (const QChar c : code) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('['))
            ++bracket;
        else if (!quoted && c == QLatin1Char(']'))
            --bracket;
        else if (!quoted && bracket == 0 && (c == QLatin1Char('y') || c == QLatin1Char('Y') || c == QLatin1Char('d') || c == QLatin1Char('D')))
            return true;
    }
    return false;
}

// For each cell style (the s attribute of a cell), whether it shows its number as a date.
QList<bool> dateStyles(const QByteArray& styles)
{
    QHash<int, QString> customFormats;
    QList<bool> dated;
    QXmlStreamReader reader(styles);
    bool inCellFormats = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("numFmt")) {
            customFormats.insert(reader.attributes().value(QLatin1String("numFmtId")).toInt(),
                                 reader.attributes().value(QLatin1String("formatCode")).toString());
        } else if (reader.isStartElement() && reader.name() == QLatin1String("cellXfs")) {
            inCellFormats = true;
        } else if (reader.isEndElement() && reader.name() == QLatin1String("cellXfs")) {
            inCellFormats = false;
        } else if (inCellFormats && reader.isStartElement() && reader.name() == QLatin1String("xf")) {
            const int id = reader.attributes().value(QLatin1String("numFmtId")).toInt();
            dated << isDateFormat(id, customFormats.value(id));
            // Skips the xf's children, so nothing nested in it is read as another element.
            reader.skipCurrentElement();
        }
    }
    return dated;
}

// An Excel day number as "yyyy-mm-dd" (day 1 is 1900-01-01; Excel counts a 29 February 1900).
QString excelDay(const QString& value)
{
    bool number = false;
    const double serial = value.toDouble(&number);
    if (!number || serial < 1 || serial > 2958465)
        return value;
    const qint64 day = static_cast<qint64>(serial);
    return QDate(1899, 12, 31).addDays(day < 60 ? day : day - 1).toString(QStringLiteral("yyyy-MM-dd"));
}

// Each si becomes one string: all its t runs joined in order. An si without text gives "", so the
// indexes stay aligned.
Result<QStringList> sharedStrings(const QByteArray& xml)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    QString current;
    bool inItem = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("si")) {
            inItem = true;
            current.clear();
        } else if (reader.isStartElement() && reader.name() == QLatin1String("t") && inItem) {
            current += reader.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (reader.isStartElement() && (reader.name() == QLatin1String("rPh") || reader.name() == QLatin1String("phoneticPr"))) {
            reader.skipCurrentElement(); // pronunciation guides are no part of the text
        } else if (reader.isEndElement() && reader.name() == QLatin1String("si")) {
            strings << current;
            inItem = false;
        }
    }
    // A parse error becomes the damaged-file message in readXlsx.
    if (reader.hasError())
        return Result<QStringList>::failure(reader.errorString());
    return strings;
}

// "C12" → column 2; a reference past the sheet's last column (XFD) gives -1.
int columnOf(QStringView reference)
{
    int column = 0;
    for (QChar c : reference) {
        if (!c.isLetter())
            break;
        column = column * 26 + (c.toUpper().unicode() - 'A' + 1);
        if (column > 16384)
            return -1;
    }
    return column - 1;
}

Result<Rows> sheetRows(const QByteArray& xml, const QStringList* strings, const QList<bool>& dated)
{
    Rows rows;
    QXmlStreamReader reader(xml);
    // Stays -1 until the first row element, so cells before it are ignored.
    int rowIndex = -1;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QLatin1String("row")) {
            const qint64 number = reader.attributes().value(QLatin1String("r")).toLongLong();
            // r is 1-based; without it, or when it is 0, the row follows the previous one.
            // Example: r="5" gives index 4, and empty rows 0..3 are added.
            const qint64 next = number > 0 ? number - 1 : rowIndex + 1;
            // Checked before padding, so a huge r cannot make rows allocate that many lists.
            if (next >= MaxRows)
                return tooLarge();
            rowIndex = static_cast<int>(next);
            while (rows.size() <= rowIndex)
                rows.append(QStringList());
            continue;
        }
        if (reader.name() != QLatin1String("c") || rowIndex < 0)
            continue;
        const QStringView reference = reader.attributes().value(QLatin1String("r"));
        const QString type = reader.attributes().value(QLatin1String("t")).toString();
        const int style = reader.attributes().value(QLatin1String("s")).toInt();
        // A cell without a reference goes after the cells the row holds so far.
        const int column = reference.isEmpty() ? rows[rowIndex].size() : columnOf(reference);
        QString value;
        // Collects v and inline-string t text up to the cell's end, so the reader is left after
        // the cell even when it is dropped below.
        while (!(reader.isEndElement() && reader.name() == QLatin1String("c")) && !reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && (reader.name() == QLatin1String("v") || reader.name() == QLatin1String("t")))
                value += reader.readElementText();
        }
        if (type == QLatin1String("s")) {
            bool number = false;
            const int index = value.toInt(&number);
            // A shared-string cell with no table, a non-number or an out-of-range index fails the
            // whole read.
            if (!strings || !number || index < 0 || index >= strings->size())
                return damaged(QStringLiteral("共享字符串表中没有第%1项").arg(value));
            value = strings->at(index);
        } else if (type.isEmpty() && style > 0 && style < dated.size() && dated.at(style)) {
            value = excelDay(value);
        }
        // Only the first columns hold a tenant list; cells far to the right are not kept.
        if (column < 0 || column >= MaxColumns)
            continue;
        QStringList& cells = rows[rowIndex];
        while (cells.size() <= column)
            cells.append(QString());
        cells[column] = value;
    }
    if (reader.hasError())
        return damaged(reader.errorString());
    return rows;
}

// The rows the reading program wrote; false when the stream is cut short or claims more than it holds.
bool parseXlsRows(const QByteArray& data, Rows* rows)
{
    qsizetype at = 0;
    const auto take = [&](quint32* value) {
        if (data.size() - at < static_cast<qsizetype>(sizeof *value))
            return false;
        std::memcpy(value, data.constData() + at, sizeof *value);
        at += sizeof *value;
        return true;
    };
    while (at < data.size()) {
        quint32 count = 0;
        if (!take(&count) || count > static_cast<quint32>(MaxColumns))
            return false;
        QStringList cells;
        for (quint32 c = 0; c < count; ++c) {
            quint32 length = 0;
            // The length is compared with the bytes left, so a claimed length cannot read past the
            // end.
            if (!take(&length) || length > static_cast<quint32>(data.size() - at))
                return false;
            cells << QString::fromUtf8(data.constData() + at, length);
            at += length;
        }
        rows->append(cells);
    }
    return true;
}

// The records of a CSV text as RFC 4180 reads them: a quoted cell may hold commas, doubled quotes and
// line breaks; records end at CRLF or LF outside quotes.
Rows csvRecords(const QString& text)
{
    Rows rows;
    QStringList fields;
    QString field;
    bool quoted = false;
    const auto endRecord = [&] {
        fields << field;
        rows << fields;
        fields.clear();
        field.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c != QLatin1Char('"'))
                field += c;
            else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                field += text.at(++i);
            else
                quoted = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            endRecord();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            continue;
        } else {
            field += c;
        }
    }
    // A last record without a line break is kept; a text ending in a line break adds no empty
    // record.
    if (!field.isEmpty() || !fields.isEmpty())
        endRecord();
    return rows;
}
} // namespace

Result<Rows> read(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The size limit applies to every suffix; a missing file has size 0 and fails later when it is
    // opened.
    if (QFileInfo(path).size() > MaxFileSize)
        return failure();
    if (suffix == QLatin1String("xlsx"))
        return readXlsx(path);
    if (suffix == QLatin1String("xls"))
        return readXls(path);
    if (suffix == QLatin1String("csv"))
        return readCsv(path);
    return failure();
}

Result<Rows> readXlsx(const QString& path)
{
    // encodeName gives the path in the local file-name encoding that minizip expects.
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return failure();
    // The first sheet in the workbook's order, wherever the workbook keeps it: Excel keeps a sheet's
    // part name when sheets are deleted or moved.
    QByteArray workbook, relationships, stringsXml, stylesXml, sheet;
    const bool described = readEntry(zip, "xl/workbook.xml", &workbook) == Entry::Read &&
                           readEntry(zip, "xl/_rels/workbook.xml.rels", &relationships) == Entry::Read;
    const WorkbookParts parts = described ? workbookParts(workbook, relationships) : WorkbookParts{};
    // All three parts are read before the zip is closed; missing strings or styles are allowed.
    const Entry strings = readEntry(zip, parts.sharedStrings.toUtf8().constData(), &stringsXml);
    const Entry styles = readEntry(zip, parts.styles.toUtf8().constData(), &stylesXml);
    const Entry sheetEntry = readEntry(zip, parts.firstSheet.toUtf8().constData(), &sheet);
    unzClose(zip);
    if (sheetEntry == Entry::Missing)
        return failure();
    // Size is tested before damage, so an oversized part gets the split-your-import message.
    if (sheetEntry == Entry::TooLarge || strings == Entry::TooLarge || styles == Entry::TooLarge)
        return tooLarge();
    if (sheetEntry == Entry::Damaged || strings == Entry::Damaged || styles == Entry::Damaged)
        return damaged(QStringLiteral("压缩数据损坏"));
    const QList<bool> dated = styles == Entry::Read ? dateStyles(stylesXml) : QList<bool>();
    // Without shared strings, any s-typed cell fails as damaged.
    if (strings == Entry::Missing)
        return sheetRows(sheet, nullptr, dated);
    const Result<QStringList> table = sharedStrings(stringsXml);
    if (!table)
        return damaged(table.error());
    return sheetRows(sheet, &table.value(), dated);
}

// An empty program restores the default reader.
void setXlsReader(const QString& program) { chosenXlsReader() = program; }

Result<Rows> readXls(const QString& path)
{
    // libfreexl runs in a program of its own, where a fault of the library cannot end this one.
    QProcess reader;
    reader.setProgram(xlsReader());
    reader.setArguments({path});
    reader.setStandardErrorFile(QProcess::nullDevice());
    // Runs in the child after fork, so only the reading program gets the memory limit.
    reader.setChildProcessModifier([] { limitMemory(); });
    reader.start(QIODevice::ReadOnly);
    if (!reader.waitForStarted())
        return damaged(QStringLiteral("无法启动读取程序 %1").arg(xlsReader()));
    QByteArray data;
    QElapsedTimer elapsed;
    elapsed.start();
    // Polls every 100 ms and drains stdout each round, so the child never blocks on a full pipe
    // and the size and time limits are checked as it runs.
    while (reader.state() != QProcess::NotRunning) {
        reader.waitForReadyRead(100);
        data += reader.readAllStandardOutput();
        if (data.size() > MaxEntrySize || elapsed.elapsed() > MaxXlsMilliseconds) {
            reader.kill();
            // Waiting after kill collects the child before returning.
            reader.waitForFinished();
            return data.size() > MaxEntrySize ? tooLarge() : damaged(QStringLiteral("读取超时"));
        }
    }
    // Picks up output written between the last poll and the exit.
    data += reader.readAllStandardOutput();
    // A crash, including one caused by the memory limit, counts as damage.
    if (reader.exitStatus() != QProcess::NormalExit)
        return damaged(QStringLiteral("读取程序异常退出"));
    switch (reader.exitCode()) {
    case XlsRows::Read:
        break;
    case XlsRows::TooLarge:
        return tooLarge();
    case XlsRows::NotAWorkbook:
        return failure();
    default:
        return damaged(QStringLiteral("读取中断"));
    }
    Rows rows;
    if (!parseXlsRows(data, &rows))
        return damaged(QStringLiteral("数据不完整"));
    return rows;
}

Result<Rows> readCsv(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure();
    const QByteArray bytes = file.readAll();
    // UTF-16 text holds NUL bytes, so a UTF-16 byte-order mark exempts the file from the binary
    // test.
    const bool unicodeMark = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (bytes.contains('\0') && !unicodeMark)
        return failure(); // binary data is no list of tenants
    const Result<TextCodec::DecodedText> decoded = TextCodec::decodeFile(bytes);
    if (!decoded)
        return Result<Rows>::failure(decoded.error());
    Rows rows = csvRecords(decoded.value().text);
    // Trailing records whose cells are all empty, such as ",,", are dropped; empty records between
    // data are kept.
    while (!rows.isEmpty() && rows.last().join(QString()).isEmpty())
        rows.removeLast();
    return rows;
}

} // namespace SheetReader
