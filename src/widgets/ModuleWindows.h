#pragma once

#include "framework/Result.h"
#include "runtime/Selections.h"

#include <QDialog>

#include <functional>

// The windows the dispatch can open, registered by code by the subsystem that owns them.
namespace ModuleWindows {

using Factory = std::function<QDialog*(QWidget* parent)>;

void registerWindow(int code, Factory factory);
bool has(int code);
QDialog* create(int code, QWidget* parent);

// Windows opened by name rather than through an action (from the home page's buttons).
void registerNamedWindow(const QString& name, Factory factory);
// Opens the named window modally; shows the "no such module" message when it is not built.
void openNamed(const QString& name, QWidget* parent);

// Windows that work on one unit, opened by name with the unit (from the unit register).
using UnitWindowFactory = std::function<QDialog*(const SelectedUnit& unit, QWidget* parent)>;
void registerUnitWindow(const QString& name, UnitWindowFactory factory);
// Opens the named window for the unit modally; shows the "no such module" message when it is not built.
void openForUnit(const QString& name, const SelectedUnit& unit, QWidget* parent);

// Asked before any module window opens, by code (name empty) or by name (code 0): a failure is shown
// and the window does not open. Without a gate every window opens.
using Gate = std::function<Status(int code, const QString& name)>;
void setGate(Gate ask);

// Runs after every module window has closed (the home page reads its data again); empty for none.
void setAfterEveryWindow(std::function<void()> afterwards);

// Gives the window its caption (unless empty), centres it on the main window, shows it modally
// and destroys it when it closes. A factory gives no window when the user cancelled its first step.
void ShowModule(QDialog* window, const QString& caption, QWidget* mainWindow);

} // namespace ModuleWindows
