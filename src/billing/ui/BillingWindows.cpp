#include "billing/ui/BillingWindows.h"

#include "billing/ui/TfrmOperation.h"
#include "premises/ui/TfrmSel_fw.h"
#include "runtime/ModuleCodes.h"
#include "runtime/TDM.h"
#include "widgets/ModuleWindows.h"

void registerBillingWindows(TDM& dataModule)
{
    const Pickers::UnitPicker chooseUnit = [&dataModule](QWidget* parent) {
        TfrmSel_fw dialog(dataModule, parent);
        dialog.exec();
        return dialog.chosen();
    };
    ModuleWindows::registerWindow(ModuleCode::MeterReading, [&dataModule, chooseUnit](QWidget* parent) {
        return new TfrmOperation(dataModule, chooseUnit, parent);
    });
}
