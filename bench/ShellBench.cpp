#include "admin/DemoEstate.h"
#include "admin/EstateBuilder.h"
#include "RawSqlite.h"
#include "UnitRegisterWindow.h"
#include "WindowPeak.h"
#include "billing/BillingQueries.h"
#include "billing/CollectionDesk.h"
#include "billing/ui/TfrmSf.h"
#include "billing/RentAccounting.h"
#include "framework/Clock.h"
#include "runtime/Settings.h"
#include "runtime/ModuleCodes.h"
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
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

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

// 租户交钱 as the clerk opens it: both pages built, both lists read, the rent list shown.
int openCollection(TDM& dataModule)
{
    ProgramValues::current().CurrentModuleCode = ModuleCode::Collection;
    TfrmSf window(dataModule, [](Dataset&, CollectionDesk&, QWidget*) { return false; });
    window.show();
    QApplication::processEvents();
    return window.rentPage()->bills().rowCount();
}

// A data folder of its own with the demo estate of `units` units (none: an empty estate), with this
// month's rent bill of every let unit still open when asked; the path stays empty when the folder
// or its estate could not be made.
struct EstateFolder {
    enum class Bills { AsBuilt, MonthOpen };
    explicit EstateFolder(int units, Bills bills = Bills::AsBuilt)
    {
        QString error;
        const QString prepared = DataFolder::prepare(dir.path(), &error);
        if (prepared.isEmpty())
            return;
        TDM dataModule(prepared);
        if (!dataModule.ConnectDatabase(QString()))
            return;
        if (units > 0 && !DemoEstate::build(dataModule.db(), units, QDate(2026, 12, 12)).isEmpty())
            return;
        if (bills == Bills::MonthOpen) {
            Clock::setFixed(QDate(2026, 12, 12));
            dataModule.settings().set(QStringLiteral("sf_zj"), QStringLiteral("0"));
            const bool made = static_cast<bool>(RentAccounting(dataModule.db(), dataModule.rules()).run(202612, QStringLiteral("管理员")));
            Clock::reset();
            if (!made)
                return;
        }
        path = prepared;
    }
    QTemporaryDir dir;
    QString path;
};

// The unit register on 5,000 units: the list with its tenancy lookups, colours and footer, against
// a plain sqlite3 program reading the same rows. The memory is the whole process's peak when a
// fresh process opens the register on the demo estate of 5,000 units with two years of history
// (peak_mb), the same on an empty estate (empty_mb: Qt, the fonts and the window), and their
// difference, the memory the estate's data takes (data_mb).
void BM_OpenUnitRegister(benchmark::State& state)
{
    const double empty = peakOfFreshProcess(QStringLiteral("register"), EstateFolder(0).path);
    const double peak = peakOfFreshProcess(QStringLiteral("register"), EstateFolder(5000).path);
    if (empty <= 0 || peak <= 0) {
        state.SkipWithError("a fresh process could not open the unit register on a prepared estate");
        return;
    }
    QTemporaryDir dir;
    QString error;
    const QString folder = DataFolder::prepare(dir.path(), &error);
    TDM dataModule(folder);
    dataModule.ConnectDatabase(QString());
    EstateBuilder(dataModule.db()).letManyUnits(5000, QDate(2026, 12, 12));
    RawSqlite raw(QDir(folder).filePath(QStringLiteral("fw.db")));
    CompareWithRaw(state, [&] { openUnitRegister(dataModule); },
                   [&] { benchmark::DoNotOptimize(raw.rows(UnitRegister::units()).size()); });
    state.counters["peak_mb"] = peak;
    state.counters["empty_mb"] = empty;
    state.counters["data_mb"] = peak - empty;
}
BENCHMARK(BM_OpenUnitRegister)->Unit(benchmark::kMillisecond);

// 租户交钱 on the demo estate of 5,000 units with this month's rent bill of every let unit open:
// both pages built and both lists read, against a plain sqlite3 program reading the same rows. The
// memory the lists take (data_mb: the peak of a fresh process on that estate less its peak on an
// empty one) beside what the plain program holding the same rows takes (raw_data_mb).
void BM_OpenCollection(benchmark::State& state)
{
    const EstateFolder empty(0, EstateFolder::Bills::MonthOpen), estate(5000, EstateFolder::Bills::MonthOpen);
    const double windowEmpty = peakOfFreshProcess(QStringLiteral("collection"), empty.path);
    const double windowFull = peakOfFreshProcess(QStringLiteral("collection"), estate.path);
    const double rawEmpty = peakOfFreshProcess(QStringLiteral("raw-collection"), empty.path);
    const double rawFull = peakOfFreshProcess(QStringLiteral("raw-collection"), estate.path);
    if (windowEmpty <= 0 || windowFull <= 0 || rawEmpty <= 0 || rawFull <= 0) {
        state.SkipWithError("a fresh process could not open the collection window on a prepared estate");
        return;
    }
    TDM dataModule(estate.path);
    dataModule.ConnectDatabase(QString());
    RawSqlite raw(QDir(estate.path).filePath(QStringLiteral("fw.db")));
    int listed = 0;
    CompareWithRaw(state, [&] { listed = openCollection(dataModule); },
                   [&] {
                       benchmark::DoNotOptimize(raw.rows(BillingQueries::openRentBills()).size() +
                                                raw.rows(BillingQueries::openUtilityBills()).size());
                   });
    state.counters["listed"] = listed;
    state.counters["data_mb"] = windowFull - windowEmpty;
    state.counters["raw_data_mb"] = rawFull - rawEmpty;
    state.counters["memory_ratio"] = (windowFull - windowEmpty) / (rawFull - rawEmpty);
}
BENCHMARK(BM_OpenCollection)->Unit(benchmark::kMillisecond);
} // namespace

int reportPeak(const QString& what, const QString& folder)
{
    if (what == QLatin1String("raw-collection")) {
        RawSqlite raw(QDir(folder).filePath(QStringLiteral("fw.db")));
        const auto rent = raw.rows(BillingQueries::openRentBills());
        const auto utility = raw.rows(BillingQueries::openUtilityBills());
        benchmark::DoNotOptimize(rent.size() + utility.size());
        std::printf("%.1f\n", peakMemoryMiB());
        return 0;
    }
    TDM dataModule(folder);
    if (!dataModule.ConnectDatabase(QString()))
        return 1;
    if (what == QLatin1String("register"))
        openUnitRegister(dataModule);
    else if (what == QLatin1String("collection"))
        openCollection(dataModule);
    else
        return 1;
    std::printf("%.1f\n", peakMemoryMiB());
    return 0;
}

double peakOfFreshProcess(const QString& what, const QString& folder)
{
    if (folder.isEmpty())
        return 0;
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(PeakOption), what, folder});
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return 0;
    return child.readAllStandardOutput().trimmed().toDouble();
}
