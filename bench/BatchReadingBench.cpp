#include "BenchDatabase.h"
#include "admin/EstateBuilder.h"
#include "billing/BatchReading.h"
#include "billing/Tclass_ctr_CB.h"
#include "data/Database.h"
#include "data/Migrations.h"
#include "framework/Clock.h"
#include "framework/XlsxExport.h"
#include "runtime/Settings.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
// A month of readings for every let unit of the estate, read from a workbook, computed and saved.
void BM_BatchReadingFromWorkbook(benchmark::State& state)
{
    Clock::setFixed(QDate(2026, 12, 12));
    BenchDatabase estate;
    Database& db = estate.db;
    EstateBuilder build(db);
    build.letManyUnits(static_cast<int>(state.range(0)), Clock::today(), 0);
    build.recordIssuedIds();
    Settings settings;
    settings.set(QStringLiteral("iscb"), QStringLiteral("1"));
    for (const char* key : {"rs3", "ls3", "df3", "mq3"})
        settings.set(QString::fromLatin1(key), QStringLiteral("50"));
    Tclass_ctr_CB billing(db, settings);
    constexpr int Month = 202612;

    BatchReading sheet(db, settings, billing);
    if (!sheet.load(Month))
        state.SkipWithError("the estate's sheet cannot be read");
    QList<QVariantList> rows;
    for (const BatchReading::Row& row : sheet.rows()) {
        QVariantList cells{row.unitCode};
        for (const char* previous : {"uprs", "upls", "upydl", "upmqyl"})
            cells << row.prepared.value(QString::fromLatin1(previous)).toDouble() + 7 + rows.size() % 60;
        rows << cells;
    }
    const QString workbook = estate.dir.filePath(QStringLiteral("readings.xlsx"));
    QString error;
    XlsxExport::write(workbook, {QStringLiteral("房号"), QStringLiteral("rs"), QStringLiteral("ls"), QStringLiteral("df"), QStringLiteral("mq")},
                      rows, &error);

    int saved = 0;
    for (auto _ : state) {
        const bool read = sheet.load(Month) && sheet.importFile(workbook);
        const auto outcome = sheet.save(QStringLiteral("管理员"));
        saved = read && outcome ? outcome->saved : -1;
        state.PauseTiming();
        db.execute(QStringLiteral("delete from cb where thismonth = 202612"));
        state.ResumeTiming();
    }
    state.counters["units"] = rows.size();
    state.counters["saved"] = saved;
    Clock::reset();
}
BENCHMARK(BM_BatchReadingFromWorkbook)->Arg(5000)->Unit(benchmark::kMillisecond);
} // namespace
