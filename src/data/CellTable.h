#pragma once

#include <QVariant>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3_stmt;

// Rows of typed cells read straight from an SQLite statement (integers, doubles, UTF-8 text, blobs
// and nulls) or from the text rows of a PostgreSQL result (those, and truth values, dates and
// times). Each row is one compact record, much as SQLite keeps it on disk: a tag byte per
// column, where every sixteenth column's value starts, then the values in as few bytes as they
// need (nothing for a null, 0 or 1; a text's length and bytes inline). Records are kept in chunks,
// so that growing never copies what was read. A cell becomes a QVariant only when it is read, with the
// types Qt's drivers give (qlonglong, double, QString, QByteArray, bool, QDate, QDateTime, null).
class CellTable {
public:
    CellTable() = default;
    CellTable(CellTable&&) = default;
    CellTable& operator=(CellTable&&) = default;

    void reset(int width);
    int width() const { return m_width; }
    int rowCount() const { return static_cast<int>(m_records.size()); }

    // Appends the statement's current row.
    void appendRow(sqlite3_stmt* statement);

    // A cell in a server's text format, and what the text stands for.
    enum class TextKind : std::uint8_t { Integer, BigInteger, Real, Boolean, Date, DateTime, Text };
    struct TextCell {
        TextKind kind = TextKind::Text;
        const char* text = nullptr; // null for a null cell
        int size = 0;
    };
    // Appends a row given as one text cell per column.
    void appendRow(const std::vector<TextCell>& row);

    QVariant value(int row, int column) const;
    // The cell as a number, as QVariant::toDouble would read it; 0 for null and non-numbers.
    double number(int row, int column) const;

private:
    enum class Tag : std::uint8_t { Null, Zero, One, Int8, Int16, Int32, Int64, WholeReal, Real, Text, Blob, False, True, Date, DateTime, Int };
    struct Cell {
        Tag tag;
        const char* payload;
    };

    static constexpr int ColumnsPerMark = 16;
    static constexpr std::size_t FirstChunkSize = 4096;
    static constexpr std::size_t ChunkSize = 1 << 20;

    void encodeInteger(std::int64_t integer, Tag& tag);
    void encodeReal(double real, Tag& tag);
    void encodeBytes(const void* bytes, int size);
    // Starts the next record, and marks where column i's value starts when it is a sixteenth.
    void startRecord();
    void markColumn(int column);
    // Copies the finished record into the chunks; where it stays for the table's life.
    const char* keep();
    int markCount() const { return m_width > 0 ? (m_width - 1) / ColumnsPerMark : 0; }
    Cell cell(int row, int column) const;
    static const char* skip(Tag tag, const char* payload);
    // The value of an integer cell (Zero to Int64).
    static std::int64_t integerAt(Tag tag, const char* payload);

    int m_width = 0;
    std::vector<const char*> m_records;
    std::vector<std::unique_ptr<char[]>> m_chunks;
    std::size_t m_chunkUsed = 0;
    std::size_t m_chunkCapacity = 0;
    // The record being read: its tags, where each sixteenth column starts, its values.
    std::string m_tags;
    std::vector<std::uint32_t> m_marks;
    std::string m_payload;
};
