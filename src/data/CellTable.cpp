#include "data/CellTable.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
template <typename T>
T read(const char* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <typename T>
void append(std::string& record, T value)
{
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
    while (length >= 0x80) {
        record.push_back(static_cast<char>(0x80 | (length & 0x7F)));
        length >>= 7;
    }
    record.push_back(static_cast<char>(length));
}

const char* readLength(const char* at, std::uint32_t& length)
{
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
    m_records.clear();
    m_chunks.clear();
    m_chunkUsed = 0;
    m_chunkCapacity = 0;
}

void CellTable::encodeInteger(std::int64_t integer, Tag& tag)
{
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
    appendLength(m_payload, static_cast<std::uint32_t>(size));
    m_payload.append(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

const char* CellTable::keep()
{
    const std::size_t marks = m_marks.size() * sizeof(std::uint32_t);
    const std::size_t size = m_tags.size() + marks + m_payload.size();
    if (m_chunkUsed + size > m_chunkCapacity) {
        // Chunks grow from a page to a megabyte, so that a small result holds little; a record larger
        // than that gets a chunk of its own size.
        m_chunkCapacity = std::max(size, std::clamp(m_chunkCapacity * 2, FirstChunkSize, ChunkSize));
        m_chunks.push_back(std::make_unique_for_overwrite<char[]>(m_chunkCapacity));
        m_chunkUsed = 0;
    }
    char* at = m_chunks.back().get() + m_chunkUsed;
    std::memcpy(at, m_tags.data(), m_tags.size());
    if (marks > 0)
        std::memcpy(at + m_tags.size(), m_marks.data(), marks);
    std::memcpy(at + m_tags.size() + marks, m_payload.data(), m_payload.size());
    m_chunkUsed += size;
    return at;
}

void CellTable::appendRow(sqlite3_stmt* statement)
{
    m_tags.assign(static_cast<std::size_t>(m_width), static_cast<char>(Tag::Null));
    m_marks.clear();
    m_payload.clear();
    for (int i = 0; i < m_width; ++i) {
        if (i > 0 && i % ColumnsPerMark == 0)
            m_marks.push_back(static_cast<std::uint32_t>(m_payload.size()));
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

const char* CellTable::skip(Tag tag, const char* payload)
{
    switch (tag) {
    case Tag::Null:
    case Tag::Zero:
    case Tag::One:
        return payload;
    case Tag::Int8:
        return payload + 1;
    case Tag::Int16:
        return payload + 2;
    case Tag::Int32:
    case Tag::WholeReal:
        return payload + 4;
    case Tag::Int64:
    case Tag::Real:
        return payload + 8;
    case Tag::Text:
    case Tag::Blob: {
        std::uint32_t length = 0;
        return readLength(payload, length) + length;
    }
    }
    return payload;
}

CellTable::Cell CellTable::cell(int row, int column) const
{
    const char* record = m_records[static_cast<std::size_t>(row)];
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
    return QByteArray::fromRawData(bytes, static_cast<qsizetype>(length));
}
} // namespace

std::int64_t CellTable::integerAt(Tag tag, const char* payload)
{
    switch (tag) {
    case Tag::One:
        return 1;
    case Tag::Int8:
        return read<std::int8_t>(payload);
    case Tag::Int16:
        return read<std::int16_t>(payload);
    case Tag::Int32:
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
        return QVariant(static_cast<double>(read<std::int32_t>(payload)));
    case Tag::Real:
        return QVariant(read<double>(payload));
    case Tag::Text:
        return QVariant(QString::fromUtf8(bytesAt(payload)));
    case Tag::Blob: {
        const QByteArray blob = bytesAt(payload);
        return QVariant(QByteArray(blob.constData(), blob.size()));
    }
    default:
        return QVariant(static_cast<qlonglong>(integerAt(tag, payload)));
    }
}

double CellTable::number(int row, int column) const
{
    const auto [tag, payload] = cell(row, column);
    switch (tag) {
    case Tag::Null:
    case Tag::Blob:
        return 0;
    case Tag::WholeReal:
        return read<std::int32_t>(payload);
    case Tag::Real:
        return read<double>(payload);
    case Tag::Text:
        return QString::fromUtf8(bytesAt(payload)).toDouble();
    default:
        return static_cast<double>(integerAt(tag, payload));
    }
}
