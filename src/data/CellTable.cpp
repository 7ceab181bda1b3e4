#include "data/CellTable.h"

#include <QString>

#include <sqlite3.h>

void CellTable::reset(int width)
{
    m_width = width;
    m_cells.clear();
    m_text.clear();
}

void CellTable::appendRow(sqlite3_stmt* statement)
{
    for (int i = 0; i < m_width; ++i) {
        Cell cell{};
        switch (sqlite3_column_type(statement, i)) {
        case SQLITE_INTEGER:
            cell.type = Type::Integer;
            cell.integer = sqlite3_column_int64(statement, i);
            break;
        case SQLITE_FLOAT:
            cell.type = Type::Real;
            cell.real = sqlite3_column_double(statement, i);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const bool text = sqlite3_column_type(statement, i) == SQLITE_TEXT;
            const void* bytes = text ? static_cast<const void*>(sqlite3_column_text(statement, i))
                                     : sqlite3_column_blob(statement, i);
            cell.type = text ? Type::Text : Type::Blob;
            cell.size = static_cast<std::uint32_t>(sqlite3_column_bytes(statement, i));
            cell.offset = m_text.size();
            if (cell.size > 0)
                m_text.append(static_cast<const char*>(bytes), cell.size);
            break;
        }
        default:
            cell.type = Type::Null;
            break;
        }
        m_cells.push_back(cell);
    }
}

QVariant CellTable::value(int row, int column) const
{
    const Cell& c = cell(row, column);
    switch (c.type) {
    case Type::Integer:
        return QVariant(static_cast<qlonglong>(c.integer));
    case Type::Real:
        return QVariant(c.real);
    case Type::Text:
        return QVariant(QString::fromUtf8(m_text.data() + c.offset, c.size));
    case Type::Blob:
        return QVariant(QByteArray(m_text.data() + c.offset, c.size));
    case Type::Null:
        break;
    }
    return {};
}

double CellTable::number(int row, int column) const
{
    const Cell& c = cell(row, column);
    switch (c.type) {
    case Type::Integer:
        return static_cast<double>(c.integer);
    case Type::Real:
        return c.real;
    case Type::Text:
        return QString::fromUtf8(m_text.data() + c.offset, c.size).toDouble();
    case Type::Blob:
    case Type::Null:
        break;
    }
    return 0;
}
