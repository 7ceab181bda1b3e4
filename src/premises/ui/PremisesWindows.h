#pragma once

#include <QString>

#include <functional>

class TDM;

// Registers the windows of units, tenants and code tables with the dispatch. runAction runs a
// main-window action (for buttons that open other modules).
void registerPremisesWindows(TDM& dataModule, std::function<void(const QString& actionName)> runAction);
