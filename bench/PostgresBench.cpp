#include "BenchDatabase.h"
#include "UnitRegisterWindow.h"
#include "admin/EstateBuilder.h"
#include "billing/RentAccounting.h"
#include "framework/Clock.h"
#include "runtime/EstateRules.h"
#include "data/Database.h"
#include "data/Migrations.h"
#include "framework/IniFile.h"
#include "premises/ui/TfrmFw.h"
#include "reports/LedgerBuilder.h"
#include "runtime/DataFolder.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {
// A new database on the server LUMINGLU_TEST_POSTGRES names (scripts/pg-test-server start), in
// libpq's words; "" when no server is named.
QString freshServerDatabase(const char* purpose)
{
    const QString words = qEnvironmentVariable("LUMINGLU_TEST_POSTGRES");
    if (words.isEmpty())
        return {};
    PostgresTarget admin = PostgresTarget::parse(words);
    admin.database = QStringLiteral("postgres");
    Database server;
    const QString name = QStringLiteral("bench_%1_%2").arg(QString::fromLatin1(purpose)).arg(QCoreApplication::applicationPid());
    if (!server.openPostgres(admin) || !server.execute(QStringLiteral("drop database if exists %1 with (force)").arg(name)) ||
        !server.execute(QStringLiteral("create database %1").arg(name)))
        return {};
    return words + QStringLiteral(" dbname=") + name;
}

// The time of the same work on the server and on the file, summed over the iterations.
class ServerAndFile {
public:
    template <typename Work> void onServer(Work&& work) { m_server += timed(work); }
    template <typename Work> void onFile(Work&& work) { m_file += timed(work); }
    // sqlite_ms: the file's time of one iteration; ratio: the server's time over the file's.
    void report(benchmark::State& state) const
    {
        state.counters["sqlite_ms"] = std::chrono::duration<double, std::milli>(m_file).count() / static_cast<double>(state.iterations());
        state.counters["ratio"] = std::chrono::duration<double>(m_server).count() / std::chrono::duration<double>(m_file).count();
    }

private:
    using Timer = std::chrono::steady_clock;
    template <typename Work> static Timer::duration timed(Work&& work)
    {
        const auto start = Timer::now();
        work();
        return Timer::now() - start;
    }
    Timer::duration m_server{}, m_file{};
};

// A data folder whose login.ini names the database (the server's, in libpq's words, or none for
// the folder's own file), with its data module connected.
struct ConnectedFolder {
    explicit ConnectedFolder(const QString& serverWords)
    {
        QString error;
        const QString folder = DataFolder::prepare(dir.path(), &error);
        const QString ini = QDir(folder).filePath(QStringLiteral("login.ini"));
        if (!serverWords.isEmpty() &&
            (!IniFile::WriteIni(ini, QStringLiteral("login1"), QStringLiteral("driver"), QStringLiteral("postgres")) ||
             !IniFile::WriteIni(ini, QStringLiteral("login1"), QStringLiteral("database"), serverWords)))
            return;
        dataModule = std::make_unique<TDM>(folder);
        connected = dataModule->ConnectDatabase(QString());
    }
    QTemporaryDir dir;
    std::unique_ptr<TDM> dataModule;
    bool connected = false;
};

// The unit register on 5,000 units with the estate on the local PostgreSQL server, beside the same
// window on the same estate in an SQLite file.
void BM_OpenUnitRegisterOnPostgres(benchmark::State& state)
{
    const QString words = freshServerDatabase("register");
    if (words.isEmpty()) {
        state.SkipWithError("no PostgreSQL server: set LUMINGLU_TEST_POSTGRES (scripts/pg-test-server start)");
        return;
    }
    ConnectedFolder server(words), file({});
    if (!server.connected || !file.connected) {
        state.SkipWithError("the estate's databases cannot be opened");
        return;
    }
    for (ConnectedFolder* folder : {&server, &file})
        EstateBuilder(folder->dataModule->db()).letManyUnits(5000, QDate(2026, 12, 12));
    server.dataModule->db().execute(QStringLiteral("analyze"));
    ServerAndFile times;
    for (auto _ : state) {
        times.onServer([&] { openUnitRegister(*server.dataModule); });
        state.PauseTiming();
        times.onFile([&] { openUnitRegister(*file.dataModule); });
        state.ResumeTiming();
    }
    times.report(state);
}
BENCHMARK(BM_OpenUnitRegisterOnPostgres)->Unit(benchmark::kMillisecond);

// A year's ledger over 5,000 let units (about 120,000 source rows) on the local PostgreSQL server.
void BM_LedgerForAYearOnPostgres(benchmark::State& state)
{
    const QString words = freshServerDatabase("ledger");
    Database db;
    QString error;
    if (words.isEmpty() || !db.openPostgres(PostgresTarget::parse(words)) || !Migrations::upgrade(db, &error)) {
        state.SkipWithError("no PostgreSQL server: set LUMINGLU_TEST_POSTGRES (scripts/pg-test-server start)");
        return;
    }
    EstateBuilder build(db);
    build.letManyUnits(5000, QDate(2025, 12, 31));
    build.paidBillsForYear(2025);
    LedgerBuilder ledger(db);
    for (auto _ : state)
        benchmark::DoNotOptimize(ledger.build(QDate(2025, 1, 1), QDate(2025, 12, 31), &error));
    state.counters["ledger_rows"] = db.scalar(QStringLiteral("select count(*) from dzday")).toDouble();
}
BENCHMARK(BM_LedgerForAYearOnPostgres)->Unit(benchmark::kMillisecond);

// A month's rent bills for 5,000 let units on the local PostgreSQL server, beside the same run on
// the same estate in an SQLite file: the server's own speed against the file's.
void BM_RentAccountingOnPostgres(benchmark::State& state)
{
    const QString words = freshServerDatabase("rent");
    Database server;
    QString error;
    if (words.isEmpty() || !server.openPostgres(PostgresTarget::parse(words)) || !Migrations::upgrade(server, &error)) {
        state.SkipWithError("no PostgreSQL server: set LUMINGLU_TEST_POSTGRES (scripts/pg-test-server start)");
        return;
    }
    BenchDatabase file;
    Clock::setFixed(QDate(2026, 12, 12));
    const EstateRules rules{.everyUnit = true};
    for (Database* db : {&server, &file.db}) {
        EstateBuilder build(*db);
        build.letManyUnits(5000, Clock::today(), 0);
        build.recordIssuedIds();
    }
    // The statistics the server's autovacuum keeps of an estate in use.
    server.execute(QStringLiteral("analyze"));
    RentAccounting onServer(server, rules), onFile(file.db, rules);
    int made = 0;
    ServerAndFile times;
    for (auto _ : state) {
        times.onServer([&] {
            const auto bills = onServer.run(202612, QStringLiteral("管理员"));
            made = bills ? bills->bills : -1;
        });
        state.PauseTiming();
        times.onFile([&] {
            if (!onFile.run(202612, QStringLiteral("管理员")))
                state.SkipWithError("the run on the file failed");
        });
        // The month's bills go again; on the server without leaving thousands of dead rows behind
        // for the next run to step over, which an office's table never holds.
        server.execute(QStringLiteral("truncate cb_zj"));
        file.db.execute(QStringLiteral("delete from cb_zj"));
        state.ResumeTiming();
    }
    state.counters["bills"] = made;
    times.report(state);
    Clock::reset();
}
BENCHMARK(BM_RentAccountingOnPostgres)->Unit(benchmark::kMillisecond);
} // namespace
