/*
 * Maps an action name to a module code and caption through TclassNameChange. It records them,
 * together with the previous code, in the shared ProgramValues, and tells the caller which
 * main-window behaviour to carry out.
 */
#include "shell/ModuleDispatch.h"

#include "runtime/ModuleCodes.h"
#include "runtime/ProgramValues.h"
#include "shell/TclassNameChange.h"

int ModuleDispatch::previousCode() { return ProgramValues::current().PreviousModuleCode; }

QString ModuleDispatch::statusText(const QString& caption) { return QStringLiteral("当前窗体：") + caption; }

ModuleDispatch::Step ModuleDispatch::dispatch(const QString& actionName)
{
    ProgramValues& values = ProgramValues::current();
    // Shifted before the lookup, so even an action that leads to no module moves the current code
    // into PreviousModuleCode.
    values.PreviousModuleCode = values.CurrentModuleCode;
    values.CurrentModuleCode = TclassNameChange::CodeOf(actionName);
    if (values.CurrentModuleCode == ModuleCode::None)
        return {Outcome::NoSuchModule, 0, {}};
    values.CurrentModuleCaption = TclassNameChange::CaptionOf(actionName);
    const Step opened{Outcome::OpenWindow, values.CurrentModuleCode, statusText(values.CurrentModuleCaption)};
    // Every branch keeps the same code and status text; only the outcome differs. Any code not
    // listed here takes the plain OpenWindow outcome.
    switch (values.CurrentModuleCode) {
    case ModuleCode::BasicSettings:
    case ModuleCode::Supplier:
        return {Outcome::OpenWindowWithOwnCaption, opened.code, opened.statusText};
    case ModuleCode::Exit:
        return {Outcome::CloseProgram, opened.code, opened.statusText};
    case ModuleCode::HomePage:
        return {Outcome::ShowHomePage, opened.code, opened.statusText};
    case ModuleCode::UnitEquipment:
        return {Outcome::StatusOnly, opened.code, opened.statusText};
    default:
        return opened;
    }
}
