#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// A table written as an .xlsx workbook: one header row, then the rows; numbers stay numbers.
namespace XlsxExport {

bool write(const QString& path, const QStringList& headers, const QList<QVariantList>& rows, QString* error);

} // namespace XlsxExport
