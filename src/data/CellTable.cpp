/*
 * Stores result rows compactly in memory. Each row becomes one record: a tag byte per column, then
 * payload offsets every ColumnsPerMark columns, then the packed values, copied into chunked
 * storage that m_records points into. appendRow takes either a stepped SQLite statement or server
 * text cells and picks the narrowest tag for each value. cell() jumps to the nearest mark and
 * skips the payloads before the column, and value() and number() decode that tag. Records hold no
 * width, so the one reset() sets is used to read them all.
 */
#include "data/CellTable.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace {
template <typename T>
T read(const char* at)
{
    // memcpy because payloads are packed and need not be aligned.
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <typename T>
void append(std::string& record, T value)
{
    // Native byte order, read back on the same machine by read().
    record.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T>
bool fits(std::int64_t integer)
{
    return integer >= std::numeric_limits<T>::min() && integer <= std::numeric_limits<T>::max();
}

// A text's or blob's length: seven bits a byte, low bits first.
void appendLength(std::string& record, std::uint32_t length)
{
    // 300 becomes 0xAC 0x02; lengths below 128 take one byte.
    while (length >= 0x80) {
        record.push_back(static_cast<char>(0x80 | (length & 0x7F)));
        length >>= 7;
    }
    record.push_back(static_cast<char>(length));
}

// A server's text of a double: its shortest exact digits, or NaN, Infinity, -Infinity.
double realOf(const char* text, int size)
{
    double real = 0;
    const auto [end, error] = std::from_chars(text, text + size, real);
    // Only a parse that uses the whole text counts; any other word but the two infinities, "NaN"
    // among them, gives NaN.
    if (error == std::errc() && end == text + size)
        return real;
    const std::string_view word(text, static_cast<std::size_t>(size));
    if (word == "Infinity")
        return std::numeric_limits<double>::infinity();
    if (word == "-Infinity")
        return -std::numeric_limits<double>::infinity();
    return std::numeric_limits<double>::quiet_NaN();
}

const char* readLength(const char* at, std::uint32_t& length)
{
    // Inverse of appendLength: 0xAC 0x02 gives 0x2C | 2<<7 = 300.
    length = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<std::uint8_t>(*at++);
        length |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return at;
    }
}
} // namespace

void CellTable::reset(int width)
{
    m_width = width;
    // Freeing the chunks invalidates every record pointer from before.
    m_records.clear();
    m_chunks.clear();
    m_chunkUsed = 0;
    // With capacity 0 the next keep() starts at FirstChunkSize.
    m_chunkCapacity = 0;
}

void CellTable::encodeInteger(std::int64_t integer, Tag& tag)
{
    // 0 and 1 need no payload; 100 takes Int8, 200 takes Int16, since it exceeds 127.
    if (integer == 0 || integer == 1) {
        tag = integer == 0 ? Tag::Zero : Tag::One;
    } else if (fits<std::int8_t>(integer)) {
        tag = Tag::Int8;
        append(m_payload, static_cast<std::int8_t>(integer));
    } else if (fits<std::int16_t>(integer)) {
        tag = Tag::Int16;
        append(m_payload, static_cast<std::int16_t>(integer));
    } else if (fits<std::int32_t>(integer)) {
        tag = Tag::Int32;
        append(m_payload, static_cast<std::int32_t>(integer));
    } else {
        tag = Tag::Int64;
        append(m_payload, integer);
    }
}

void CellTable::encodeReal(double real, Tag& tag)
{
    // Amounts and readings are mostly whole numbers; -0.0 and the rest keep all eight bytes.
    const bool whole = real >= std::numeric_limits<std::int32_t>::min() &&
                       real <= std::numeric_limits<std::int32_t>::max() && std::trunc(real) == real &&
                       !(real == 0 && std::signbit(real));
    if (whole) {
        tag = Tag::WholeReal;
        append(m_payload, static_cast<std::int32_t>(real));
        return;
    }
    tag = Tag::Real;
    append(m_payload, real);
}

void CellTable::encodeBytes(const void* bytes, int size)
{
    // Length first, no terminator; skip() and bytesAt() rely on it.
    appendLength(m_payload, static_cast<std::uint32_t>(size));
    m_payload.append(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

const char* CellTable::keep()
{
    const std::size_t marks = m_marks.size() * sizeof(std::uint32_t);
    // Record layout: m_width tag bytes, the marks, then the payload.
    const std::size_t size = m_tags.size() + marks + m_payload.size();
    if (m_chunkUsed + size > m_chunkCapacity) {
        // Chunks grow from a page to a megabyte, so that a small result holds little; a record larger
        // than that gets a chunk of its own size.
        m_chunkCapacity = std::max(size, std::clamp(m_chunkCapacity * 2, FirstChunkSize, ChunkSize));
        // Left uninitialised: each byte read is copied in first.
        m_chunks.push_back(std::make_unique_for_overwrite<char[]>(m_chunkCapacity));
        m_chunkUsed = 0;
    }
    // Chunks never move once allocated, so pointers held in m_records stay valid until reset().
    char* at = m_chunks.back().get() + m_chunkUsed;
    std::memcpy(at, m_tags.data(), m_tags.size());
    if (marks > 0)
        std::memcpy(at + m_tags.size(), m_marks.data(), marks);
    std::memcpy(at + m_tags.size() + marks, m_payload.data(), m_payload.size());
    m_chunkUsed += size;
    return at;
}

void CellTable::startRecord()
{
    // Every column starts as Null; only non-null values overwrite their tag.
    m_tags.assign(static_cast<std::size_t>(m_width), static_cast<char>(Tag::Null));
    m_marks.clear();
    m_payload.clear();
}

void CellTable::markColumn(int column)
{
    // At column k×ColumnsPerMark the payload size so far is recorded as mark k−1, which is what
    // cell() reads.
    if (column > 0 && column % ColumnsPerMark == 0)
        m_marks.push_back(static_cast<std::uint32_t>(m_payload.size()));
}

void CellTable::appendRow(sqlite3_stmt* statement)
{
    startRecord();
    for (int i = 0; i < m_width; ++i) {
        markColumn(i);
        Tag tag = Tag::Null;
        switch (sqlite3_column_type(statement, i)) {
        case SQLITE_INTEGER:
            encodeInteger(sqlite3_column_int64(statement, i), tag);
            break;
        case SQLITE_FLOAT:
            encodeReal(sqlite3_column_double(statement, i), tag);
            break;
        case SQLITE_TEXT:
            tag = Tag::Text;
            // Text is fetched before its byte count, the order SQLite asks for so the count fits
            // the text returned.
            encodeBytes(sqlite3_column_text(statement, i), sqlite3_column_bytes(statement, i));
            break;
        case SQLITE_BLOB:
            tag = Tag::Blob;
            encodeBytes(sqlite3_column_blob(statement, i), sqlite3_column_bytes(statement, i));
            break;
        default:
            break;
        }
        m_tags[static_cast<std::size_t>(i)] = static_cast<char>(tag);
    }
    m_records.push_back(keep());
}

void CellTable::appendRow(const std::vector<TextCell>& row)
{
    startRecord();
    for (int i = 0; i < m_width; ++i) {
        markColumn(i);
        const TextCell& cell = row[static_cast<std::size_t>(i)];
        Tag tag = Tag::Null;
        // A null text pointer is a null cell.
        if (cell.text) {
            switch (cell.kind) {
            case TextKind::Integer: {
                std::int32_t integer = 0;
                // Always 4 bytes with tag Int, even for 0 or 1, so value() returns an int rather
                // than a qlonglong.
                std::from_chars(cell.text, cell.text + cell.size, integer);
                tag = Tag::Int;
                append(m_payload, integer);
                break;
            }
            case TextKind::BigInteger: {
                std::int64_t integer = 0;
                std::from_chars(cell.text, cell.text + cell.size, integer);
                encodeInteger(integer, tag);
                break;
            }
            case TextKind::Real:
                encodeReal(realOf(cell.text, cell.size), tag);
                break;
            case TextKind::Boolean:
                // The server's boolean text starts with 't' for true.
                tag = cell.size > 0 && cell.text[0] == 't' ? Tag::True : Tag::False;
                break;
            case TextKind::Date:
            case TextKind::DateTime:
            case TextKind::Text:
                // Dates and times are kept as the server's text and parsed only on reading.
                tag = cell.kind == TextKind::Date ? Tag::Date : cell.kind == TextKind::DateTime ? Tag::DateTime : Tag::Text;
                encodeBytes(cell.text, cell.size);
                break;
            }
        }
        m_tags[static_cast<std::size_t>(i)] = static_cast<char>(tag);
    }
    m_records.push_back(keep());
}

const char* CellTable::skip(Tag tag, const char* payload)
{
    // Sizes must match what the encoders append, or every later column in the record is read from
    // the wrong place.
    switch (tag) {
    case Tag::Null:
    case Tag::Zero:
    case Tag::One:
    case Tag::False:
    case Tag::True:
        return payload;
    case Tag::Int8:
        return payload + 1;
    case Tag::Int16:
        return payload + 2;
    case Tag::Int32:
    case Tag::WholeReal:
    case Tag::Int:
        return payload + 4;
    case Tag::Int64:
    case Tag::Real:
        return payload + 8;
    case Tag::Text:
    case Tag::Blob:
    case Tag::Date:
    case Tag::DateTime: {
        std::uint32_t length = 0;
        return readLength(payload, length) + length;
    }
    }
    return payload;
}

CellTable::Cell CellTable::cell(int row, int column) const
{
    const char* record = m_records[static_cast<std::size_t>(row)];
    // With column ColumnsPerMark+2, mark 1 adds the offset from mark 0 and two columns are
    // skipped; at most ColumnsPerMark−1 skips per lookup.
    const char* at = record + m_width + markCount() * sizeof(std::uint32_t);
    const int mark = column / ColumnsPerMark;
    if (mark > 0)
        at += read<std::uint32_t>(record + m_width + (mark - 1) * sizeof(std::uint32_t));
    for (int i = mark * ColumnsPerMark; i < column; ++i)
        at = skip(static_cast<Tag>(record[i]), at);
    return {static_cast<Tag>(record[column]), at};
}

namespace {
QByteArray bytesAt(const char* payload)
{
    std::uint32_t length = 0;
    const char* bytes = readLength(payload, length);
    // No copy: the bytes stay in the chunk, valid until reset().
    return QByteArray::fromRawData(bytes, static_cast<qsizetype>(length));
}
} // namespace

std::int64_t CellTable::integerAt(Tag tag, const char* payload)
{
    // Zero and every non-integer tag give 0.
    switch (tag) {
    case Tag::One:
        return 1;
    case Tag::Int8:
        return read<std::int8_t>(payload);
    case Tag::Int16:
        return read<std::int16_t>(payload);
    case Tag::Int32:
    case Tag::Int:
        return read<std::int32_t>(payload);
    case Tag::Int64:
        return read<std::int64_t>(payload);
    default:
        return 0;
    }
}

QVariant CellTable::value(int row, int column) const
{
    const auto [tag, payload] = cell(row, column);
    switch (tag) {
    case Tag::Null:
        return {};
    case Tag::WholeReal:
        // Back to a double, so the variant's type matches the stored real.
        return QVariant(static_cast<double>(read<std::int32_t>(payload)));
    case Tag::Real:
        return QVariant(read<double>(payload));
    case Tag::Text:
        return QVariant(QString::fromUtf8(bytesAt(payload)));
    case Tag::Blob: {
        const QByteArray blob = bytesAt(payload);
        // Copied deep, so the variant outlives the table.
        return QVariant(QByteArray(blob.constData(), blob.size()));
    }
    case Tag::Int:
        return QVariant(read<std::int32_t>(payload));
    case Tag::False:
    case Tag::True:
        return QVariant(tag == Tag::True);
    case Tag::Date:
        return QVariant(QDate::fromString(QString::fromLatin1(bytesAt(payload)), Qt::ISODate));
    case Tag::DateTime:
        // The server writes "yyyy-MM-dd hh:mm:ss[.ffffff]", a wall-clock time without zone.
        return QVariant(QDateTime::fromString(QString::fromLatin1(bytesAt(payload)).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODateWithMs));
    default:
        // Every integer tag other than Int comes back as qlonglong.
        return QVariant(static_cast<qlonglong>(integerAt(tag, payload)));
    }
}

double CellTable::number(int row, int column) const
{
    const auto [tag, payload] = cell(row, column);
    switch (tag) {
    case Tag::Null:
    case Tag::Blob:
    case Tag::False:
    case Tag::Date:
    case Tag::DateTime:
        return 0;
    case Tag::True:
        return 1;
    case Tag::WholeReal:
        return read<std::int32_t>(payload);
    case Tag::Real:
        return read<double>(payload);
    case Tag::Text:
        // Text that is no number gives 0.
        return QString::fromUtf8(bytesAt(payload)).toDouble();
    default:
        return static_cast<double>(integerAt(tag, payload));
    }
}
