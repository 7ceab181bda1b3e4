/*
 * Runs the login dialog over the main window and, on acceptance, loads the region table and opens
 * the home action; also installs Qt's Chinese translations.
 */
#include "shell/ui/StartUp.h"

#include "premises/IdNumber.h"
#include "runtime/ProgramValues.h"
#include "shell/LoginFlow.h"
#include "shell/ui/TLoadForm.h"
#include "shell/ui/TfrmMain.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool RunLogin(TfrmMain& mainWindow, LoginFlow& flow)
{
    TLoadForm login(flow, &mainWindow);
    QObject::connect(&login, &TLoadForm::loggedIn, &mainWindow,
                     [&mainWindow](const QHash<QString, bool>& permissions, const QStringList& status) {
                         // An empty status list means no operators exist; then neither the status
                         // panels nor the permissions are changed.
                         if (status.isEmpty())
                             return;
                         // Panels count from 1: status[0] goes to panel 1.
                         for (int panel = 1; panel <= status.size(); ++panel)
                             mainWindow.setStatusText(panel, status[panel - 1]);
                         mainWindow.applyPermissions(permissions);
                     });
    if (login.exec() != QDialog::Accepted)
        return false;
    RegionTable::shared().LoadRegionCodes(ProgramValues::current().AppDir + QStringLiteral("regioncode.dat"));
    mainWindow.execute(QStringLiteral("act_base_maintp"));
    return true;
}

bool InstallQtChineseTexts(QCoreApplication& app)
{
    auto* texts = new QTranslator(&app);
    // Qt builds the file name from prefix, separator and locale, such as qtbase_zh_CN, in Qt's
    // translations folder; on failure the translator is deleted rather than left on the app.
    if (!texts->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete texts;
        return false;
    }
    return QCoreApplication::installTranslator(texts);
}
