/*
 * Writes a table as an .xlsx file with libxlsxwriter: the headers go in bold on sheet row 0, data
 * row r goes on sheet row r + 1, and each header column is set 14 wide. The file is produced at
 * workbook_close, so that call's error is the one reported as a failed write.
 */
#include "framework/XlsxExport.h"

#include <QFile>

#include <xlsxwriter.h>

namespace XlsxExport {

bool write(const QString& path, const QStringList& headers, const QList<QVariantList>& rows, QString* error)
{
    lxw_workbook* workbook = workbook_new(QFile::encodeName(path).constData());
    if (!workbook) {
        *error = QStringLiteral("无法建立文件 %1").arg(path);
        return false;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    for (int col = 0; col < headers.size(); ++col) {
        // libxlsxwriter takes UTF-8 strings, hence toUtf8.
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(col), headers[col].toUtf8().constData(), bold);
        worksheet_set_column(sheet, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col), 14, nullptr);
    }
    for (int r = 0; r < rows.size(); ++r) {
        // The offset of 1 leaves row 0 for the headers, so rows[0] lands on sheet row 1.
        const auto row = static_cast<lxw_row_t>(r + 1);
        for (int col = 0; col < rows[r].size(); ++col) {
            const QVariant& value = rows[r][col];
            const auto column = static_cast<lxw_col_t>(col);
            const int type = value.typeId();
            // A null value leaves its cell blank; rows may also be shorter or longer than headers.
            if (value.isNull())
                continue;
            // Only these three types become numeric cells; anything else, even a numeric string,
            // is written as its toString text.
            if (type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong)
                worksheet_write_number(sheet, row, column, value.toDouble(), nullptr);
            else
                worksheet_write_string(sheet, row, column, value.toString().toUtf8().constData(), nullptr);
        }
    }
    // Closing writes the file and frees the workbook, so none of its pointers may be used
    // afterwards.
    const lxw_error result = workbook_close(workbook);
    if (result != LXW_NO_ERROR) {
        *error = QStringLiteral("写入文件 %1 失败：%2").arg(path, QString::fromUtf8(lxw_strerror(result)));
        return false;
    }
    return true;
}

} // namespace XlsxExport
