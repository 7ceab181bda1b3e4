#include "BenchDatabase.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/IdGenerator.h"
#include "data/Migrations.h"
#include "framework/AmountInWords.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
void BM_NextId(benchmark::State& state)
{
    BenchDatabase bench;
    for (auto _ : state)
        benchmark::DoNotOptimize(NextId(bench.db, QStringLiteral("cb")));
}
BENCHMARK(BM_NextId);

void BM_OpenUnits(benchmark::State& state)
{
    BenchDatabase bench;
    {
        Transaction transaction(bench.db);
        for (int i = 0; i < state.range(0); ++i) {
            SqlStatement insert(QStringLiteral("insert into baseinfo (id, flag, code, expand5, expand10) values "
                                               "(:id, 4, :code, 1200, true)"));
            insert.bind(QStringLiteral("id"), 100 + i).bind(QStringLiteral("code"), QStringLiteral("A#%1").arg(i));
            bench.db.execute(insert);
        }
        transaction.commit();
    }
    Dataset units(bench.db);
    units.setStatement(QStringLiteral("select * from baseinfo where flag = 4 order by bm_id"));
    for (auto _ : state)
        benchmark::DoNotOptimize(units.open());
}
BENCHMARK(BM_OpenUnits)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_AmountInWords(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(AmountInWords(QStringLiteral("100010000.55")));
}
BENCHMARK(BM_AmountInWords);
} // namespace
