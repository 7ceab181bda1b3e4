/*
 * Registers the shell's own windows with the ModuleWindows dispatch and installs the gate that
 * every open goes through. Each factory builds a fresh window per open, holding the data module by
 * reference.
 */
#include "shell/ui/AppWindows.h"

#include "runtime/ModuleCodes.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"
#include "shell/ModuleAccess.h"
#include "shell/ui/TfrmCwjz.h"
#include "shell/ui/TfrmLog.h"
#include "shell/ui/TfrmSmallForm.h"
#include "shell/ui/TfrmWelcome.h"
#include "widgets/ModuleWindows.h"

void registerAppWindows(TDM& dataModule, std::function<void(const QString&)> runAction)
{
    // Password change, backup and restore share one factory, and TfrmSmallForm receives no code,
    // so all three build the same form.
    for (int code : {ModuleCode::ChangePassword, ModuleCode::Backup, ModuleCode::Restore})
        ModuleWindows::registerWindow(code, [&dataModule](QWidget* parent) { return new TfrmSmallForm(dataModule, parent); });
    ModuleWindows::registerWindow(ModuleCode::Supplier, [&dataModule](QWidget* parent) {
        return new TfrmWelcome(dataModule.settings(), parent);
    });
    // The log is registered by name, and the correction window opens it through that same name, so
    // the two strings must match.
    ModuleWindows::registerNamedWindow(QStringLiteral("操作日志"), [&dataModule](QWidget* parent) { return new TfrmLog(dataModule, parent); });
    ModuleWindows::registerWindow(ModuleCode::ErrorCorrection, [runAction](QWidget* parent) {
        return new TfrmCwjz(runAction, [](QWidget* owner) { ModuleWindows::openNamed(QStringLiteral("操作日志"), owner); }, parent);
    });
}

void guardModuleWindows()
{
    // Windows opened by code are checked together with the current module caption, windows opened
    // by name by name alone; operator and caption are read at each open, not when the gate is set.
    ModuleWindows::setGate([](int code, const QString& name) {
        const Operator& who = ProgramValues::current().CurrentOperator;
        return name.isEmpty() ? ModuleAccess::mayOpen(who, code, ProgramValues::current().CurrentModuleCaption)
                              : ModuleAccess::mayOpenWindow(who, name);
    });
}
