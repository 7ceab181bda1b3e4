#include "shell/ui/StartUp.h"

#include "premises/IdNumber.h"
#include "runtime/ProgramValues.h"
#include "shell/LoginFlow.h"
#include "shell/ui/TLoadForm.h"
#include "shell/ui/TfrmMain.h"

bool RunLogin(TfrmMain& mainWindow, LoginFlow& flow)
{
    TLoadForm login(flow, &mainWindow);
    QObject::connect(&login, &TLoadForm::loggedIn, &mainWindow,
                     [&mainWindow](const QHash<QString, bool>& permissions, const QStringList& status) {
                         if (status.isEmpty())
                             return;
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
