#pragma once

#include <QVariant>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct sqlite3_stmt;

// Rows of typed cells read straight from an SQLite statement: integers, doubles, UTF-8 text, blobs
// and nulls. A cell is a type byte and eight bytes of value; rows are kept in blocks and text in
// chunks, so that growing never copies what was read. A cell becomes a QVariant only when it is
// read, with the types SQLite's Qt driver gives (qlonglong, double, QString, QByteArray, null).
class CellTable {
public:
    CellTable() = default;
    CellTable(CellTable&&) = default;
    CellTable& operator=(CellTable&&) = default;

    void reset(int width);
    int width() const { return m_width; }
    int rowCount() const { return m_rows; }

    // Appends the statement's current row.
    void appendRow(sqlite3_stmt* statement);

    QVariant value(int row, int column) const;
    // The cell as a number, as QVariant::toDouble would read it; 0 for null and non-numbers.
    double number(int row, int column) const;

private:
    enum class Type : std::uint8_t { Null, Integer, Real, Text, Blob };
    static constexpr int RowsPerBlock = 256;
    static constexpr std::size_t FirstChunkSize = 4096;
    static constexpr std::size_t ChunkSize = 1 << 20;
    struct Block {
        std::unique_ptr<std::uint64_t[]> values;
        std::unique_ptr<Type[]> types;
    };
    struct Bytes {
        const char* data;
        std::uint32_t size;
    };

    std::size_t slot(int row, int column) const
    {
        return static_cast<std::size_t>(row % RowsPerBlock) * m_width + column;
    }
    std::pair<Type, std::uint64_t> cell(int row, int column) const
    {
        const Block& block = m_blocks[row / RowsPerBlock];
        const std::size_t at = slot(row, column);
        return {block.types[at], block.values[at]};
    }
    // Keeps bytes in the text chunks; the place to find them again (chunk and offset).
    std::uint64_t store(const void* bytes, std::uint32_t size);
    Bytes bytesAt(std::uint64_t place) const;

    int m_width = 0;
    int m_rows = 0;
    std::vector<Block> m_blocks;
    std::vector<std::unique_ptr<char[]>> m_chunks;
    std::size_t m_chunkUsed = 0;
    std::size_t m_chunkCapacity = 0;
};
