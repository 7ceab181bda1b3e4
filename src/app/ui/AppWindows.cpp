/*
 * Registers window factories under codes 40 and 22. Both lambdas hold the data module by
 * reference, so it must outlive every later create call.
 */
#include "AppWindows.h"

#include "ModuleWindows.h"
#include "TDM.h"
#include "TfrmSmallForm.h"
#include "TfrmWelcome.h"

void registerAppWindows(TDM& dataModule)
{
    ModuleWindows::registerWindow(40, [&dataModule](QWidget* parent) { return new TfrmSmallForm(dataModule, parent); });
    ModuleWindows::registerWindow(22, [&dataModule](QWidget* parent) {
        return new TfrmWelcome(dataModule.settings(), parent);
    });
}
