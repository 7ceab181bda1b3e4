/*
 * Registers factory functions for the premises windows and pickers with ModuleWindows and Pickers;
 * each factory later builds its window against the same TDM. Every lambda holds dataModule by
 * reference, so the TDM must outlive the registrations, while runAction is copied into the units
 * and tenants factories.
 */
#include "premises/ui/PremisesWindows.h"

#include "premises/CardReader.h"
#include "premises/CodeTablePages.h"
#include "premises/ui/TfrmBaseinfo.h"
#include "premises/ui/TfrmClient.h"
#include "premises/ui/TfrmClient1.h"
#include "premises/ui/TfrmClient_dr.h"
#include "premises/ui/TfrmFw.h"
#include "premises/ui/TfrmFwsx.h"
#include "premises/ui/TfrmSel_client.h"
#include "premises/ui/TfrmSel_fw.h"
#include "premises/ui/TfrmTscl.h"
#include "premises/ui/Tfrm_sfz.h"
#include "runtime/ModuleCodes.h"
#include "runtime/TDM.h"
#include "widgets/ModuleWindows.h"
#include "widgets/Pickers.h"

void registerPremisesWindows(TDM& dataModule, std::function<void(const QString&)> runAction)
{
    // One factory per code table page, each building the same TfrmBaseinfo, which finds its page
    // from its own scope code.
    for (const CodeTablePage& page : CodeTablePages::all())
        ModuleWindows::registerWindow(page.code, [&dataModule](QWidget* parent) { return new TfrmBaseinfo(dataModule, parent); });
    ModuleWindows::registerWindow(ModuleCode::WorkApproval, [&dataModule](QWidget* parent) { return new TfrmTscl1(dataModule, parent); });
    ModuleWindows::registerWindow(ModuleCode::StaffTasks, [&dataModule](QWidget* parent) { return new TfrmTscl2(dataModule, parent); });
    ModuleWindows::registerWindow(ModuleCode::Units, [&dataModule, runAction](QWidget* parent) {
        return new TfrmFw(dataModule, runAction, parent);
    });
    Pickers::registerTenantPicker(Pickers::ChooseTenant,
                                  [&dataModule](QWidget* parent) { return TfrmSel_client::pick(dataModule, parent); });
    // Runs the identity card dialog modally and returns what it saved; the same callable is
    // registered as a picker and handed to the tenants window.
    const auto readCard = [&dataModule](QWidget* parent) {
        Tfrm_sfz window(dataModule, CardReader::fromSettings(dataModule.settings(), dataModule.AppDir()), parent);
        window.exec();
        return window.savedTenant();
    };
    Pickers::registerTenantPicker(Pickers::ReadIdentityCard, readCard);
    // Runs the unit chooser modally and returns chosen(), which callers such as TfrmBaseinfo treat
    // as optional.
    Pickers::registerUnitPicker(Pickers::ChooseUnit, [&dataModule](QWidget* parent) {
        TfrmSel_fw dialog(dataModule, parent);
        dialog.exec();
        return dialog.chosen();
    });
    // Runs the import dialog modally and returns nothing; only the tenants window receives it.
    const auto openImport = [&dataModule](QWidget* parent) {
        TfrmClient_dr window(dataModule, parent);
        window.exec();
    };
    ModuleWindows::registerWindow(ModuleCode::Tenants, [&dataModule, runAction, readCard, openImport](QWidget* parent) {
        return new TfrmClient(dataModule, runAction, readCard, openImport, parent);
    });
    ModuleWindows::registerWindow(ModuleCode::TenantOverview,
                                  [&dataModule](QWidget* parent) { return new TfrmClient1(dataModule, parent); });
    // Registered by caption rather than by module code.
    ModuleWindows::registerNamedWindow(QStringLiteral("房屋信息顺序调整"),
                                       [&dataModule](QWidget* parent) { return new TfrmFwsx(dataModule, parent); });
}
