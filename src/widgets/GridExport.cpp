#include "widgets/GridExport.h"

#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "framework/Messages.h"
#include "framework/XlsxExport.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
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

bool ExportGrid(const DatasetModel& model, QWidget* parent)
{
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("导出到 Excel 文件"),
                                                      QDir::home().filePath(QStringLiteral("book1.xlsx")),
                                                      QStringLiteral("Excel 工作簿 (*.xlsx)"));
    if (path.isEmpty())
        return false;
    QString error;
    if (!WriteGridToXlsx(model, path, &error)) {
        Messages::current().warn(error);
        return false;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        Messages::current().info(QStringLiteral("数据已导出到文件：%1\n没有找到可以打开它的电子表格程序。").arg(path));
    return true;
}
