/*
 * Benchmarks two reports built over generated estates. rawVacancyMap rebuilds the month's vacancy
 * map in plain sqlite3: it gathers each unit's check-in and check-out dates, marks vacant days
 * with VacancyMap::vacantDays, and writes one tmp_xzt row per unit. BM_VacancyMapForAMonth times
 * VacancyMap::build and runs the plain loop after it, untimed, through CompareWithRaw, comparing
 * the two tables' rows in full. BM_YearStatement only times YearStatement::build over a year of
 * paid bills.
 */
#include "BenchDatabase.h"
#include "RawSqlite.h"
#include "admin/EstateBuilder.h"
#include "reports/VacancyMap.h"
#include "reports/YearStatement.h"

#include <QSqlQuery>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>
#include <unordered_map>

namespace {
// The vacancy map by a plain C loop over the same rows: the check-in and check-out days read
// straight from SQLite, the days marked by the same rule, the rows written through one insert.
void rawVacancyMap(RawSqlite& raw, const QDate& month)
{
    sqlite3* db = raw.handle();
    // The month's last day; December 2025 gives 2025-12-31, and only events up to that day are
    // read.
    const QDate last(month.year(), month.month(), month.daysInMonth());
    const std::string lastText = last.toString(Qt::ISODate).toStdString();
    // For each unit id, its check-in dates and its check-out dates, each list in fw_id, id row
    // order.
    std::unordered_map<int, std::pair<QList<QDate>, QList<QDate>>> events;
    for (const auto& [sql, checkIns] : {std::pair{"select fw_id, startdate from client_into where startdate <= ?1 order by fw_id, id", true},
                                        std::pair{"select fw_id, tfdate from tf where tfdate <= ?1 order by fw_id, id", false}}) {
        sqlite3_stmt* read = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &read, nullptr);
        sqlite3_bind_text(read, 1, lastText.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(read) == SQLITE_ROW) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(read, 1));
            int y = 0, m = 0, d = 0;
            // Only a text that starts with year-month-day is used; NULL or unparsable dates are
            // skipped.
            if (!text || std::sscanf(text, "%4d-%2d-%2d", &y, &m, &d) != 3)
                continue;
            auto& unit = events[sqlite3_column_int(read, 0)];
            (checkIns ? unit.first : unit.second).append(QDate(y, m, d));
        }
        sqlite3_finalize(read);
    }
    raw.execute("begin immediate");
    // The previous run's rows are removed inside the same transaction, so the table holds only
    // this run's rows.
    raw.execute("delete from tmp_xzt");
    std::string insertText = "insert into tmp_xzt (fw_id, glc, fw_code";
    for (int d = 1; d <= 31; ++d)
        insertText += ", day" + std::to_string(d);
    insertText += ", hjts) values (?";
    // fw_id, glc, fw_code, day1 to day31 and hjts make 35 columns, matching the first placeholder
    // plus 34 more.
    for (int i = 1; i < 35; ++i)
        insertText += ", ?";
    insertText += ")";
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, insertText.c_str(), -1, &insert, nullptr);
    sqlite3_stmt* units = nullptr;
    sqlite3_prepare_v2(db, "select id, expand30, code from baseinfo where flag = 4 order by id", -1, &units, nullptr);
    // Units with no events read empty lists.
    static const std::pair<QList<QDate>, QList<QDate>> none;
    while (sqlite3_step(units) == SQLITE_ROW) {
        const int id = sqlite3_column_int(units, 0);
        const auto found = events.find(id);
        const auto& [ins, outs] = found == events.end() ? none : found->second;
        const VacancyMap::Days days = VacancyMap::vacantDays(ins, outs, month);
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
        sqlite3_bind_int(insert, 1, id);
        // The values are copied as SQLite holds them, keeping their stored type.
        sqlite3_bind_value(insert, 2, sqlite3_column_value(units, 1));
        sqlite3_bind_value(insert, 3, sqlite3_column_value(units, 2));
        int total = 0;
        // Days past the month's end are written as 0, vacant days as 1, and occupied days stay
        // NULL after the cleared bindings; February 2026 gives day29 to day31 as 0.
        for (int d = 1; d <= 31; ++d) {
            if (d > last.day())
                sqlite3_bind_int(insert, 3 + d, 0);
            else if (days.test(static_cast<std::size_t>(d))) {
                ++total;
                sqlite3_bind_int(insert, 3 + d, 1);
            }
        }
        // hjts is the count of vacant days marked for the unit.
        sqlite3_bind_int(insert, 35, total);
        if (sqlite3_step(insert) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    sqlite3_finalize(units);
    sqlite3_finalize(insert);
    raw.execute("commit");
}

// 5,000 units with two years of tenancy history each: an earlier tenancy and its check-out before
// the current one, a tenth of the units vacant; beside the plain loop, which must mark the same days.
void BM_VacancyMapForAMonth(benchmark::State& state)
{
    BenchDatabase estate;
    Database& db = estate.db;
    EstateBuilder build(db);
    const int count = static_cast<int>(state.range(0));
    // The third argument is count / 10, so 5,000 units give 500.
    build.letManyUnits(count, QDate(2025, 12, 31), count / 10);
    QList<int> let;
    QSqlQuery tenancies;
    // Only units with a tenancy where istrue holds get the earlier history.
    db.run(tenancies, QStringLiteral("select fw_id from client_into where istrue = true order by fw_id"));
    while (tenancies.next())
        let << tenancies.value(0).toInt();
    // Every unit's history is written in one transaction, committed below.
    Transaction history(db);
    for (int unit : let) {
        build.formerCheckIn(unit, QDate(2024, 1, 5));
        build.checkOut(unit, QDate(2024, 12, 20));
    }
    history.commit();
    state.counters["tenancies"] = db.scalar(QStringLiteral("select count(*) from client_into")).toDouble();
    RawSqlite raw(estate.path());
    const SqlStatement written(QStringLiteral("select * from tmp_xzt order by fw_id"));
    const QDate month(2025, 12, 1);
    std::vector<std::vector<RawSqlite::Value>> ours;
    std::string difference;
    CompareWithRaw(
        state, [&] { benchmark::DoNotOptimize(VacancyMap::build(db, month).ok()); }, [&] { rawVacancyMap(raw, month); },
        [&] { ours = raw.rows(written); }, [&] { difference = RawSqlite::firstDifference(ours, raw.rows(written)); });
    if (!difference.empty())
        state.SkipWithError(("the program and the plain loop marked different days: " + difference).c_str());
    // The sum comes from the rows the last raw run wrote.
    state.counters["vacant_days"] = db.scalar(QStringLiteral("select sum(hjts) from tmp_xzt")).toDouble();
}
BENCHMARK(BM_VacancyMapForAMonth)->Arg(1250)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// A year of paid utility and rent bills over 5,000 let units, by unit and month.
void BM_YearStatement(benchmark::State& state)
{
    BenchDatabase estate;
    Database& db = estate.db;
    EstateBuilder build(db);
    build.letManyUnits(static_cast<int>(state.range(0)), QDate(2025, 12, 31));
    // Only timing is taken for the year statement; no plain version is compared.
    build.paidBillsForYear(2025);
    for (auto _ : state)
        benchmark::DoNotOptimize(YearStatement::build(db, 2025).ok());
    state.counters["rows"] = db.scalar(QStringLiteral("select count(*) from start_month")).toDouble();
}
BENCHMARK(BM_YearStatement)->Arg(5000)->Unit(benchmark::kMillisecond);
} // namespace
