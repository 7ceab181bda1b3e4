/*
 * Runs either one peak-memory measurement or the Google Benchmark suite in a Qt application. The
 * application and its font are set up first, so both modes measure windows as the program shows
 * them.
 */
#include "WindowPeak.h"
#include "framework/ProgramFont.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    // Without a platform chosen, Qt draws offscreen, so the benchmarks need no display; a platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ProgramFont::applyToApplication();
    // Peak mode needs exactly three arguments and is checked before benchmark::Initialize, which
    // would otherwise report the option as unrecognized.
    if (argc == 4 && qstrcmp(argv[1], PeakOption) == 0)
        return reportPeak(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
