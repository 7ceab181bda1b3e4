/*
 * Times producing a utility receipt as an A5 landscape PDF. The template is filled from one bill
 * inserted into cb, then laid out and written to a file. A data folder prepared under the bench
 * directory is passed to PrintTemplate, and the settings provide the company name.
 */
#include "BenchDatabase.h"
#include "billing/PrintedDocuments.h"
#include "framework/PrintableDocument.h"
#include "runtime/DataFolder.h"
#include "runtime/Settings.h"

#include <benchmark/benchmark.h>

namespace {
// A utility receipt from its bill: the statement, the template, the layout and the PDF file.
void BM_UtilityReceiptToPdf(benchmark::State& state)
{
    BenchDatabase estate;
    QString error;
    const QString folder = DataFolder::prepare(estate.dir.filePath(QStringLiteral("home")), &error);
    // Bill 11 is the one the print request names. Its amounts agree with each other: rsfy 50 = (12
    // − 10) × 25, ydl 109.27 = 409.27 − 300, ydfy 120.2 ≈ 109.27 × 1.1, and ysje 170.2 = 50 +
    // 120.2.
    estate.db.execute(QStringLiteral(
        "insert into cb (id, fw_id, fw_code, lxr, thismonth, isover, iscb, istrue, ysje, ssje, dxze, fwzj, uprs, rs, rsyl, "
        "rsprice, rsfy, upydl, df, ydl, dfprice, ydfy) values (11, 101, 'A101', '甲公司', 202403, true, true, true, 170.2, "
        "170.2, '壹佰柒拾元贰角', 0, 10, 12, 2, 25, 50, 300, 409.27, 109.27, 1.1, 120.2)"));
    Settings settings;
    settings.set(QStringLiteral("comp"), QStringLiteral("青禾工业园管理处"));
    const QString pdf = estate.dir.filePath(QStringLiteral("receipt.pdf"));
    for (auto _ : state) {
        const auto html = PrintedDocuments::PrintTemplate(estate.db, settings, folder, {QStringLiteral("sd1"), 11, {}}, QStringLiteral("管理员"),
                                                            [](bool) { return QString(); });
        if (!html) {
            state.SkipWithError("the receipt cannot be prepared");
            // After the error is recorded, break leaves the loop at once.
            break;
        }
        benchmark::DoNotOptimize(PrintableDocument(*html, PrintableDocument::Paper::A5Landscape).writePdf(pdf).ok());
    }
}
BENCHMARK(BM_UtilityReceiptToPdf)->Unit(benchmark::kMillisecond);
} // namespace
