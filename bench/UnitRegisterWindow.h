#pragma once

#include "premises/ui/TfrmFw.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"

#include <QApplication>

#include <benchmark/benchmark.h>

// The unit register as a clerk opens it: the window built, shown and its list read.
inline void openUnitRegister(TDM& dataModule)
{
    ProgramValues::current().CurrentModuleCode = 14;
    TfrmFw units(dataModule, [](const QString&) {});
    units.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(units.units().rowCount());
}
