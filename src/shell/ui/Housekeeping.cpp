/*
 * Wires timed and exit-time chores into the main window: backups from the office plan in
 * login.ini, group uploads, the upgrade backup hook and the callbacks the admin windows need. Each
 * function installs lambdas holding the data module and main window by reference, so both must
 * outlive these hooks; the timers are children of the main window and end with it.
 */
#include "shell/ui/Housekeeping.h"

#include "admin/DatabaseBackup.h"
#include "admin/GroupUpload.h"
#include "admin/ScheduledBackup.h"
#include "framework/Clock.h"
#include "framework/Messages.h"
#include "runtime/GroupBoard.h"
#include "runtime/ModuleCodes.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"
#include "shell/OperatorAccounts.h"
#include "shell/ui/TfrmMain.h"
#include "widgets/ModuleWindows.h"
#include "widgets/ProgramRestart.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>

namespace {
QString loginIni(const TDM& dataModule) { return dataModule.AppDir() + QStringLiteral("login.ini"); }

void runPlan(TDM& dataModule)
{
    // The plan is read from login.ini on every run, so edits to the file take effect without a
    // restart.
    const ScheduledBackup::Plan plan = ScheduledBackup::read(loginIni(dataModule));
    Reported(ScheduledBackup::runNow(dataModule.databaseFile(), plan, Clock::now()));
}
} // namespace

AdminSurroundings adminSurroundings(TDM& dataModule, TfrmMain& mainWindow)
{
    return {[&mainWindow](const QString& action) { mainWindow.execute(action); },
            [&dataModule](const QString& password) {
                // The check passes when no operators exist at all; otherwise it checks the trimmed
                // password against the logged-in operator's code.
                OperatorAccounts accounts(dataModule.db());
                return !accounts.hasOperators() ||
                       accounts.CheckLogin(ProgramValues::current().CurrentOperatorCode, password.trimmed()).ok();
            },
            [](QWidget* parent) {
                // A cancelled prompt returns an empty string, the same as an empty entry.
                bool ok = false;
                const QString password = QInputDialog::getText(parent, QStringLiteral("核对密码"), QStringLiteral("请再次输入您的密码："),
                                                               QLineEdit::Password, {}, &ok);
                return ok ? password : QString();
            },
            [] { RestartProgram(); }};
}

void offerBackups(TDM& dataModule, TfrmMain& mainWindow)
{
    mainWindow.setBeforeClose([&dataModule, &mainWindow] {
        // Nothing is offered once the database is closed; otherwise the backup page comes first,
        // when its window is registered, then the plan's on-exit backup.
        if (!dataModule.db().isOpen())
            return;
        if (ModuleWindows::has(ModuleCode::Backup))
            ModuleWindows::ShowModule(ModuleWindows::create(ModuleCode::Backup, &mainWindow), QStringLiteral("本期数据备份"), &mainWindow);
        if (ScheduledBackup::read(loginIni(dataModule)).onExit)
            runPlan(dataModule);
    });
    auto* daily = new QTimer(&mainWindow);
    // Every 30 minutes (1,800,000 ms) the copy is considered; whether it runs is left to dailyDue
    // for today's date.
    daily->setInterval(30 * 60 * 1000);
    const auto dailyCopy = [&dataModule] {
        if (dataModule.db().isOpen() && ScheduledBackup::dailyDue(ScheduledBackup::read(loginIni(dataModule)), Clock::today()))
            runPlan(dataModule);
    };
    QObject::connect(daily, &QTimer::timeout, &mainWindow, dailyCopy);
    daily->start();
    // One extra check a minute after start covers the first half hour.
    QTimer::singleShot(60 * 1000, &mainWindow, dailyCopy);
}

std::function<void()> connectGroup(TDM& dataModule, TfrmMain& mainWindow)
{
    const auto keepUp = [&dataModule] {
        GroupUpload::keepUp(dataModule.db(), dataModule.group(), dataModule.setting(QStringLiteral("lxdh")), Clock::today());
    };
    mainWindow.setUpload([&dataModule] {
        Reported(GroupUpload::uploadNow(dataModule.db(), dataModule.group(), dataModule.setting(QStringLiteral("lxdh")),
                                        Clock::today()));
    });
    // keepUp runs after every window and every half hour and discards its result; only the
    // toolbar's uploadNow reports one.
    mainWindow.setAfterEveryWindow(keepUp);
    auto* timer = new QTimer(&mainWindow);
    timer->setInterval(30 * 60 * 1000);
    QObject::connect(timer, &QTimer::timeout, &mainWindow, keepUp);
    timer->start();
    // The returned step shows the group's state and notice on the main window, then catches up the
    // uploads once.
    return [&dataModule, &mainWindow, keepUp] {
        GroupServer& group = dataModule.group();
        mainWindow.showGroup(group.configured(), GroupBoard::notice(group));
        keepUp();
    };
}

void guardUpgrades(TDM& dataModule)
{
    // PostgreSQL setups get no hook, since the backup copies the local database file.
    if (dataModule.setting(QStringLiteral("driver")) == QLatin1String("postgres"))
        return;
    dataModule.setBeforeUpgrade([&dataModule](int from) {
        return DatabaseBackup::beforeUpgrade(dataModule.databaseFile(), dataModule.AppDir() + QStringLiteral("backup"), from,
                                             QDateTime::currentDateTime());
    });
}
