#include "billing/ui/BillingWindows.h"

#include "billing/ui/TfrmOperation.h"
#include "billing/ui/TfrmPlcb.h"
#include "widgets/Pickers.h"
#include "runtime/ModuleCodes.h"
#include "runtime/TDM.h"
#include "widgets/ModuleWindows.h"

#include <QFileDialog>

void registerBillingWindows(TDM& dataModule)
{
    const Pickers::UnitPicker chooseUnit = Pickers::unitPicker(Pickers::ChooseUnit);
    ModuleWindows::registerWindow(ModuleCode::MeterReading, [&dataModule, chooseUnit](QWidget* parent) {
        return new TfrmOperation(dataModule, chooseUnit, parent);
    });
    ModuleWindows::registerWindow(ModuleCode::BatchReading, [&dataModule](QWidget* parent) {
        return new TfrmPlcb(dataModule, [](QWidget* owner) {
            return QFileDialog::getOpenFileName(owner, QStringLiteral("选择刻度文件"), {},
                                                QStringLiteral("刻度文件 (*.xlsx *.xls *.csv)"));
        }, parent);
    });
}
