#include "PremisesWindows.h"

#include "CodeTablePages.h"
#include "ModuleWindows.h"
#include "TfrmBaseinfo.h"
#include "TfrmFw.h"
#include "TfrmFwsx.h"
#include "TfrmYskbg.h"

void registerPremisesWindows(TDM& dataModule, std::function<void(const QString&)> runAction)
{
    for (const CodeTablePage& page : CodeTablePages::all())
        ModuleWindows::registerWindow(page.code, [&dataModule](QWidget* parent) { return new TfrmBaseinfo(dataModule, parent); });
    ModuleWindows::registerWindow(14, [&dataModule, runAction](QWidget* parent) {
        return new TfrmFw(dataModule, runAction, parent);
    });
    ModuleWindows::registerNamedWindow(QStringLiteral("房屋信息强行变更"), [&dataModule](QWidget* parent) {
        return new TfrmYskbg(dataModule, QString(), parent);
    });
    ModuleWindows::registerNamedWindow(QStringLiteral("房屋信息顺序调整"),
                                       [&dataModule](QWidget* parent) { return new TfrmFwsx(dataModule, parent); });
}
