#pragma once

// The first sheet of a legacy .xls workbook, read with libfreexl by the small program luminglu-xls
// (a fault of the library ends that program, not this one). Its exit code says how it went.
namespace XlsRows {

enum Outcome { Read = 0, NotAWorkbook = 3, TooLarge = 4, Broken = 5 };

// Writes the first sheet of the workbook to fd: per row its cell count, per cell its length and
// UTF-8 bytes; the rows and columns past SheetReader's limits are not written.
int write(const char* path, int fd);

} // namespace XlsRows
