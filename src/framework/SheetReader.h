#pragma once

#include "framework/Result.h"

#include <QList>
#include <QStringList>

// The first worksheet of a spreadsheet file as rows of cell texts (row 0 is the sheet's first
// row): .xlsx, legacy .xls and .csv (UTF-8 or GBK), without any spreadsheet program.
namespace SheetReader {

using Rows = QList<QStringList>;

Result<Rows> read(const QString& path);
Result<Rows> readXlsx(const QString& path);
Result<Rows> readXls(const QString& path);
Result<Rows> readCsv(const QString& path);
// Where the .xls reading program is; by default luminglu-xls beside the running program.
void setXlsReader(const QString& program);

inline const QString NotAWorkbook = QStringLiteral("请选择EXCEL数据表格！");
// A tenant list has no more rows than this, and only its first columns are read.
constexpr int MaxRows = 100000;
constexpr int MaxColumns = 64;

} // namespace SheetReader
