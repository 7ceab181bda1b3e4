/*
 * Builds a year's ledger over 5,000 let units with a year of paid bills. It compares
 * LedgerBuilder::build with its fill statements run through RawSqlite on the same file, and
 * reports the source and ledger row counts as counters.
 */
#include "BenchDatabase.h"
#include "RawSqlite.h"
#include "admin/EstateBuilder.h"
#include "data/Database.h"
#include "data/Migrations.h"
#include "reports/LedgerBuilder.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
// A year of paid utility and rent bills over 5,000 let units: about 120,000 source rows.
void BM_LedgerForAYear(benchmark::State& state)
{
    BenchDatabase estate;
    Database& db = estate.db;
    QString error;
    EstateBuilder build(db);
    build.letManyUnits(5000, QDate(2025, 12, 31));
    build.paidBillsForYear(2025);
    // The source rows are the bills in cb plus those in cb_zj.
    state.counters["source_rows"] = db.scalar(QStringLiteral("select (select count(*) from cb) + (select count(*) from cb_zj)")).toDouble();
    LedgerBuilder ledger(db);
    RawSqlite raw(estate.path());
    const QDate from(2025, 1, 1), to(2025, 12, 31);
    CompareWithRaw(
        state, [&] { benchmark::DoNotOptimize(ledger.build(from, to, &error)); },
        [&] {
            // The raw side clears dzday and runs every fill statement inside one immediate
            // transaction, so the fill commits as a whole.
            raw.execute("begin immediate");
            raw.execute("delete from dzday");
            for (const SqlStatement& fill : LedgerBuilder::fillStatements(from, to))
                raw.execute(fill);
            raw.execute("commit");
        });
    state.counters["ledger_rows"] = db.scalar(QStringLiteral("select count(*) from dzday")).toDouble();
}
BENCHMARK(BM_LedgerForAYear)->Unit(benchmark::kMillisecond);
} // namespace
