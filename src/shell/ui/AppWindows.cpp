#include "shell/ui/AppWindows.h"

#include "runtime/ModuleCodes.h"
#include "runtime/TDM.h"
#include "shell/ui/TfrmSmallForm.h"
#include "shell/ui/TfrmWelcome.h"
#include "widgets/ModuleWindows.h"

void registerAppWindows(TDM& dataModule)
{
    ModuleWindows::registerWindow(ModuleCode::ChangePassword, [&dataModule](QWidget* parent) { return new TfrmSmallForm(dataModule, parent); });
    ModuleWindows::registerWindow(ModuleCode::Supplier, [&dataModule](QWidget* parent) {
        return new TfrmWelcome(dataModule.settings(), parent);
    });
}
