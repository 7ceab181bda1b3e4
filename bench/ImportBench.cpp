/*
 * Times a full tenant import: reading a generated 10,000-row workbook, staging it, and committing
 * it into a migrated SQLite database. The workbook is written once before the loop; each iteration
 * reads, stages and commits it again into the same database.
 */
#include "BenchDatabase.h"
#include "data/Database.h"
#include "data/Migrations.h"
#include "framework/SheetReader.h"
#include "framework/XlsxExport.h"
#include "premises/TenantImport.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
// Reading a workbook of 10,000 tenants, staging it and saving them as tenants.
void BM_ImportTenTousandTenants(benchmark::State& state)
{
    BenchDatabase estate;
    Database& db = estate.db;
    const QString workbook = estate.dir.filePath(QStringLiteral("tenants.xlsx"));
    QList<QVariantList> rows;
    for (int i = 0; i < 10000; ++i)
        rows << QVariantList{QStringLiteral("租户公司%1").arg(i), QStringLiteral("联系人%1").arg(i), 13800000000.0 + i};
    QString error;
    XlsxExport::write(workbook, {QStringLiteral("客户名称"), QStringLiteral("联系人"), QStringLiteral("联系电话")}, rows, &error);
    for (auto _ : state) {
        const auto sheet = SheetReader::read(workbook);
        TenantImport import(db);
        import.stage(*sheet, {}, &error);
        benchmark::DoNotOptimize(import.commit({}));
    }
    // Counted once after the loop, over the database that every iteration committed into.
    state.counters["tenants"] = db.scalar(QStringLiteral("select count(*) from baseinfo where flag = 2")).toDouble();
}
BENCHMARK(BM_ImportTenTousandTenants)->Unit(benchmark::kMillisecond);
} // namespace
