#include "BenchDatabase.h"
#include "billing/ui/TfrmSf.h"
#include "data/Dataset.h"
#include "runtime/DataFolder.h"
#include "runtime/ModuleCodes.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"
#include "admin/EstateBuilder.h"
#include "billing/CollectionDesk.h"
#include "billing/RentAccounting.h"
#include "framework/Clock.h"
#include "runtime/Settings.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
// An estate of let units on 12 December 2026, every unit billed every month.
void letEstate(BenchDatabase& estate, Settings& settings, int units)
{
    Clock::setFixed(QDate(2026, 12, 12));
    EstateBuilder build(estate.db);
    build.letManyUnits(units, Clock::today(), 0);
    build.recordIssuedIds();
    settings.set(QStringLiteral("sf_zj"), QStringLiteral("0"));
}

// A month's rent bills for every let unit of a 5,000-unit estate.
void BM_RentAccounting(benchmark::State& state)
{
    BenchDatabase estate;
    Settings settings;
    letEstate(estate, settings, static_cast<int>(state.range(0)));
    RentAccounting accounting(estate.db, settings);
    int made = 0;
    for (auto _ : state) {
        const auto bills = accounting.run(202612, QStringLiteral("管理员"));
        made = bills ? *bills : -1;
        state.PauseTiming();
        estate.db.execute(QStringLiteral("delete from cb_zj"));
        state.ResumeTiming();
    }
    state.counters["bills"] = made;
    Clock::reset();
}
BENCHMARK(BM_RentAccounting)->Arg(5000)->Unit(benchmark::kMillisecond);

// 租户交钱 opened on 5,000 open rent bills: both pages built, the rent list read and shown.
void BM_OpenCollection(benchmark::State& state)
{
    Clock::setFixed(QDate(2026, 12, 12));
    QTemporaryDir dir;
    QString error;
    TDM dataModule(DataFolder::prepare(dir.path(), &error));
    dataModule.ConnectDatabase(QString());
    EstateBuilder build(dataModule.db());
    build.letManyUnits(static_cast<int>(state.range(0)), Clock::today(), 0);
    build.recordIssuedIds();
    dataModule.settings().set(QStringLiteral("sf_zj"), QStringLiteral("0"));
    const auto bills = RentAccounting(dataModule.db(), dataModule.settings()).run(202612, QStringLiteral("管理员"));
    ProgramValues::current().CurrentModuleCode = ModuleCode::Collection;
    int listed = 0;
    for (auto _ : state) {
        TfrmSf window(dataModule, [](Dataset&, CollectionDesk&, QWidget*) { return false; });
        window.show();
        QApplication::processEvents();
        listed = window.rentPage()->bills().rowCount();
    }
    state.counters["bills"] = bills ? *bills : -1;
    state.counters["listed"] = listed;
    Clock::reset();
}
BENCHMARK(BM_OpenCollection)->Arg(5000)->Unit(benchmark::kMillisecond);

// Collecting one rent bill at the desk with 1,250 or 20,000 open bills listed: the cost of one
// payment, whatever the length of the list.
void BM_CollectOneBill(benchmark::State& state)
{
    BenchDatabase estate;
    Settings settings;
    letEstate(estate, settings, static_cast<int>(state.range(0)));
    Dataset bills(estate.db);
    CollectionDesk desk(bills, CollectionDesk::Page::Rent, settings);
    if (!RentAccounting(estate.db, settings).run(202612, QStringLiteral("管理员")) || !desk.list()) {
        state.SkipWithError("the open bills could not be made or listed");
        Clock::reset();
        return;
    }
    const int listed = bills.rowCount();
    for (auto _ : state) {
        bills.setCurrentRow(0);
        if (!desk.startCollecting(Clock::today()) || !desk.collect(QStringLiteral("管理员")))
            state.SkipWithError("a bill was not collected");
    }
    state.counters["listed"] = listed;
    Clock::reset();
}
BENCHMARK(BM_CollectOneBill)->Arg(1250)->Arg(20000)->Iterations(200)->Unit(benchmark::kMillisecond);
} // namespace
