/*
 * Works out where the estate's data folder is and fills in whatever it lacks. resolve picks the
 * folder, and prepare then creates the folder and its report, image and log subfolders. prepare
 * copies the bundled region file and report templates out of the Qt resources, then writes the two
 * default ini files; nothing that already exists is replaced. The form state and SMS account files
 * sit instead in the user's configuration folder, under the same program subfolder.
 */
#include "runtime/DataFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>

namespace {
// An existing file counts as success and is left untouched. Only a failed open or a write
// returning -1 fails, so empty content succeeds.
bool writeIfMissing(const QString& path, const QString& content)
{
    if (QFile::exists(path))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(content.toUtf8()) >= 0;
}

// The path ends in '/' so callers can append a file name directly.
QString configFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString base = xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : xdg;
    return base + QStringLiteral("/luminglu/");
}
} // namespace

namespace DataFolder {

QString resolve(const QString& homeArgument)
{
    // An empty argument means none was given.
    if (!homeArgument.isEmpty())
        return homeArgument;
    const QString fromEnvironment = qEnvironmentVariable("LUMINGLU_HOME");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    const QString base = xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : xdg;
    return base + QStringLiteral("/luminglu");
}

QString prepare(const QString& folder, QString* error)
{
    QDir dir(folder);
    // mkpath(".") creates the folder itself along with its parents. Any failure stops here, before
    // any file is copied.
    if (!dir.mkpath(QStringLiteral(".")) || !dir.mkpath(QStringLiteral("report")) ||
        !dir.mkpath(QStringLiteral("image")) || !dir.mkpath(QStringLiteral("log"))) {
        *error = QStringLiteral("无法建立数据目录 %1，请检查目录权限。").arg(dir.absolutePath());
        return {};
    }
    const QString regions = dir.filePath(QStringLiteral("regioncode.dat"));
    // A failed copy is not reported. Owner write permission is added only after a successful copy,
    // since files copied out of Qt resources come out read-only.
    if (!QFile::exists(regions) && QFile::copy(QStringLiteral(":/regioncode.dat"), regions))
        QFile::setPermissions(regions, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // The printed documents' templates; a template the office has changed is never overwritten.
    for (QDirIterator shipped(QStringLiteral(":/report")); shipped.hasNext();) {
        const QString from = shipped.next();
        // The listing is flat: only the top level of the resource folder is copied, by file name.
        const QString to = dir.filePath(QStringLiteral("report/") + shipped.fileName());
        if (!QFile::exists(to) && QFile::copy(from, to))
            QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    if (!writeIfMissing(dir.filePath(QStringLiteral("login.ini")), defaultLoginIni()) ||
        !writeIfMissing(dir.filePath(QStringLiteral("fields.ini")), defaultFieldsIni())) {
        *error = QStringLiteral("无法在数据目录 %1 中写入配置文件。").arg(dir.absolutePath());
        return {};
    }
    return dir.absolutePath() + QLatin1Char('/');
}

QString formStateFile() { return configFolder() + QStringLiteral("fwwin_mf_.ini"); }

QString smsAccountFile() { return configFolder() + QStringLiteral("fwwin_mf_dx.ini"); }

QString defaultLoginIni()
{
    // The defaults are written with CRLF line endings in a single [login1] section, and the driver
    // defaults to sqlite.
    QString text = QStringLiteral("[login1]\r\n"
                                  "ip=本机\r\npwd=\r\n"
                                  "server1=\r\nserver2=\r\nserver3=\r\ndk=\r\ndk1=\r\ndk2=\r\ndk3=\r\nzjc=\r\n"
                                  "compname=\r\n"
                                  "dy_tf=1\r\nis_dy_tz=0\r\nis_zd=1\r\nis_sh=1\r\nis_dy_sf=0\r\nsf_zj=1\r\n"
                                  "comp=\r\ntel=\r\nemail=\r\nwww=\r\nsj=\r\n"
                                  "driver=sqlite\r\ndatabase=\r\n");
    // This appends sh1=0 through sh10=0.
    for (int i = 1; i <= 10; ++i)
        text += QStringLiteral("sh%1=0\r\n").arg(i);
    return text;
}

QString defaultFieldsIni()
{
    QString text = QStringLiteral("[Ffield]\r\nfield0=管理费\r\nfield01=其它费\r\n");
    // Both %1 take the same number, e.g. field3=自定义费3.
    for (int i = 1; i <= 6; ++i)
        text += QStringLiteral("field%1=自定义费%1\r\n").arg(i);
    text += QStringLiteral("rs=热水\r\nls=冷水\r\ndb=电表\r\nmq=煤气\r\n");
    for (int i = 1; i <= 6; ++i)
        text += QStringLiteral("b%1=备用表%1\r\n").arg(i);
    text += QStringLiteral("dx1=月份应缴费用\r\ndx2=请您尽快到管理处缴纳，谢谢！\r\n");
    return text;
}

} // namespace DataFolder
