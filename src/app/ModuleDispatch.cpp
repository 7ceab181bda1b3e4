/*
 * Turns an action name into a module code and caption, records them as current, and picks from the
 * code what the caller should do next.
 */
#include "ModuleDispatch.h"

#include "Messages.h"
#include "ProgramValues.h"
#include "TclassNameChange.h"

namespace {
int previous = 0;
}

int ModuleDispatch::previousCode() { return previous; }

QString ModuleDispatch::statusText(const QString& caption) { return QStringLiteral("当前窗体：") + caption; }

ModuleDispatch::Step ModuleDispatch::dispatch(const QString& actionName)
{
    ProgramValues& values = ProgramValues::current();
    // Saved before it is overwritten so that ModuleCodeScope can restore it later; this happens
    // even when the action turns out to be unknown.
    previous = values.CurrentModuleCode;
    values.CurrentModuleCode = TclassNameChange::CodeOf(actionName);
    // Code 0 means the action name has no module; the caption is then left unchanged.
    if (values.CurrentModuleCode == 0) {
        Messages::current().info(NoSuchModuleText);
        return {Outcome::NoSuchModule, 0, {}};
    }
    values.CurrentModuleCaption = TclassNameChange::CaptionOf(actionName);
    const Step opened{Outcome::OpenWindow, values.CurrentModuleCode, statusText(values.CurrentModuleCaption)};
    // Any code not listed here opens a window with the shared status text.
    switch (values.CurrentModuleCode) {
    case 5:
    case 22:
        return {Outcome::OpenWindowWithOwnCaption, opened.code, opened.statusText};
    case 41:
        return {Outcome::CloseProgram, opened.code, opened.statusText};
    case 68:
        return {Outcome::ShowHomePage, opened.code, opened.statusText};
    case 9:
    case 201:
        return {Outcome::StatusOnly, opened.code, opened.statusText};
    default:
        return opened;
    }
}
