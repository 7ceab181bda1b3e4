#pragma once

#include "premises/ui/TfrmFw.h"
#include "runtime/ModuleCodes.h"
#include "runtime/ProgramValues.h"

#include <memory>

// The unit register as the dispatch opens it, shown.
inline std::unique_ptr<TfrmFw> openUnitRegister(TDM& dataModule)
{
    ProgramValues::current().CurrentModuleCode = ModuleCode::Units;
    auto window = std::make_unique<TfrmFw>(dataModule, [](const QString&) {});
    window->show();
    return window;
}
