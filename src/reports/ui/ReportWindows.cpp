#include "ReportWindows.h"

#include "TfrmMain.h"
#include "TfrmMain_tp.h"

void registerReportWindows(TDM& dataModule, TfrmMain& mainWindow)
{
    mainWindow.setHomePageFactory([&dataModule](TfrmMain& main) {
        return new TfrmMain_tp(dataModule, [&main](const QString& action) { main.execute(action); });
    });
}
