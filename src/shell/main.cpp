#include "framework/Messages.h"
#include "premises/ui/PremisesWindows.h"
#include "reports/ui/ReportWindows.h"
#include "runtime/DataFolder.h"
#include "runtime/TDM.h"
#include "shell/LoginFlow.h"
#include "shell/ui/AppWindows.h"
#include "shell/ui/GuardedApplication.h"
#include "shell/ui/StartUp.h"
#include "shell/ui/TfrmMain.h"
#include "tenancy/ui/TenancyWindows.h"
#include "widgets/EnterNavigation.h"
#include "widgets/MessageBoxMessages.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFont>
#include <QTimer>

#include <cstdio>

namespace {
struct Options {
    QCommandLineOption home{QStringLiteral("home"), QStringLiteral("数据目录"), QStringLiteral("DIR")};
    QCommandLineOption init{QStringLiteral("init"), QStringLiteral("准备数据目录后退出")};
};

// The data folder the command line names (or the default one), prepared; "" after telling why not.
QString preparedFolder(const QCoreApplication& app)
{
    const Options options;
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption(options.home);
    parser.addOption(options.init);
    parser.process(app);
    QString error;
    const QString folder = DataFolder::prepare(DataFolder::resolve(parser.value(options.home)), &error);
    if (folder.isEmpty())
        Messages::current().warn(error);
    return folder;
}

// Preparing a data folder needs no window system: it runs before any window class is made.
bool preparesOnly(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--init") == 0 || qstrcmp(argv[i], "-init") == 0)
            return true;
    }
    return false;
}

int prepareOnly(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("luminglu"));
    const QString folder = preparedFolder(app);
    if (folder.isEmpty())
        return 1;
    TDM dataModule(folder);
    if (!dataModule.ConnectDatabase(dataModule.setting(QStringLiteral("ip")))) {
        Messages::current().warn(QStringLiteral("连接不上数据库!\n") + dataModule.lastError());
        return 1;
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
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")});
    QApplication::setFont(font);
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

    TfrmMain mainWindow;
    registerAppWindows(dataModule);
    registerPremisesWindows(dataModule, [&mainWindow](const QString& action) { mainWindow.execute(action); });
    registerTenancyWindows(dataModule, [&mainWindow](const QString& action) { mainWindow.execute(action); });
    mainWindow.setHomePageFactory(homePageFactory(dataModule));
    LoginFlow flow(dataModule, [&mainWindow] { mainWindow.refreshHomePage(); });
    mainWindow.showMaximized();
    QTimer::singleShot(0, &mainWindow, [&] {
        if (!RunLogin(mainWindow, flow))
            QApplication::quit();
    });
    return QApplication::exec();
}
