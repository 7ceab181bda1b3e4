#pragma once

#include <QString>

// The daily error log: one file a day, "<yyyy-MM-dd>Log.Txt", in the log folder of the data folder.
namespace AppLog {

void setFolder(const QString& folder);
QString folder();
QString fileForToday();

// Appends the text and a line end to today's file, creating folder and file when missing.
void AppendLog(const QString& text);

} // namespace AppLog
