#pragma once

#include <QString>

#include <functional>

class TDM;

// Registers the shell's own windows (password change, About, the correction doors and the
// operation log) with the dispatch; runAction runs a main-window action by name.
void registerAppWindows(TDM& dataModule, std::function<void(const QString& actionName)> runAction);

// Makes every module window ask whether the logged-in operator may open it.
void guardModuleWindows();
