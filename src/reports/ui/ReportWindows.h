#pragma once

#include "widgets/HomePage.h"

#include <QString>

#include <functional>

class TDM;

// The home page of the main window.
HomePage::Factory homePageFactory(TDM& dataModule);

// Registers the query, statement and analysis windows with the dispatch; runAction runs a
// main-window action by name.
void registerReportWindows(TDM& dataModule, std::function<void(const QString& actionName)> runAction);
