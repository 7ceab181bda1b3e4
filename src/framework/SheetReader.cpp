#include "framework/SheetReader.h"

#include "framework/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <freexl.h>
#include <unzip.h>

namespace SheetReader {
namespace {
// Files bigger than this are not the office's tenant lists.
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;
constexpr qint64 MaxEntrySize = 256 * 1024 * 1024;

Result<Rows> failure() { return Result<Rows>::failure(NotAWorkbook); }

bool readEntry(unzFile zip, const char* name, QByteArray* content)
{
    if (unzLocateFile(zip, name, 0) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK)
        return false;
    char buffer[65536];
    int read = 0;
    while ((read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
        content->append(buffer, read);
        if (content->size() > MaxEntrySize)
            break;
    }
    unzCloseCurrentFile(zip);
    return read == 0;
}

QStringList sharedStrings(const QByteArray& xml)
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
    return strings;
}

// "C12" → column 2.
int columnOf(QStringView reference)
{
    int column = 0;
    for (QChar c : reference) {
        if (!c.isLetter())
            break;
        column = column * 26 + (c.toUpper().unicode() - 'A' + 1);
    }
    return column - 1;
}

Rows sheetRows(const QByteArray& xml, const QStringList& strings, bool* ok)
{
    Rows rows;
    QXmlStreamReader reader(xml);
    int rowIndex = -1;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QLatin1String("row")) {
            const int number = reader.attributes().value(QLatin1String("r")).toInt();
            rowIndex = number > 0 ? number - 1 : rowIndex + 1;
            while (rows.size() <= rowIndex)
                rows.append(QStringList());
            continue;
        }
        if (reader.name() != QLatin1String("c") || rowIndex < 0)
            continue;
        const QStringView reference = reader.attributes().value(QLatin1String("r"));
        const QString type = reader.attributes().value(QLatin1String("t")).toString();
        const int column = reference.isEmpty() ? rows[rowIndex].size() : columnOf(reference);
        QString value;
        while (!(reader.isEndElement() && reader.name() == QLatin1String("c")) && !reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && (reader.name() == QLatin1String("v") || reader.name() == QLatin1String("t")))
                value += reader.readElementText();
        }
        if (type == QLatin1String("s"))
            value = strings.value(value.toInt());
        if (column < 0 || column > 16383)
            continue;
        QStringList& cells = rows[rowIndex];
        while (cells.size() <= column)
            cells.append(QString());
        cells[column] = value;
    }
    *ok = !reader.hasError();
    return rows;
}

QString cellText(const FreeXL_CellValue& cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return QString::number(cell.value.double_value, 'g', 15);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(cell.value.text_value);
    default:
        return {};
    }
}

QStringList csvFields(const QString& line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    return fields;
}
} // namespace

Result<Rows> read(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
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
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return failure();
    QByteArray strings, sheet;
    readEntry(zip, "xl/sharedStrings.xml", &strings);
    const bool hasSheet = readEntry(zip, "xl/worksheets/sheet1.xml", &sheet);
    unzClose(zip);
    if (!hasSheet)
        return failure();
    bool ok = false;
    Rows rows = sheetRows(sheet, sharedStrings(strings), &ok);
    if (!ok)
        return failure();
    return rows;
}

Result<Rows> readXls(const QString& path)
{
    const void* handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        return failure();
    }
    Rows rows;
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rowCount, &columnCount) != FREEXL_OK) {
        freexl_close(handle);
        return failure();
    }
    for (unsigned int r = 0; r < rowCount; ++r) {
        QStringList cells;
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue cell;
            cells << (freexl_get_cell_value(handle, r, c, &cell) == FREEXL_OK ? cellText(cell) : QString());
        }
        rows << cells;
    }
    freexl_close(handle);
    return rows;
}

Result<Rows> readCsv(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure();
    const QByteArray bytes = file.readAll();
    const bool unicodeMark = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (bytes.contains('\0') && !unicodeMark)
        return failure(); // binary data is no list of tenants
    const Result<TextCodec::DecodedText> decoded = TextCodec::decodeFile(bytes);
    if (!decoded)
        return Result<Rows>::failure(decoded.error());
    const QString& text = decoded.value().text;
    Rows rows;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        QString trimmed = line;
        if (trimmed.endsWith(QLatin1Char('\r')))
            trimmed.chop(1);
        rows << csvFields(trimmed);
    }
    while (!rows.isEmpty() && rows.last().join(QString()).isEmpty())
        rows.removeLast();
    return rows;
}

} // namespace SheetReader
