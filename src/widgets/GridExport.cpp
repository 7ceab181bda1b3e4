/*
 * Exports a grid's rows to an .xlsx file. WriteGridToXlsx builds one header row from the grid
 * column captions and one row of cells per dataset row. SuggestedExportFile proposes a file name,
 * and ExportGrid ties these to a save dialog, the writer and the desktop's file opener.
 */
#include "widgets/GridExport.h"

#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "framework/Clock.h"
#include "framework/Messages.h"
#include "framework/XlsxExport.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>
#include <QUrl>

bool WriteGridToXlsx(const DatasetModel& model, const QString& path, QString* error)
{
    QStringList headers;
    for (const GridColumn& column : model.gridColumns())
        headers << column.caption;
    QList<QVariantList> rows;
    const Dataset& dataset = model.dataset();
    for (int row = 0; row < dataset.rowCount(); ++row) {
        QVariantList cells;
        for (int col = 0; col < model.gridColumns().size(); ++col) {
            const GridColumn& column = model.gridColumns()[col];
            const bool numeric = column.format == GridColumn::Format::Integer ||
                                 column.format == GridColumn::Format::Number || column.format == GridColumn::Format::Money;
            // Numeric columns are written as numbers so the spreadsheet can add them up; a null
            // value gives an empty cell, not 0.
            if (numeric)
                cells << (dataset.value(row, column.field).isNull() ? QVariant() : QVariant(dataset.value(row, column.field).toDouble()));
            else if (column.format == GridColumn::Format::Check)
                cells << (dataset.value(row, column.field).toBool() ? QStringLiteral("是") : QStringLiteral("否"));
            else
                cells << model.displayText(row, col);
        }
        rows << cells;
    }
    return XlsxExport::write(path, headers, rows, error);
}

QString SuggestedExportFile(const QString& windowTitle, const QDate& today)
{
    QString name = windowTitle.trimmed();
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|]"));
    name.replace(unsafe, QStringLiteral("_"));
    // A blank title after trimming falls back to a fixed default name.
    if (name.isEmpty())
        name = QStringLiteral("导出数据");
    // The day is in yyyy-MM-dd form, so exported files sort by date within one name.
    return QDir::home().filePath(QStringLiteral("%1-%2.xlsx").arg(name, today.toString(Qt::ISODate)));
}

bool ExportGrid(const DatasetModel& model, QWidget* parent)
{
    const QString title = parent ? parent->window()->windowTitle() : QString();
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("导出到 Excel 文件"), SuggestedExportFile(title, Clock::today()),
                                                      QStringLiteral("Excel 工作簿 (*.xlsx)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return false;
    QString error;
    if (!WriteGridToXlsx(model, path, &error)) {
        Messages::current().warn(error);
        return false;
    }
    // The file is already written, so failing to open it only tells the user where it is, and the
    // export still counts as done.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        Messages::current().info(QStringLiteral("数据已导出到文件：%1\n没有找到可以打开它的电子表格程序。").arg(path));
    return true;
}
