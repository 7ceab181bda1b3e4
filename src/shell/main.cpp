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

namespace {
struct Options {
    QCommandLineOption home{QStringLiteral("home"), QStringLiteral("数据目录"), QStringLiteral("DIR")};
    QCommandLineOption init{QStringLiteral("init"), QStringLiteral("准备数据目录后退出")};
    QCommandLineOption demo{QStringLiteral("demo"), QStringLiteral("在新的数据目录中生成演示数据（房间数，默认500）后退出")};
    QCommandLineOption checkLog{QStringLiteral("check-log"), QStringLiteral("核对操作日志的日志链后退出：完整时退出码为0，否则为1")};
    QCommandLineOption copy{QStringLiteral("copy-to-postgres"),
                            QStringLiteral("把数据目录中的fw.db复制到login.ini中database指定的PostgreSQL数据库后退出")};
    QCommandLineOption groupInit{QStringLiteral("group-init"), QStringLiteral("以数据库所有者身份准备联盟数据库后退出"),
                                 QStringLiteral("CONNINFO")};
    QCommandLineOption groupAdd{QStringLiteral("group-add-estate"),
                                QStringLiteral("在--group-server指定的联盟数据库中加入园区，打印其login.ini设置后退出"),
                                QStringLiteral("NAME")};
    QCommandLineOption groupServer{QStringLiteral("group-server"), QStringLiteral("联盟数据库（libpq连接参数，所有者身份）"),
                                   QStringLiteral("CONNINFO")};
};

constexpr int DemoUnits = 500;

// The data folder the command line names (or the default one), prepared; "" after telling why not.
// demoUnits (when given) receives the number of demo units asked for, 0 when none.
QString preparedFolder(const QCoreApplication& app, int* demoUnits = nullptr)
{
    const Options options;
    QCommandLineParser parser;
    parser.addHelpOption();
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
    const QString folder = DataFolder::prepare(DataFolder::resolve(parser.value(options.home)), &error);
    if (folder.isEmpty())
        Messages::current().warn(error);
    return folder;
}

// Preparing a data folder (with or without a demo estate) needs no window system: it runs before
// any window class is made.
bool preparesOnly(int argc, char* argv[])
{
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
    TDM dataModule(folder);
    const QString words = dataModule.setting(QStringLiteral("database"));
    if (words.trimmed().isEmpty()) {
        Messages::current().warn(QStringLiteral("请先在login.ini的database中写明PostgreSQL数据库（host=... port=... dbname=... user=...）。"));
        return 1;
    }
    Database source;
    Database server;
    if (!source.openSqlite(QDir(folder).filePath(QStringLiteral("fw.db"))) || !server.openPostgres(PostgresTarget::parse(words))) {
        Messages::current().warn(source.lastError() + server.lastError());
        return 1;
    }
    const QString error = DatabaseCopy::copy(source, server, [](const QString& table) {
        std::printf("%s\n", QStringLiteral("复制 %1 …").arg(table).toUtf8().constData());
        std::fflush(stdout);
    });
    if (!error.isEmpty()) {
        Messages::current().warn(QStringLiteral("复制失败，服务器上没有留下任何数据：") + error);
        return 1;
    }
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
    const Options options;
    QCommandLineParser parser;
    parser.addOption(options.groupInit);
    parser.addOption(options.groupAdd);
    parser.addOption(options.groupServer);
    parser.parse(app.arguments());
    const bool adding = parser.isSet(options.groupAdd);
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
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("luminglu"));
    const QStringList arguments = app.arguments();
    if (arguments.contains(QStringLiteral("--group-init")) || arguments.contains(QStringLiteral("--group-add-estate")))
        return groupCommand(app);
    int demoUnits = 0;
    const QString folder = preparedFolder(app, &demoUnits);
    if (folder.isEmpty())
        return 1;
    if (app.arguments().contains(QStringLiteral("--copy-to-postgres")))
        return copyToPostgres(folder);
    TDM dataModule(folder);
    if (!dataModule.ConnectDatabase(dataModule.setting(QStringLiteral("ip")))) {
        Messages::current().warn(QStringLiteral("连接不上数据库!\n") + dataModule.lastError());
        return 1;
    }
    if (app.arguments().contains(QStringLiteral("--check-log"))) {
        const AuditTrail::Verdict verdict = AuditTrail::verify(dataModule.db());
        std::printf("%s\n", verdict.summary().toUtf8().constData());
        return verdict.intact() ? 0 : 1;
    }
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
} // namespace

int main(int argc, char* argv[])
{
    if (preparesOnly(argc, argv))
        return prepareOnly(argc, argv);
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("luminglu"));
    QApplication::setApplicationDisplayName(QStringLiteral("鹿鸣庐(厂房版)"));
    ProgramFont::applyToApplication();
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    InstallQtChineseTexts(app);

    MessageBoxMessages boxes;
    Messages::install(&boxes);
    const QString folder = preparedFolder(app);
    if (folder.isEmpty())
        return 1;

    TDM dataModule(folder);

    EnterNavigation enterMovesFocus;
    app.installEventFilter(&enterMovesFocus);
    ContextMenuKey shiftF10OpensMenus;
    app.installEventFilter(&shiftF10OpensMenus);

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
    const std::function<void()> groupAfterLogin = connectGroup(dataModule, mainWindow);
    LoginFlow flow(dataModule, [&mainWindow, &groupAfterLogin] {
        mainWindow.refreshHomePage();
        groupAfterLogin();
    });
    mainWindow.showMaximized();
    QTimer::singleShot(0, &mainWindow, [&] {
        if (!RunLogin(mainWindow, flow))
            QApplication::quit();
    });
    return QApplication::exec();
}
