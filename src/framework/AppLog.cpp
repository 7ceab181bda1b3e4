/*
 * Appends lines to one log file per day, kept in a folder under the system temp path until
 * setFolder changes it. The day comes from Clock, so a fixed clock also chooses the file.
 */
#include "framework/AppLog.h"

#include "framework/Clock.h"

#include <QDir>
#include <QFile>

namespace {
QString& logFolder()
{
    static QString folder = QDir::tempPath() + QStringLiteral("/luminglu-log");
    return folder;
}
} // namespace

namespace AppLog {

void setFolder(const QString& folder) { logFolder() = folder; }

QString folder() { return logFolder(); }

QString fileForToday()
{
    return QDir(logFolder()).filePath(Clock::today().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("Log.Txt"));
}

void AppendLog(const QString& text)
{
    // The log holds statements with the office's data: readable by its owner only.
    if (QDir().mkpath(logFolder()))
        QFile::setPermissions(logFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile file(fileForToday());
    // When the file cannot be opened, the text is dropped without any report.
    if (!file.open(QIODevice::Append))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write((text + QStringLiteral("\r\n")).toUtf8());
}

} // namespace AppLog
