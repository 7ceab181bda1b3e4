/*
 * Compares the home page's counters and reading reminders, as computed by HomePageAlerts, with the
 * same statements run directly through RawSqlite. Both run on a generated estate of let units with
 * the clock fixed. Estate extends BenchDatabase with settings, builds the units in its
 * constructor, and resets the clock in its destructor.
 */
#include "BenchDatabase.h"
#include "admin/EstateBuilder.h"
#include "RawSqlite.h"
#include "data/Database.h"
#include "data/Migrations.h"
#include "framework/Clock.h"
#include "reports/HomePageAlerts.h"
#include "runtime/Settings.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
struct Estate : BenchDatabase {
    Settings settings;
    explicit Estate(int units)
    {
        Clock::setFixed(QDate(2026, 12, 12));
        EstateBuilder(db).letManyUnits(units, Clock::today());
        settings.set(QStringLiteral("iscb"), QStringLiteral("0"));
    }
    ~Estate() { Clock::reset(); }
};

void BM_HomePageCounters(benchmark::State& state)
{
    Estate estate(static_cast<int>(state.range(0)));
    HomePageAlerts alerts(estate.db, estate.settings);
    RawSqlite raw(estate.path());
    const HomePageAlerts::CounterQueries queries = HomePageAlerts::counterQueries(Clock::today());
    CompareWithRaw(
        state, [&] { benchmark::DoNotOptimize(alerts.computeCounters().readingsDue); },
        [&] {
            for (const SqlStatement* count : {&queries.arrears, &queries.contractsEnding})
                benchmark::DoNotOptimize(raw.count(*count));
            // The raw side counts arrears and ending contracts first. It then empties and refills
            // wcb inside one immediate transaction, and only after the commit counts the due
            // readings, vacant units and rent increases.
            raw.execute("begin immediate");
            raw.execute("delete from wcb");
            raw.execute(HomePageAlerts::fillDueTable(Clock::today(), false, false));
            raw.execute("commit");
            for (const SqlStatement* count : {&queries.readingsDue, &queries.vacantUnits, &queries.rentIncreases})
                benchmark::DoNotOptimize(raw.count(*count));
        });
}
BENCHMARK(BM_HomePageCounters)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ReadingReminderPage(benchmark::State& state)
{
    Estate estate(static_cast<int>(state.range(0)));
    HomePageAlerts alerts(estate.db, estate.settings);
    RawSqlite raw(estate.path());
    CompareWithRaw(
        state, [&] { benchmark::DoNotOptimize(alerts.buildReadingReminders()); },
        [&] {
            // The reminder page refills both wcb and wcb1, each emptied first, within a single
            // immediate transaction.
            raw.execute("begin immediate");
            raw.execute("delete from wcb");
            raw.execute(HomePageAlerts::fillDueTable(Clock::today(), true, false));
            raw.execute("delete from wcb1");
            raw.execute(HomePageAlerts::fillNotDueTable(Clock::today()));
            raw.execute("commit");
        });
}
BENCHMARK(BM_ReadingReminderPage)->Arg(5000)->Unit(benchmark::kMillisecond);
} // namespace
