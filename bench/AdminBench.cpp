#include "admin/DemoEstate.h"
#include "runtime/DataFolder.h"
#include "runtime/TDM.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
// What `luminglu --home DIR --demo 500` does: a new data folder and a demo estate in it.
void BM_DemoEstate(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        QString error;
        TDM dataModule(DataFolder::prepare(dir.path(), &error));
        dataModule.ConnectDatabase(QString());
        benchmark::DoNotOptimize(DemoEstate::build(dataModule.db(), static_cast<int>(state.range(0)), QDate(2026, 12, 12)));
    }
}
BENCHMARK(BM_DemoEstate)->Arg(500)->Unit(benchmark::kMillisecond);
} // namespace
