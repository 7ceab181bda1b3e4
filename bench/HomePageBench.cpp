#include "EstateBuilder.h"
#include "data/Database.h"
#include "data/Migrations.h"
#include "framework/Clock.h"
#include "reports/HomePageAlerts.h"
#include "runtime/Settings.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
struct Estate {
    QTemporaryDir dir;
    Database db;
    Settings settings;
    explicit Estate(int units)
    {
        Clock::setFixed(QDate(2026, 12, 12));
        db.openSqlite(dir.filePath(QStringLiteral("fw.db")));
        QString error;
        Migrations::upgrade(db, &error);
        EstateBuilder(db).letManyUnits(units, Clock::today());
        settings.set(QStringLiteral("iscb"), QStringLiteral("0"));
    }
    ~Estate() { Clock::reset(); }
};

void BM_HomePageCounters(benchmark::State& state)
{
    Estate estate(static_cast<int>(state.range(0)));
    HomePageAlerts alerts(estate.db, estate.settings);
    for (auto _ : state)
        benchmark::DoNotOptimize(alerts.computeCounters().readingsDue);
}
BENCHMARK(BM_HomePageCounters)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ReadingReminderPage(benchmark::State& state)
{
    Estate estate(static_cast<int>(state.range(0)));
    HomePageAlerts alerts(estate.db, estate.settings);
    for (auto _ : state)
        benchmark::DoNotOptimize(alerts.buildReadingReminders());
}
BENCHMARK(BM_ReadingReminderPage)->Arg(5000)->Unit(benchmark::kMillisecond);
} // namespace
