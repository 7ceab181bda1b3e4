#include "TenancyWindows.h"

#include "CardReader.h"
#include "ModuleWindows.h"
#include "ProgramValues.h"
#include "TDM.h"
#include "TfrmRz.h"
#include "TfrmRz1.h"
#include "TfrmSel_client.h"
#include "Tfrm_sfz.h"

void registerTenancyWindows(TDM& dataModule, std::function<void(const QString&)> runAction)
{
    const auto chooseTenant = [&dataModule](QWidget* parent) {
        TfrmSel_client dialog(dataModule, parent);
        dialog.exec();
    };
    const auto readCard = [&dataModule](QWidget* parent) {
        Tfrm_sfz window(dataModule, CardReader::fromSettings(dataModule.settings(), dataModule.AppDir()), parent);
        window.exec();
    };
    ModuleWindows::registerWindow(26, [&dataModule, chooseTenant](QWidget* parent) {
        return new TfrmRz1(dataModule, QString(), chooseTenant, parent);
    });
    ModuleWindows::registerNamedWindow(QStringLiteral("查看入住合同并纠正"), [&dataModule, chooseTenant](QWidget* parent) {
        return new TfrmRz1(dataModule, ProgramValues::current().selectedUnit.code, chooseTenant, parent);
    });
    ModuleWindows::registerNamedWindow(QStringLiteral("客户入住登记"), [&dataModule, chooseTenant, readCard,
                                                                   runAction](QWidget* parent) {
        return new TfrmRz(dataModule, ProgramValues::current().selectedUnit, chooseTenant, readCard,
                          [runAction](QWidget*) { runAction(QStringLiteral("act_client_lr")); }, parent);
    });
}
