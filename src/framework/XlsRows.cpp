/*
 * Reads the first worksheet of an .xls workbook through FreeXL and streams it to a file descriptor
 * as length-prefixed records, returning an Outcome code. write opens the workbook and checks its
 * size against SheetReader's limits. It then writes, for each row, a 32-bit cell count, and for
 * each cell a 32-bit byte length followed by that many UTF-8 bytes, all in the machine's byte
 * order. cellText turns each cell into text, and writeAll repeats until every byte is out.
 */
#include "framework/XlsRows.h"

#include "framework/SheetReader.h"

#include <freexl.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include <unistd.h>

namespace XlsRows {
namespace {
// The cell as text in UTF-8.
std::string cellText(const FreeXL_CellValue& cell)
{
    // 64 bytes holds any int or any %.15g double.
    char number[64];
    switch (cell.type) {
    case FREEXL_CELL_INT:
        std::snprintf(number, sizeof number, "%d", cell.value.int_value);
        return number;
    case FREEXL_CELL_DOUBLE:
        // %.15g keeps 15 significant digits and drops trailing zeros: 350.0 prints as "350", 350.5
        // as "350.5".
        std::snprintf(number, sizeof number, "%.15g", cell.value.double_value);
        return number;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        // FreeXL gives dates and times as text; a null text pointer becomes "".
        return cell.value.text_value ? cell.value.text_value : "";
    default:
        // Empty and other cells yield "", so every cell still gets a length record.
        return {};
    }
}

bool writeAll(int fd, const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        // A zero or failed write ends the stream, and write then reports Broken.
        if (written <= 0)
            return false;
        bytes += written;
        // After a partial write, for example into a full pipe, the loop continues from where it
        // stopped.
        size -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace

int write(const char* path, int fd)
{
    const void* handle = nullptr;
    if (freexl_open(path, &handle) != FREEXL_OK)
        return NotAWorkbook;
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rowCount, &columnCount) != FREEXL_OK)
        return NotAWorkbook;
    // Too many rows refuses the whole sheet, while extra columns are only cut off.
    if (rowCount > static_cast<unsigned int>(SheetReader::MaxRows))
        return TooLarge;
    // A sheet 80 columns wide is written as 64 cells per row.
    const unsigned short columns = std::min<unsigned short>(columnCount, SheetReader::MaxColumns);
    for (unsigned int r = 0; r < rowCount; ++r) {
        const quint32 count = columns;
        if (!writeAll(fd, &count, sizeof count))
            return Broken;
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            // A cell FreeXL cannot read is written as empty text, so later cells keep their column
            // positions.
            const std::string text = freexl_get_cell_value(handle, r, c, &cell) == FREEXL_OK ? cellText(cell) : std::string();
            const quint32 length = static_cast<quint32>(text.size());
            if (!writeAll(fd, &length, sizeof length) || !writeAll(fd, text.data(), text.size()))
                return Broken;
        }
    }
    freexl_close(handle);
    return Read;
}


} // namespace XlsRows
