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
#include <QFont>
#include <QTimer>

#include <cstdio>

namespace {
int prepareOnly(TDM& dataModule, const QString& folder)
{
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
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("luminglu"));
    QApplication::setApplicationDisplayName(QStringLiteral("鹿鸣庐(厂房版)"));
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")});
    QApplication::setFont(font);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption home(QStringLiteral("home"), QStringLiteral("数据目录"), QStringLiteral("DIR"));
    const QCommandLineOption init(QStringLiteral("init"), QStringLiteral("准备数据目录后退出"));
    parser.addOption(home);
    parser.addOption(init);
    parser.process(app);

    MessageBoxMessages boxes;
    if (!parser.isSet(init))
        Messages::install(&boxes);
    QString error;
    const QString folder = DataFolder::prepare(DataFolder::resolve(parser.value(home)), &error);
    if (folder.isEmpty()) {
        Messages::current().warn(error);
        return 1;
    }

    TDM dataModule(folder);
    if (parser.isSet(init))
        return prepareOnly(dataModule, folder);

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
