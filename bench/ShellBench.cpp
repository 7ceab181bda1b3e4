#include "EstateBuilder.h"
#include "data/Dataset.h"
#include "premises/ui/PremisesWindows.h"
#include "premises/ui/TfrmBaseinfo.h"
#include "premises/ui/TfrmFw.h"
#include "runtime/DataFolder.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"
#include "shell/LoginFlow.h"
#include "shell/ui/AppWindows.h"
#include "shell/ui/TfrmMain.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
// From a prepared data folder: the data module, the main window, the login of "system" and the
// operator page shown, as a clerk starting the program does.
void BM_StartLoginAndOpenOperators(benchmark::State& state)
{
    QTemporaryDir dir;
    QString error;
    const QString folder = DataFolder::prepare(dir.path(), &error);
    {
        TDM first(folder);
        first.ConnectDatabase(QString());
    }
    for (auto _ : state) {
        TDM dataModule(folder);
        registerAppWindows(dataModule);
        registerPremisesWindows(dataModule, [](const QString&) {});
        TfrmMain mainWindow;
        mainWindow.show();
        LoginFlow flow(dataModule, {});
        benchmark::DoNotOptimize(flow.attempt(QStringLiteral("system"), QString()).accepted);
        ProgramValues::current().CurrentModuleCode = 35;
        TfrmBaseinfo operators(dataModule, &mainWindow);
        operators.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_StartLoginAndOpenOperators)->Unit(benchmark::kMillisecond);
} // namespace

namespace {
// The unit register on 5,000 units: the list with its tenancy lookups, colours and footer.
void BM_OpenUnitRegister(benchmark::State& state)
{
    QTemporaryDir dir;
    QString error;
    const QString folder = DataFolder::prepare(dir.path(), &error);
    TDM dataModule(folder);
    dataModule.ConnectDatabase(QString());
    EstateBuilder(dataModule.db()).letManyUnits(5000, QDate(2026, 12, 12));
    for (auto _ : state) {
        ProgramValues::current().CurrentModuleCode = 14;
        TfrmFw units(dataModule, [](const QString&) {});
        units.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(units.units().rowCount());
    }
}
BENCHMARK(BM_OpenUnitRegister)->Unit(benchmark::kMillisecond);
} // namespace
