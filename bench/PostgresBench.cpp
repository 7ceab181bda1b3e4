#include "admin/EstateBuilder.h"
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

// The unit register on 5,000 units with the estate on the local PostgreSQL server.
void BM_OpenUnitRegisterOnPostgres(benchmark::State& state)
{
    const QString words = freshServerDatabase("register");
    if (words.isEmpty()) {
        state.SkipWithError("no PostgreSQL server: set LUMINGLU_TEST_POSTGRES (scripts/pg-test-server start)");
        return;
    }
    QTemporaryDir dir;
    QString error;
    const QString folder = DataFolder::prepare(dir.path(), &error);
    const QString ini = QDir(folder).filePath(QStringLiteral("login.ini"));
    if (!IniFile::WriteIni(ini, QStringLiteral("login1"), QStringLiteral("driver"), QStringLiteral("postgres")) ||
        !IniFile::WriteIni(ini, QStringLiteral("login1"), QStringLiteral("database"), words)) {
        state.SkipWithError("login.ini cannot be written");
        return;
    }
    TDM dataModule(folder);
    if (!dataModule.ConnectDatabase(QString())) {
        state.SkipWithError(dataModule.lastError().toUtf8().constData());
        return;
    }
    EstateBuilder(dataModule.db()).letManyUnits(5000, QDate(2026, 12, 12));
    for (auto _ : state) {
        ProgramValues::current().CurrentModuleCode = 14;
        TfrmFw units(dataModule, [](const QString&) {});
        units.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(units.units().rowCount());
    }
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
} // namespace
