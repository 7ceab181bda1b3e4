/*
 * Starts the program along one of three paths chosen from the raw arguments. Help, version and
 * refused lines are answered by answeredAtOnce before any Qt application exists. Data-folder
 * chores (init, demo estate, log check, copy to PostgreSQL, group setup) run under a plain
 * QCoreApplication through prepareOnly, so they need no window system. Any other line builds a
 * GuardedApplication, prepares the folder, registers the module windows with the shared dispatch
 * and shows the main window with the login queued behind it. The data module, main window and
 * login flow are locals of main that the registered lambdas reference, so they must outlive the
 * event loop.
 */
#include "admin/DatabaseCopy.h"
#include "admin/DemoEstate.h"
#include "admin/GroupSetup.h"
#include "data/AuditTrail.h"
#include "data/Database.h"
#include "framework/IniFile.h"
#include "framework/Messages.h"
#include "framework/ProgramFont.h"
#include "billing/ui/BillingWindows.h"
#include "messaging/ui/MessagingWindows.h"
#include "premises/ui/PremisesWindows.h"
#include "reports/ui/ReportWindows.h"
#include "runtime/DataFolder.h"
#include "runtime/TDM.h"
#include "shell/CommandLine.h"
#include "shell/LoginFlow.h"
#include "shell/ui/AppWindows.h"
#include "shell/ui/GuardedApplication.h"
#include "shell/ui/Housekeeping.h"
#include "shell/ui/StartUp.h"
#include "shell/ui/TfrmMain.h"
#include "tenancy/ui/TenancyWindows.h"
#include "widgets/ContextMenuKey.h"
#include "widgets/EnterNavigation.h"
#include "widgets/MessageBoxMessages.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {
// The program's options by name.
struct Options {
    // Each option is built from its name by CommandLine::option; preparedFolder and groupCommand
    // each make their own Options, so both parsers see the same definitions.
    QCommandLineOption home = CommandLine::option(QStringLiteral("home"));
    QCommandLineOption init = CommandLine::option(QStringLiteral("init"));
    QCommandLineOption demo = CommandLine::option(QStringLiteral("demo"));
    QCommandLineOption checkLog = CommandLine::option(QStringLiteral("check-log"));
    QCommandLineOption copy = CommandLine::option(QStringLiteral("copy-to-postgres"));
    QCommandLineOption groupInit = CommandLine::option(QStringLiteral("group-init"));
    QCommandLineOption groupAdd = CommandLine::option(QStringLiteral("group-add-estate"));
    QCommandLineOption groupServer = CommandLine::option(QStringLiteral("group-server"));
};

// Units of demo data built when --demo is given with no UNITS argument.
constexpr int DemoUnits = 500;

// The data folder the command line names (or the default one), prepared; "" after telling why not.
// demoUnits (when given) receives the number of demo units asked for, 0 when none.
QString preparedFolder(const QCoreApplication& app, int* demoUnits = nullptr)
{
    // Every option is registered, including those this function ignores, because process() ends
    // the program on an option it does not know.
    const Options options;
    QCommandLineParser parser;
    parser.addOption(options.home);
    parser.addOption(options.init);
    parser.addOption(options.demo);
    parser.addOption(options.copy);
    parser.addOption(options.checkLog);
    parser.addOption(options.groupInit);
    parser.addOption(options.groupAdd);
    parser.addOption(options.groupServer);
    parser.addPositionalArgument(QStringLiteral("UNITS"), QStringLiteral("演示数据的房间数"), QStringLiteral("[UNITS]"));
    parser.process(app);
    // The count is parsed only when the caller asks for it; the windowed start passes no pointer.
    // Example: --demo alone gives 500, --demo 800 gives 800, and --demo 0 or --demo abc (toInt
    // clears number) warns and returns an empty folder.
    if (demoUnits && parser.isSet(options.demo)) {
        bool number = true;
        const QString units = parser.positionalArguments().value(0);
        *demoUnits = units.isEmpty() ? DemoUnits : units.toInt(&number);
        if (!number || *demoUnits < 1 || *demoUnits > 20000) {
            Messages::current().warn(QStringLiteral("演示数据的房间数应为1到20000之间的整数。"));
            return {};
        }
    }
    QString error;
    // The home value, possibly empty, is resolved to a folder and then prepared; on failure
    // prepare returns an empty path and fills error, which is shown before the empty path goes
    // back.
    const QString folder = DataFolder::prepare(DataFolder::resolve(parser.value(options.home)), &error);
    if (folder.isEmpty())
        Messages::current().warn(error);
    return folder;
}

// Preparing a data folder (with or without a demo estate) needs no window system: it runs before
// any window class is made.
bool preparesOnly(int argc, char* argv[])
{
    // Each raw argument is compared whole against the listed spellings; --home and --group-server
    // alone do not count, since they only qualify another command.
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"--init", "-init", "--demo", "-demo", "--copy-to-postgres", "--check-log", "--group-init",
                                   "--group-add-estate"}) {
            if (qstrcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

// Copies the folder's fw.db into the PostgreSQL database login.ini names and, when every table
// agrees, makes login.ini use the server from now on.
int copyToPostgres(const QString& folder)
{
    // The data module serves here only to read the folder's database setting; the SQLite file and
    // the server are opened separately below.
    TDM dataModule(folder);
    const QString words = dataModule.setting(QStringLiteral("database"));
    if (words.trimmed().isEmpty()) {
        Messages::current().warn(QStringLiteral("请先在login.ini的database中写明PostgreSQL数据库（host=... port=... dbname=... user=...）。"));
        return 1;
    }
    Database source;
    Database server;
    // Because || short-circuits, the server is opened only once fw.db has opened; both error texts
    // are joined so whichever failed is shown.
    if (!source.openSqlite(QDir(folder).filePath(QStringLiteral("fw.db"))) || !server.openPostgres(PostgresTarget::parse(words))) {
        Messages::current().warn(source.lastError() + server.lastError());
        return 1;
    }
    // Each table name is printed and flushed as the copy reaches it, so progress appears at once
    // even when stdout is piped.
    const QString error = DatabaseCopy::copy(source, server, [](const QString& table) {
        std::printf("%s\n", QStringLiteral("复制 %1 …").arg(table).toUtf8().constData());
        std::fflush(stdout);
    });
    if (!error.isEmpty()) {
        Messages::current().warn(QStringLiteral("复制失败，服务器上没有留下任何数据：") + error);
        return 1;
    }
    // login.ini is switched to the postgres driver only after the copy returned no error, so a
    // failed copy leaves the folder on its SQLite file.
    const Status switched = IniFile::WriteIni(QDir(folder).filePath(QStringLiteral("login.ini")), QStringLiteral("login1"),
                                              QStringLiteral("driver"), QStringLiteral("postgres"));
    if (!switched) {
        Messages::current().warn(QStringLiteral("数据已复制，但无法改写login.ini：") + switched.error());
        return 1;
    }
    std::printf("%s\n", QStringLiteral("已复制到 %1，每个表的行数和校验和都一致；此后程序使用该数据库。").arg(words).toUtf8().constData());
    return 0;
}

// Prepares a group's database or adds an estate to it, as the database's owner.
int groupCommand(const QCoreApplication& app)
{
    // parse() reports errors through its return value, which is ignored here, instead of ending
    // the program as process() does.
    const Options options;
    QCommandLineParser parser;
    parser.addOption(options.groupInit);
    parser.addOption(options.groupAdd);
    parser.addOption(options.groupServer);
    parser.parse(app.arguments());
    const bool adding = parser.isSet(options.groupAdd);
    // With --group-add-estate the connection words come from --group-server; with --group-init
    // they are that option's own value. Missing words exit with 2, a failed connection or command
    // with 1.
    const QString words = adding ? parser.value(options.groupServer) : parser.value(options.groupInit);
    if (words.trimmed().isEmpty()) {
        Messages::current().warn(QStringLiteral("请用--group-server写明联盟数据库（host=... port=... dbname=... user=...）。"));
        return 2;
    }
    Database server;
    if (!server.openPostgres(PostgresTarget::parse(words))) {
        Messages::current().warn(server.lastError());
        return 1;
    }
    if (!adding) {
        const Status prepared = GroupSetup::init(server);
        Messages::current().report(prepared);
        return prepared ? 0 : 1;
    }
    // The add option's value names the estate to add; on success the returned text is printed as
    // is, with no newline added.
    const Result<QString> lines = GroupSetup::addEstate(server, parser.value(options.groupAdd));
    if (!lines) {
        Messages::current().report(lines);
        return 1;
    }
    std::printf("%s", lines.value().toUtf8().constData());
    return 0;
}

int prepareOnly(int argc, char* argv[])
{
    // A QCoreApplication suffices because nothing on this path opens a window; no message boxes
    // are installed here.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("luminglu"));
    const QStringList arguments = app.arguments();
    // Group commands are checked first since they work on a server alone and need no data folder.
    if (arguments.contains(QStringLiteral("--group-init")) || arguments.contains(QStringLiteral("--group-add-estate")))
        return groupCommand(app);
    int demoUnits = 0;
    const QString folder = preparedFolder(app, &demoUnits);
    if (folder.isEmpty())
        return 1;
    // Copying is chosen before the data module connects; copyToPostgres opens fw.db itself.
    if (app.arguments().contains(QStringLiteral("--copy-to-postgres")))
        return copyToPostgres(folder);
    TDM dataModule(folder);
    // The upgrade backup hook is installed before ConnectDatabase, the first call here that opens
    // the estate database.
    guardUpgrades(dataModule);
    if (!dataModule.ConnectDatabase(dataModule.setting(QStringLiteral("ip")))) {
        Messages::current().warn(QStringLiteral("连接不上数据库!\n") + dataModule.lastError());
        return 1;
    }
    // Exit code 0 when the audit trail verifies intact, 1 otherwise, after printing its summary.
    if (app.arguments().contains(QStringLiteral("--check-log"))) {
        const AuditTrail::Verdict verdict = AuditTrail::verify(dataModule.db());
        std::printf("%s\n", verdict.summary().toUtf8().constData());
        return verdict.intact() ? 0 : 1;
    }
    // demoUnits stays 0 unless --demo was given, so --init alone only prepares and connects; the
    // demo estate is dated today.
    if (demoUnits > 0) {
        if (const QString error = DemoEstate::build(dataModule.db(), demoUnits, QDate::currentDate()); !error.isEmpty()) {
            Messages::current().warn(QStringLiteral("演示数据生成失败：") + error);
            return 1;
        }
        std::printf("%s\n", QStringLiteral("已生成演示数据：%1个房间").arg(demoUnits).toUtf8().constData());
    }
    std::printf("%s\n", QStringLiteral("数据目录已就绪：%1").arg(folder).toUtf8().constData());
    return 0;
}

// --help, --version and a line the program does not understand are answered before anything starts.
std::optional<int> answeredAtOnce(int argc, char* argv[])
{
    // Arguments are rebuilt from argv by hand because no QCoreApplication exists yet; the help
    // text's language follows the system locale.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const bool chinese = QLocale::system().language() == QLocale::Chinese;
    const CommandLine::Reading reading = CommandLine::read(arguments, chinese);
    switch (reading.request) {
    case CommandLine::Request::Run:
        return std::nullopt;
    case CommandLine::Request::Help:
        std::printf("%s", CommandLine::help(chinese).toUtf8().constData());
        return 0;
    case CommandLine::Request::Version:
        std::printf("%s\n", CommandLine::versionText().toUtf8().constData());
        return 0;
    // A refused line exits with 2, printing the reason and then the help on stderr.
    case CommandLine::Request::Refused:
        std::fprintf(stderr, "%s\n\n%s", reading.error.toUtf8().constData(), CommandLine::help(chinese).toUtf8().constData());
        return 2;
    }
    // Reached only for a request value outside the four cases; the program then starts normally.
    return std::nullopt;
}
} // namespace

int main(int argc, char* argv[])
{
    // Runs before any application object is made, so --help and --version never touch a data
    // folder or a display.
    if (const std::optional<int> answered = answeredAtOnce(argc, argv))
        return *answered;
    // Chores branch off here, before GuardedApplication is made, so they can run without a
    // display.
    if (preparesOnly(argc, argv))
        return prepareOnly(argc, argv);
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("luminglu"));
    QApplication::setApplicationDisplayName(QStringLiteral("鹿鸣庐(厂房版)"));
    ProgramFont::applyToApplication();
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    InstallQtChineseTexts(app);

    // Message boxes are installed before preparedFolder so a folder problem appears as a box;
    // boxes and the event filters below live on main's stack until exec returns.
    MessageBoxMessages boxes;
    Messages::install(&boxes);
    const QString folder = preparedFolder(app);
    if (folder.isEmpty())
        return 1;

    TDM dataModule(folder);
    guardUpgrades(dataModule);

    EnterNavigation enterMovesFocus;
    app.installEventFilter(&enterMovesFocus);
    ContextMenuKey shiftF10OpensMenus;
    app.installEventFilter(&shiftF10OpensMenus);

    // The registrations below hand over lambdas holding mainWindow and dataModule by reference;
    // dataModule is declared first, so it is destroyed after the window that holds those lambdas.
    TfrmMain mainWindow;
    registerAppWindows(dataModule, [&mainWindow](const QString& action) { mainWindow.execute(action); });
    guardModuleWindows();
    registerPremisesWindows(dataModule, [&mainWindow](const QString& action) { mainWindow.execute(action); });
    registerTenancyWindows(dataModule, [&mainWindow](const QString& action) { mainWindow.execute(action); });
    registerBillingWindows(dataModule);
    registerReportWindows(dataModule, [&mainWindow](const QString& action) { mainWindow.execute(action); });
    registerAdminWindows(dataModule, adminSurroundings(dataModule, mainWindow));
    registerMessagingWindows(dataModule);
    offerBackups(dataModule, mainWindow);
    mainWindow.setHomePageFactory(homePageFactory(dataModule));
    // connectGroup starts its half-hour timer now; what it returns is kept for the login flow's
    // callback.
    const std::function<void()> groupAfterLogin = connectGroup(dataModule, mainWindow);
    // The callback refreshes the home page, then runs the group's after-login step;
    // groupAfterLogin is captured by reference and lives as long as main.
    LoginFlow flow(dataModule, [&mainWindow, &groupAfterLogin] {
        mainWindow.refreshHomePage();
        groupAfterLogin();
    });
    mainWindow.showMaximized();
    // Zero delay queues the login until the event loop runs, so the maximized window is already
    // shown behind the dialog; cancelling the login quits the application.
    QTimer::singleShot(0, &mainWindow, [&] {
        if (!RunLogin(mainWindow, flow))
            QApplication::quit();
    });
    return QApplication::exec();
}
