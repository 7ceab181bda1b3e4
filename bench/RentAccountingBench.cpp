#include "BenchDatabase.h"
#include "admin/EstateBuilder.h"
#include "billing/RentAccounting.h"
#include "framework/Clock.h"
#include "runtime/Settings.h"

#include <benchmark/benchmark.h>

namespace {
// A month's rent bills for every let unit of a 5,000-unit estate.
void BM_RentAccounting(benchmark::State& state)
{
    Clock::setFixed(QDate(2026, 12, 12));
    BenchDatabase estate;
    EstateBuilder build(estate.db);
    build.letManyUnits(static_cast<int>(state.range(0)), Clock::today(), 0);
    build.recordIssuedIds();
    Settings settings;
    settings.set(QStringLiteral("sf_zj"), QStringLiteral("0"));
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
} // namespace
