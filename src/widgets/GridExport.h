#pragma once

#include <QDate>
#include <QString>

class DatasetModel;
class QWidget;

// Writes what a grid shows (its visible columns, every row) to an .xlsx file.
bool WriteGridToXlsx(const DatasetModel& model, const QString& path, QString* error);

// Asks where to save, writes the file and opens it with the desktop's spreadsheet program; when
// none is registered, tells the user where the file is.
bool ExportGrid(const DatasetModel& model, QWidget* parent);
// The file an export offers first: in the home folder, named for the window and the day
// ("收租数据纠正-2026-12-14.xlsx").
QString SuggestedExportFile(const QString& windowTitle, const QDate& today);
