/*
 * Registers the notice window under its module code and the greeting window by name. Both capture
 * the data module by reference, so it must outlive every window they create.
 */
#include "messaging/ui/MessagingWindows.h"

#include "messaging/ui/TfrmDx.h"
#include "runtime/ModuleCodes.h"
#include "widgets/ModuleWindows.h"

void registerMessagingWindows(TDM& dataModule)
{
    ModuleWindows::registerWindow(ModuleCode::SmsNotices, [&dataModule](QWidget* parent) { return new TfrmDx(dataModule, parent); });
    ModuleWindows::registerNamedWindow(QStringLiteral("短信祝福"), [&dataModule](QWidget* parent) {
        return new TfrmDx1(dataModule, &TfrmDxnr::ask, parent);
    });
}
