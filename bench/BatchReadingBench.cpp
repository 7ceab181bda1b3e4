/*
 * Benchmarks the monthly batch reading sheet on a generated estate of let units: loading it,
 * saving a reading for every row, and importing the readings from a workbook. ReadingEstate fixes
 * the clock, builds the units and the billing object the sheet needs, and resets the clock when it
 * is destroyed, so each benchmark holds one for its whole run. The load and save benchmarks pair
 * the program's work with equivalent code written against sqlite3 through RawSqlite, and the save
 * benchmark also checks that both sides wrote the same bills.
 */
#include "BenchDatabase.h"
#include "RawSqlite.h"
#include "billing/BillingQueries.h"
#include "billing/ReadingPeriod.h"
#include "billing/UtilityCharges.h"
#include "tenancy/RentTerms.h"
#include "admin/EstateBuilder.h"
#include "billing/BatchReading.h"
#include "billing/Tclass_ctr_CB.h"
#include "data/Database.h"
#include "data/Migrations.h"
#include "framework/Clock.h"
#include "framework/XlsxExport.h"
#include "runtime/EstateRules.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unordered_map>

namespace {
// A let estate on 12 December 2026 with a reading last month for most units, read every month.
struct ReadingEstate {
    explicit ReadingEstate(int units)
    {
        // The clock is fixed before the estate is built, so the builder and the sheet see the same
        // today; the destructor undoes this.
        Clock::setFixed(QDate(2026, 12, 12));
        EstateBuilder build(estate.db);
        build.letManyUnits(units, Clock::today(), 0);
        build.recordIssuedIds();
        rules.everyMonth = true;
        for (int slot : {UtilityCharges::Hot, UtilityCharges::Cold, UtilityCharges::Power, UtilityCharges::Gas})
            rules.usageLimits[slot] = 50;
    }
    ~ReadingEstate() { Clock::reset(); }
    // A reading for every meter of every row, a little above the previous one.
    static void typeReadings(BatchReading& sheet)
    {
        for (int row = 0; row < sheet.rows().size(); ++row) {
            for (int slot : {UtilityCharges::Hot, UtilityCharges::Cold, UtilityCharges::Power, UtilityCharges::Gas})
                sheet.setReading(row, slot, sheet.rows()[row].previousReadings[slot] + 7 + row % 60);
        }
    }

    BenchDatabase estate;
    EstateRules rules;
    // Declared after estate and rules, so both are constructed before billing receives them,
    // because members are initialised in declaration order.
    Tclass_ctr_CB billing{estate.db, rules};
    static constexpr int Month = 202612;
};

// The month's sheet of a 5,000-unit estate: the due units with their rates and tenants, the
// previous bills, each row prepared; against a plain sqlite3 program reading the same rows and
// finding each unit's previous bill.
void BM_BatchSheetLoad(benchmark::State& state)
{
    ReadingEstate estate(static_cast<int>(state.range(0)));
    BatchReading sheet(estate.estate.db, estate.billing);
    RawSqlite raw(estate.estate.path());
    // These are the months in which a previous bill may lie: the month before, plus the previous
    // reading month of each rent cycle. The raw side fetches the bills of all of them.
    QList<int> months{ReadingPeriod::monthBefore(ReadingEstate::Month)};
    for (const QString& cycle : RentTerms::cycles())
        months << ReadingPeriod::previousReadingMonth(ReadingEstate::Month, cycle);
    std::size_t found = 0;
    CompareWithRaw(
        state, [&] { benchmark::DoNotOptimize(sheet.load(ReadingEstate::Month).ok()); },
        [&] {
            const auto due = raw.rows(BillingQueries::dueForBatchReading(ReadingEstate::Month, true));
            const auto bills = raw.rows(BillingQueries::utilityBillsOfMonths(months));
            std::unordered_map<std::int64_t, std::size_t> previous;
            for (std::size_t i = 0; i < bills.size(); ++i)
                previous[std::get<std::int64_t>(bills[i][0]) * 1000000 + std::get<std::int64_t>(bills[i][1])] = i;
            found = 0;
            for (const auto& row : due)
                found += previous.count(std::get<std::int64_t>(row[0]) * 1000000 + ReadingPeriod::monthBefore(ReadingEstate::Month));
        });
    state.counters["units"] = sheet.rows().size();
    state.counters["previous_found"] = static_cast<double>(found);
}
BENCHMARK(BM_BatchSheetLoad)->Arg(1250)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Saving a reading for every unit of the sheet: 5,000 utility bills in one transaction, against a
// plain sqlite3 program writing the same rows from plain values through one prepared insert.
void BM_BatchSheetSave(benchmark::State& state)
{
    ReadingEstate estate(static_cast<int>(state.range(0)));
    BatchReading sheet(estate.estate.db, estate.billing);
    RawSqlite raw(estate.estate.path());
    const SqlStatement written(QStringLiteral("select * from cb where thismonth = 202612 order by id"));
    std::vector<std::vector<RawSqlite::Value>> ours;
    std::vector<std::string> columns;
    std::string difference;
    int saved = 0;
    // Reloads the sheet and types a reading into every row. It runs once before the comparison and
    // again in the last hook, so each save starts from a freshly typed sheet.
    const auto prepareSheet = [&] {
        if (!sheet.load(ReadingEstate::Month))
            state.SkipWithError("the estate's sheet cannot be read");
        ReadingEstate::typeReadings(sheet);
    };
    prepareSheet();
    CompareWithRaw(
        state,
        [&] {
            const auto outcome = sheet.save(QStringLiteral("管理员"));
            // A failed save is recorded as -1.
            saved = outcome ? outcome->saved : -1;
        },
        [&] { raw.insertRows("cb", columns, ours, true); },
        [&] {
            // The bills the program's save wrote, with their column names, become the raw side's
            // input; the month is then cleared for the raw insert.
            ours = raw.rows(written);
            columns = raw.columnNames(written);
            raw.execute("delete from cb where thismonth = 202612");
        },
        [&] {
            // Column 0 is skipped because insertRows with newIds binds freshly issued ids there,
            // so only the other columns must match.
            difference = RawSqlite::firstDifference(ours, raw.rows(written), 1);
            raw.execute("delete from cb where thismonth = 202612");
            prepareSheet();
        });
    if (!difference.empty())
        state.SkipWithError(("the program and the raw program wrote different bills: " + difference).c_str());
    state.counters["saved"] = saved;
}
BENCHMARK(BM_BatchSheetSave)->Arg(1250)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// A month of readings for every let unit of the estate, read from a workbook, computed and saved.
void BM_BatchReadingFromWorkbook(benchmark::State& state)
{
    ReadingEstate estate(static_cast<int>(state.range(0)));
    Database& db = estate.estate.db;
    BatchReading sheet(db, estate.billing);
    if (!sheet.load(ReadingEstate::Month))
        state.SkipWithError("the estate's sheet cannot be read");
    QList<QVariantList> rows;
    for (const BatchReading::Row& row : sheet.rows()) {
        QVariantList cells{row.unitCode};
        for (int slot : {UtilityCharges::Hot, UtilityCharges::Cold, UtilityCharges::Power, UtilityCharges::Gas})
            cells << row.previousReadings[slot] + 7 + rows.size() % 60;
        rows << cells;
    }
    const QString workbook = estate.estate.dir.filePath(QStringLiteral("readings.xlsx"));
    QString error;
    // The first column holds unit codes, and the next four hold the readings in the same slot
    // order as the cells.
    XlsxExport::write(workbook, {QStringLiteral("房号"), QStringLiteral("rs"), QStringLiteral("ls"), QStringLiteral("df"), QStringLiteral("mq")},
                      rows, &error);

    int saved = 0;
    for (auto _ : state) {
        // The reload and the import are both timed; if either fails, saved is -1 even when the
        // save itself succeeds.
        const bool read = sheet.load(ReadingEstate::Month) && sheet.importFile(workbook);
        const auto outcome = sheet.save(QStringLiteral("管理员"));
        saved = read && outcome ? outcome->saved : -1;
        // Deleting the month's bills is not timed, so every timed save writes into a month with no
        // bills yet.
        state.PauseTiming();
        db.execute(QStringLiteral("delete from cb where thismonth = 202612"));
        state.ResumeTiming();
    }
    state.counters["units"] = rows.size();
    state.counters["saved"] = saved;
}
BENCHMARK(BM_BatchReadingFromWorkbook)->Arg(5000)->Unit(benchmark::kMillisecond);
} // namespace
