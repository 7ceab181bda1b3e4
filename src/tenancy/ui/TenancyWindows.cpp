/*
 * Registers the tenancy windows with ModuleWindows as factories, each lambda building a new window
 * whenever it is opened. dataModule is captured by reference, so it must outlive every
 * registration.
 */
#include "tenancy/ui/TenancyWindows.h"

#include "runtime/ModuleCodes.h"
#include "runtime/TDM.h"
#include "tenancy/ui/TfrmRz.h"
#include "tenancy/ui/TfrmRz1.h"
#include "tenancy/ui/TfrmYskbg.h"
#include "widgets/ModuleWindows.h"
#include "widgets/Pickers.h"

void registerTenancyWindows(TDM& dataModule, std::function<void(const QString&)> runAction)
{
    // Both pickers are made once and copied into the factories that need them.
    const Pickers::TenantPicker chooseTenant = Pickers::tenantPicker(Pickers::ChooseTenant);
    const Pickers::TenantPicker readCard = Pickers::tenantPicker(Pickers::ReadIdentityCard);
    ModuleWindows::registerWindow(ModuleCode::CheckIn, [&dataModule, chooseTenant](QWidget* parent) {
        return new TfrmRz1(dataModule, QString(), chooseTenant, parent);
    });
    ModuleWindows::registerUnitWindow(QStringLiteral("查看入住合同并纠正"),
                                      [&dataModule, chooseTenant](const SelectedUnit& unit, QWidget* parent) {
                                          return new TfrmRz1(dataModule, unit.code, chooseTenant, parent);
                                      });
    ModuleWindows::registerUnitWindow(
        QStringLiteral("客户入住登记"),
        [&dataModule, chooseTenant, readCard, runAction](const SelectedUnit& unit, QWidget* parent) {
            // The tenant-register opener ignores its parent and asks runAction for act_client_lr.
            return new TfrmRz(dataModule, unit, chooseTenant, readCard,
                              [runAction](QWidget*) { runAction(QStringLiteral("act_client_lr")); }, parent);
        });
    ModuleWindows::registerUnitWindow(QStringLiteral("房屋信息强行变更"), [&dataModule](const SelectedUnit& unit, QWidget* parent) {
        return new TfrmYskbg(dataModule, unit.code, parent);
    });
    // Same window as the unit variant, but with no unit code, for opening by name.
    ModuleWindows::registerNamedWindow(QStringLiteral("房屋信息强行变更"), [&dataModule](QWidget* parent) {
        return new TfrmYskbg(dataModule, QString(), parent);
    });
}
