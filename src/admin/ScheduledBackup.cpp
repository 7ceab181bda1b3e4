/*
 * Reads and writes the automatic-backup plan in an ini file's [backup] section and makes the
 * copies it asks for. runNow writes a backup named with the prefix and a timestamp to the second,
 * then prunes the folder to the newest `keep` copies. dailyDue checks the same names for today's
 * date. Both go only by file names, so copies must keep the fw-auto-yyyyMMdd-HHmmss.jbk form.
 */
#include "admin/ScheduledBackup.h"

#include "admin/DatabaseBackup.h"
#include "framework/IniFile.h"

#include <QDir>

namespace ScheduledBackup {
namespace {
const QString Section = QStringLiteral("backup");
const QString Prefix = QStringLiteral("fw-auto-");

QStringList copiesIn(const QString& folder)
{
    // Names carry their time, so the name order is the time order.
    return QDir(folder).entryList({Prefix + QStringLiteral("*.jbk")}, QDir::Files, QDir::Name);
}
} // namespace

Plan read(const QString& iniFile)
{
    Plan plan;
    plan.folder = IniFile::ReadIni(iniFile, Section, QStringLiteral("folder"));
    // Only the exact text 1 turns a flag on; anything else, unset included, leaves it off.
    plan.onExit = IniFile::ReadIni(iniFile, Section, QStringLiteral("on_exit")) == QLatin1String("1");
    plan.daily = IniFile::ReadIni(iniFile, Section, QStringLiteral("daily")) == QLatin1String("1");
    bool number = false;
    const int keep = IniFile::ReadIni(iniFile, Section, QStringLiteral("keep")).toInt(&number);
    // A missing, non-numeric, zero or negative keep falls back to 30.
    plan.keep = number && keep > 0 ? keep : 30;
    return plan;
}

Status write(const QString& iniFile, const Plan& plan)
{
    const QList<QPair<QString, QString>> values{{QStringLiteral("folder"), plan.folder},
                                                {QStringLiteral("on_exit"), plan.onExit ? QStringLiteral("1") : QStringLiteral("0")},
                                                {QStringLiteral("daily"), plan.daily ? QStringLiteral("1") : QStringLiteral("0")},
                                                {QStringLiteral("keep"), QString::number(plan.keep)}};
    // Keys are written one at a time. The first failure is returned, and the keys before it stay
    // written.
    for (const auto& [key, value] : values) {
        if (Status written = IniFile::WriteIni(iniFile, Section, key, value); !written)
            return written;
    }
    return Status::success();
}

Result<QString> runNow(const QString& databaseFile, const Plan& plan, const QDateTime& now)
{
    // mkpath also succeeds when the folder already exists.
    if (plan.folder.isEmpty() || !QDir().mkpath(plan.folder))
        return Result<QString>::failure(QStringLiteral("自动备份的文件夹无法使用：%1").arg(plan.folder));
    const QString target =
        QDir(plan.folder).filePath(Prefix + now.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".jbk"));
    if (Status taken = DatabaseBackup::backup(databaseFile, target); !taken)
        return Result<QString>::failure(taken.error());
    QStringList copies = copiesIn(plan.folder);
    // The list runs oldest first, so copies are removed from the front until at most keep remain,
    // and never fewer than one. With keep 3 and five copies, the two oldest go. Only files with
    // the prefix are counted.
    while (copies.size() > std::max(plan.keep, 1))
        QFile::remove(QDir(plan.folder).filePath(copies.takeFirst()));
    return target;
}

bool dailyDue(const Plan& plan, const QDate& today)
{
    if (!plan.daily || plan.folder.isEmpty())
        return false;
    // Matching only the date part of the name means any automatic copy made today counts as
    // today's daily copy, one taken on exit included.
    const QString todays = Prefix + today.toString(QStringLiteral("yyyyMMdd"));
    const QStringList copies = copiesIn(plan.folder);
    return std::none_of(copies.cbegin(), copies.cend(), [&todays](const QString& name) { return name.startsWith(todays); });
}

} // namespace ScheduledBackup
