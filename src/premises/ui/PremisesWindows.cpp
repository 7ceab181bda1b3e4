#include "PremisesWindows.h"

#include "CardReader.h"
#include "CodeTablePages.h"
#include "ModuleWindows.h"
#include "TDM.h"
#include "TfrmBaseinfo.h"
#include "TfrmClient.h"
#include "TfrmClient1.h"
#include "TfrmClient_dr.h"
#include "TfrmFw.h"
#include "TfrmFwsx.h"
#include "TfrmYskbg.h"
#include "Tfrm_sfz.h"

void registerPremisesWindows(TDM& dataModule, std::function<void(const QString&)> runAction)
{
    for (const CodeTablePage& page : CodeTablePages::all())
        ModuleWindows::registerWindow(page.code, [&dataModule](QWidget* parent) { return new TfrmBaseinfo(dataModule, parent); });
    ModuleWindows::registerWindow(14, [&dataModule, runAction](QWidget* parent) {
        return new TfrmFw(dataModule, runAction, parent);
    });
    const auto openCardWindow = [&dataModule](QWidget* parent) {
        Tfrm_sfz window(dataModule, CardReader::fromSettings(dataModule.settings(), dataModule.AppDir()), parent);
        window.exec();
    };
    const auto openImport = [&dataModule](QWidget* parent) {
        TfrmClient_dr window(dataModule, parent);
        window.exec();
    };
    ModuleWindows::registerWindow(13, [&dataModule, runAction, openCardWindow, openImport](QWidget* parent) {
        return new TfrmClient(dataModule, runAction, openCardWindow, openImport, parent);
    });
    ModuleWindows::registerWindow(1, [&dataModule](QWidget* parent) { return new TfrmClient1(dataModule, parent); });
    ModuleWindows::registerNamedWindow(QStringLiteral("房屋信息强行变更"), [&dataModule](QWidget* parent) {
        return new TfrmYskbg(dataModule, QString(), parent);
    });
    ModuleWindows::registerNamedWindow(QStringLiteral("房屋信息顺序调整"),
                                       [&dataModule](QWidget* parent) { return new TfrmFwsx(dataModule, parent); });
}
