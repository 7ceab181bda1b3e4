#include "admin/EstateBuilder.h"
#include "RawSqlite.h"
#include "data/Dataset.h"
#include "premises/UnitRegister.h"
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
#include <QDir>
#include <QFile>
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
        registerAppWindows(dataModule, [](const QString&) {});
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
// The process's peak resident memory in MiB (Linux).
double peakMemoryMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

void openUnitRegister(TDM& dataModule)
{
    ProgramValues::current().CurrentModuleCode = 14;
    TfrmFw units(dataModule, [](const QString&) {});
    units.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(units.units().rowCount());
}

// The process's peak memory when the register first opens on an empty estate (fonts, Qt and the
// window itself), measured once per process before any estate is built.
double peakWithEmptyRegister()
{
    static const double peak = [] {
        QTemporaryDir dir;
        QString error;
        TDM dataModule(DataFolder::prepare(dir.path(), &error));
        dataModule.ConnectDatabase(QString());
        openUnitRegister(dataModule);
        return peakMemoryMiB();
    }();
    return peak;
}

// The unit register on 5,000 units: the list with its tenancy lookups, colours and footer, against
// a plain sqlite3 program reading the same rows. Run alone (--benchmark_filter=OpenUnitRegister):
// peak_mb is the process's peak memory at the first opening on 5,000 units, empty_mb the same on an
// empty estate, and data_mb their difference, the memory the estate's data takes.
void BM_OpenUnitRegister(benchmark::State& state)
{
    const double empty = peakWithEmptyRegister();
    QTemporaryDir dir;
    QString error;
    const QString folder = DataFolder::prepare(dir.path(), &error);
    TDM dataModule(folder);
    dataModule.ConnectDatabase(QString());
    EstateBuilder(dataModule.db()).letManyUnits(5000, QDate(2026, 12, 12));
    RawSqlite raw(QDir(folder).filePath(QStringLiteral("fw.db")));
    CompareWithRaw(
        state,
        [&] {
            openUnitRegister(dataModule);
            // Taken before the raw rows ever lived in this process.
            static const double peak = peakMemoryMiB();
            state.counters["peak_mb"] = peak;
            state.counters["empty_mb"] = empty;
            state.counters["data_mb"] = peak - empty;
        },
        [&] { benchmark::DoNotOptimize(raw.rows(UnitRegister::units()).size()); });
}
BENCHMARK(BM_OpenUnitRegister)->Unit(benchmark::kMillisecond);
} // namespace
