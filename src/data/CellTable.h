#pragma once

#include <QByteArray>
#include <QVariant>

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3_stmt;

// Rows of typed cells read straight from an SQLite statement: integers, doubles, UTF-8 text, blobs
// and nulls in one block, the text in one arena. A cell becomes a QVariant only when it is read,
// with the types SQLite's Qt driver gives (qlonglong, double, QString, QByteArray, null).
class CellTable {
public:
    void reset(int width);
    int width() const { return m_width; }
    int rowCount() const { return m_width == 0 ? 0 : static_cast<int>(m_cells.size() / m_width); }

    // Appends the statement's current row.
    void appendRow(sqlite3_stmt* statement);

    QVariant value(int row, int column) const;
    // The cell as a number, as QVariant::toDouble would read it; 0 for null and non-numbers.
    double number(int row, int column) const;
    bool isNull(int row, int column) const { return cell(row, column).type == Type::Null; }

private:
    enum class Type : std::uint8_t { Null, Integer, Real, Text, Blob };
    struct Cell {
        union {
            std::int64_t integer;
            double real;
            std::uint64_t offset; // into m_text
        };
        std::uint32_t size;
        Type type;
    };
    const Cell& cell(int row, int column) const { return m_cells[static_cast<size_t>(row) * m_width + column]; }

    int m_width = 0;
    std::vector<Cell> m_cells;
    std::string m_text;
};
