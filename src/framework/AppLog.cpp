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
    QDir().mkpath(logFolder());
    QFile file(fileForToday());
    if (!file.open(QIODevice::Append))
        return;
    file.write((text + QStringLiteral("\r\n")).toUtf8());
}

} // namespace AppLog
