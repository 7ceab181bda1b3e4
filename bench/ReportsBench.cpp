#include "BenchDatabase.h"
#include "admin/EstateBuilder.h"
#include "reports/VacancyMap.h"
#include "reports/YearStatement.h"

#include <benchmark/benchmark.h>

namespace {
// 5,000 units with two years of tenancy history each: an earlier tenancy and its check-out before
// the current one, a tenth of the units vacant.
void BM_VacancyMapForAMonth(benchmark::State& state)
{
    BenchDatabase estate;
    Database& db = estate.db;
    EstateBuilder build(db);
    build.letManyUnits(static_cast<int>(state.range(0)), QDate(2025, 12, 31), static_cast<int>(state.range(0)) / 10);
    db.execute(QStringLiteral("insert into client_into (id, fw_id, fw_code, startdate, istrue) select id + 10000000, fw_id, fw_code, "
                              "'2024-01-05', false from client_into where istrue = true"));
    db.execute(QStringLiteral("insert into tf (id, fw_id, fw_code, tfdate) select id + 20000000, fw_id, fw_code, '2024-12-20' from "
                              "client_into where istrue = true"));
    state.counters["tenancies"] = db.scalar(QStringLiteral("select count(*) from client_into")).toDouble();
    for (auto _ : state)
        benchmark::DoNotOptimize(VacancyMap::build(db, QDate(2025, 12, 1)).ok());
    state.counters["vacant_days"] = db.scalar(QStringLiteral("select sum(hjts) from tmp_xzt")).toDouble();
}
BENCHMARK(BM_VacancyMapForAMonth)->Arg(5000)->Unit(benchmark::kMillisecond);

// A year of paid utility and rent bills over 5,000 let units, by unit and month.
void BM_YearStatement(benchmark::State& state)
{
    BenchDatabase estate;
    Database& db = estate.db;
    EstateBuilder build(db);
    build.letManyUnits(static_cast<int>(state.range(0)), QDate(2025, 12, 31));
    build.paidBillsForYear(2025);
    for (auto _ : state)
        benchmark::DoNotOptimize(YearStatement::build(db, 2025).ok());
    state.counters["rows"] = db.scalar(QStringLiteral("select count(*) from start_month")).toDouble();
}
BENCHMARK(BM_YearStatement)->Arg(5000)->Unit(benchmark::kMillisecond);
} // namespace
