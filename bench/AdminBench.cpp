/*
 * Times two administrative operations: building a new data folder with a demo estate of the
 * argument's size, and copying a large SQLite database to a verified backup. The demo build redoes
 * everything inside each iteration, so preparing the folder and connecting count toward its time.
 * The backup benchmark fills its database once, outside the loop, and repeats only the copy.
 */
#include "admin/DatabaseBackup.h"
#include "BenchDatabase.h"
#include "admin/DemoEstate.h"
#include "runtime/DataFolder.h"
#include "runtime/TDM.h"

#include <QFile>
#include <QFileInfo>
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

namespace {
// A database of about 200 MB copied to a verified backup.
void BM_BackupOf200MegabyteDatabase(benchmark::State& state)
{
    BenchDatabase estate;
    // Each of the 100,000 log rows has a memo of 2,000 'x' characters followed by its number,
    // which makes about 200 MB in all.
    estate.db.execute(QStringLiteral("insert into log (oprname, memo) with recursive n(i) as (select 1 union all select i + 1 from n "
                                     "where i < 100000) select 'bench', printf('%.2000c', 'x') || i from n"));
    // A truncating checkpoint moves the write-ahead log into the main file, so the measured size
    // and the copied file both hold every row.
    estate.db.execute(QStringLiteral("pragma wal_checkpoint(truncate)"));
    state.counters["database_mb"] = QFileInfo(estate.path()).size() / 1048576.0;
    const QString target = estate.dir.filePath(QStringLiteral("copy.jbk"));
    for (auto _ : state) {
        // The previous copy is deleted so that each iteration starts without it.
        QFile::remove(target);
        benchmark::DoNotOptimize(DatabaseBackup::backup(estate.path(), target).ok());
    }
}
BENCHMARK(BM_BackupOf200MegabyteDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
