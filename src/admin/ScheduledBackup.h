#pragma once

#include "framework/Result.h"

#include <QDateTime>
#include <QString>

// Automatic backups into a folder of the office's choice, when the program ends and/or once a day
// while it runs, keeping the newest copies. Each copy is a verified backup named by its time.
namespace ScheduledBackup {

struct Plan {
    QString folder;
    bool onExit = false;
    bool daily = false;
    int keep = 30;

    bool isActive() const { return !folder.isEmpty() && (onExit || daily); }
};

// The plan of login.ini's [backup] section (keep 30 when unset).
Plan read(const QString& iniFile);
Status write(const QString& iniFile, const Plan& plan);

// A backup now, then the oldest automatic copies beyond `keep` removed. The copy's name.
Result<QString> runNow(const QString& databaseFile, const Plan& plan, const QDateTime& now);

// Whether today's daily copy is still to be made.
bool dailyDue(const Plan& plan, const QDate& today);

} // namespace ScheduledBackup
