#include "data/CellTable.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace {
constexpr int OffsetBits = 40;
constexpr std::uint64_t OffsetMask = (std::uint64_t{1} << OffsetBits) - 1;
} // namespace

void CellTable::reset(int width)
{
    m_width = width;
    m_rows = 0;
    m_blocks.clear();
    m_chunks.clear();
    m_chunkUsed = 0;
    m_chunkCapacity = 0;
}

std::uint64_t CellTable::store(const void* bytes, std::uint32_t size)
{
    const std::size_t needed = sizeof(std::uint32_t) + size;
    if (m_chunkUsed + needed > m_chunkCapacity) {
        // Chunks grow from a page to a megabyte, so that a small result holds little; a text larger
        // than that gets a chunk of its own size.
        m_chunkCapacity = std::max(needed, std::clamp(m_chunkCapacity * 2, FirstChunkSize, ChunkSize));
        m_chunks.push_back(std::make_unique_for_overwrite<char[]>(m_chunkCapacity));
        m_chunkUsed = 0;
    }
    char* at = m_chunks.back().get() + m_chunkUsed;
    std::memcpy(at, &size, sizeof size);
    std::memcpy(at + sizeof size, bytes, size);
    const std::uint64_t place = (static_cast<std::uint64_t>(m_chunks.size() - 1) << OffsetBits) | m_chunkUsed;
    m_chunkUsed += needed;
    return place;
}

CellTable::Bytes CellTable::bytesAt(std::uint64_t place) const
{
    const char* at = m_chunks[place >> OffsetBits].get() + (place & OffsetMask);
    std::uint32_t size = 0;
    std::memcpy(&size, at, sizeof size);
    return {at + sizeof size, size};
}

void CellTable::appendRow(sqlite3_stmt* statement)
{
    if (m_rows % RowsPerBlock == 0) {
        const std::size_t cells = static_cast<std::size_t>(RowsPerBlock) * m_width;
        m_blocks.push_back(
            {std::make_unique_for_overwrite<std::uint64_t[]>(cells), std::make_unique_for_overwrite<Type[]>(cells)});
    }
    Block& block = m_blocks.back();
    for (int i = 0; i < m_width; ++i) {
        const std::size_t at = slot(m_rows, i);
        std::uint64_t value = 0;
        Type type = Type::Null;
        switch (sqlite3_column_type(statement, i)) {
        case SQLITE_INTEGER: {
            type = Type::Integer;
            const std::int64_t integer = sqlite3_column_int64(statement, i);
            std::memcpy(&value, &integer, sizeof value);
            break;
        }
        case SQLITE_FLOAT: {
            type = Type::Real;
            const double real = sqlite3_column_double(statement, i);
            std::memcpy(&value, &real, sizeof value);
            break;
        }
        case SQLITE_TEXT:
            type = Type::Text;
            value = store(sqlite3_column_text(statement, i), static_cast<std::uint32_t>(sqlite3_column_bytes(statement, i)));
            break;
        case SQLITE_BLOB:
            type = Type::Blob;
            value = store(sqlite3_column_blob(statement, i), static_cast<std::uint32_t>(sqlite3_column_bytes(statement, i)));
            break;
        default:
            break;
        }
        block.values[at] = value;
        block.types[at] = type;
    }
    ++m_rows;
}

namespace {
std::int64_t asInteger(std::uint64_t raw)
{
    std::int64_t integer = 0;
    std::memcpy(&integer, &raw, sizeof raw);
    return integer;
}

double asReal(std::uint64_t raw)
{
    double real = 0;
    std::memcpy(&real, &raw, sizeof raw);
    return real;
}
} // namespace

QVariant CellTable::value(int row, int column) const
{
    const auto [type, raw] = cell(row, column);
    switch (type) {
    case Type::Integer:
        return QVariant(static_cast<qlonglong>(asInteger(raw)));
    case Type::Real:
        return QVariant(asReal(raw));
    case Type::Text: {
        const Bytes text = bytesAt(raw);
        return QVariant(QString::fromUtf8(text.data, text.size));
    }
    case Type::Blob: {
        const Bytes blob = bytesAt(raw);
        return QVariant(QByteArray(blob.data, blob.size));
    }
    case Type::Null:
        break;
    }
    return {};
}

double CellTable::number(int row, int column) const
{
    const auto [type, raw] = cell(row, column);
    switch (type) {
    case Type::Integer:
        return static_cast<double>(asInteger(raw));
    case Type::Real:
        return asReal(raw);
    case Type::Text: {
        const Bytes text = bytesAt(raw);
        return QString::fromUtf8(text.data, text.size).toDouble();
    }
    case Type::Blob:
    case Type::Null:
        break;
    }
    return 0;
}
