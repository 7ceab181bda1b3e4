/*
 * Benchmarks monthly rent billing and collecting one bill, on an estate fixed at 12 December 2026
 * by letEstate; Clock is reset at the end of each benchmark. BM_RentAccounting times
 * RentAccounting::run for month 202612 and, untimed, rawRentAccounting does the same work in plain
 * sqlite3 through CompareWithRaw. Between the two runs each iteration reads and deletes cb_zj, so
 * both start from an empty table, and the two readings are compared with the id column left out.
 * BM_CollectOneBill makes and lists the bills once, then times only the collection of the first
 * listed bill.
 */
#include "BenchDatabase.h"
#include "RawSqlite.h"
#include "billing/BillingQueries.h"
#include "billing/RentBill.h"
#include "data/Dataset.h"
#include "admin/EstateBuilder.h"
#include "billing/CollectionDesk.h"
#include "billing/RentAccounting.h"
#include "framework/Clock.h"
#include "runtime/EstateRules.h"


#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <optional>
#include <stdexcept>

namespace {
// An estate of let units on 12 December 2026, every unit billed every month.
void letEstate(BenchDatabase& estate, int units)
{
    // Fixes today's date for everything that reads Clock::today(), including the builder below and
    // both billing runs; callers must call Clock::reset() afterwards.
    Clock::setFixed(QDate(2026, 12, 12));
    EstateBuilder build(estate.db);
    build.letManyUnits(units, Clock::today(), 0);
    build.recordIssuedIds();
}

const EstateRules EveryUnitEveryMonth{.everyUnit = true};

// The same month's bills by a plain sqlite3 program: the candidates read, each bill worked out by
// the same rules, the ids issued and the bills written through one prepared insert, in one
// transaction.
void rawRentAccounting(RawSqlite& raw, int billMonth, const QString& operatorName, const EstateRules& rules)
{
    sqlite3* db = raw.handle();
    const QDate today = Clock::today();
    // The current month is keyed as year * 100 + month, so 12 December 2026 gives 202612, the same
    // form as billMonth.
    sqlite3_stmt* read = raw.prepare(BillingQueries::rentCandidates(today.year() * 100 + today.month(), billMonth, rules.everyUnit));
    struct Tenancy {
        RentBill::Terms terms;
        double carried = 0;
        int payDay = 0;
        std::int64_t unitId = 0, tenantId = 0, heads = 0;
        std::string code, start, end;
        std::optional<std::string> office, tenant, company, phone, idNumber;
        bool noTenantId = false;
    };
    const auto text = [read](int i) {
        const char* value = reinterpret_cast<const char*>(sqlite3_column_text(read, i));
        // The length comes from sqlite3_column_bytes, read after the text, so the string keeps
        // every byte SQLite holds; a NULL column gives a null pointer and so an empty string.
        return std::string(value ? value : "", sqlite3_column_bytes(read, i));
    };
    const auto textOrNull = [read, &text](int i) {
        return sqlite3_column_type(read, i) == SQLITE_NULL ? std::nullopt : std::optional<std::string>(text(i));
    };
    // Only the first ten characters are parsed, so "2027-03-31 00:00:00" reads as 31 March 2027; a
    // shorter or empty text gives an invalid QDate.
    const auto day = [&text](int i) { return QDate::fromString(QString::fromStdString(text(i).substr(0, 10)), Qt::ISODate); };
    std::vector<Tenancy> due;
    // a.fw_id, a.fw_code, a.glc, a.kh_id, a.jzlx, a.jfdate, a.jznum, a.startdate, a.enddate, a.isdsf, a.isswf, jy,
    // expand5, expand13, expand14, field1..6, yxq, t_name, t_expand2, t_expand3, t_expand4
    while (sqlite3_step(read) == SQLITE_ROW) {
        Tenancy t;
        t.code = text(1);
        // A unit whose code is empty or only whitespace gets no bill and takes no id.
        if (QString::fromStdString(t.code).trimmed().isEmpty())
            continue;
        t.unitId = sqlite3_column_int64(read, 0);
        t.office = textOrNull(2);
        // sqlite3_column_int64 gives 0 for NULL, so the flag is the only way to tell a missing
        // tenant from tenant 0; it leaves parameter 16 NULL at the insert.
        t.noTenantId = sqlite3_column_type(read, 3) == SQLITE_NULL;
        t.tenantId = sqlite3_column_int64(read, 3);
        t.terms.cycle = QString::fromStdString(text(4));
        t.payDay = sqlite3_column_int(read, 5);
        t.heads = sqlite3_column_int64(read, 6);
        t.start = text(7);
        t.end = text(8);
        t.terms.managementFeeExempt = sqlite3_column_int(read, 9) != 0;
        t.terms.otherFeeExempt = sqlite3_column_int(read, 10) != 0;
        t.carried = sqlite3_column_double(read, 11);
        t.terms.rent = sqlite3_column_double(read, 12);
        t.terms.managementFee = sqlite3_column_double(read, 13);
        t.terms.otherFee = sqlite3_column_double(read, 14);
        // Result columns 15 to 20 fill customFees[0] to customFees[5] in order.
        for (int i = 0; i < 6; ++i)
            t.terms.customFees[static_cast<std::size_t>(i)] = sqlite3_column_double(read, 15 + i);
        t.terms.paidUntil = day(21);
        t.tenant = textOrNull(22);
        t.idNumber = textOrNull(23);
        t.company = textOrNull(24);
        t.phone = textOrNull(25);
        due.push_back(std::move(t));
    }
    sqlite3_finalize(read);

    // The write lock is taken before the highest id is read, so the ids read here and recorded in
    // maxvalue come from one transaction.
    raw.execute("begin immediate");
    // The next free id for cb_zj, or 1 when maxvalue has no row for it yet.
    const std::int64_t first = raw.count(SqlStatement("select coalesce(max(id), 0) + 1 from maxvalue where tablename = 'cb_zj'"));
    // The recursive query yields every integer from :first to :last; with first 41 and three bills
    // it records 41, 42 and 43 as issued.
    SqlStatement issue(QStringLiteral("insert into maxvalue (tablename, id) with recursive issued(id) as (select "
                                      "cast(:first as integer) union all select id + 1 from issued where id < :last) "
                                      "select 'cb_zj', id from issued"));
    raw.execute(issue.bind(QStringLiteral("first"), static_cast<qlonglong>(first))
                    .bind(QStringLiteral("last"), static_cast<qlonglong>(first + static_cast<std::int64_t>(due.size()) - 1)));
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into cb_zj (id, up_yskye, thismonth, iscb, istrue, cb_year, cb_month, fw_id, fw_code, glc, "
                       "oprman_cb, jzlx, zfdate, enddate, fwzj_new, kh_id, jfdate, jfdate1, mans, dsf, swf, dsf1, swf1, fwzj, "
                       "field1, field2, field3, field4, field5, field6, lxr, qymc, lxdh, sfzh, zj, ysje, ssje, dxze, cb_update, "
                       "cb_thisdate, cbdatetime, zjyxq) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &insert, nullptr);
    // 202612 splits into year "2026" and month "12"; a single-digit month gives "1", not "01".
    const std::string op = operatorName.toStdString(), year = std::to_string(billMonth / 100),
                      month = std::to_string(billMonth % 100);
    const auto bindText = [insert](int i, const std::string& value) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, which is needed because bindDate
        // and the cycle and settlement-day binds pass temporaries that end with the call.
        sqlite3_bind_text(insert, i, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    };
    const auto bindTextOrNull = [&bindText](int i, const std::optional<std::string>& value) {
        // An absent value binds nothing, so after sqlite3_clear_bindings the parameter stays NULL.
        if (value)
            bindText(i, *value);
    };
    const auto bindDate = [&bindText](int i, const QDate& value) {
        // An invalid date is written as an empty string, not as NULL.
        bindText(i, value.isValid() ? value.toString(Qt::ISODate).toStdString() : std::string());
    };
    std::int64_t id = first;
    for (const Tenancy& t : due) {
        // The fees for the month come first; the account then adds the carried balance and works
        // out the settlement day, period and amounts from them.
        const RentBill::Fees fees = RentBill::feesFor(t.terms, billMonth, rules);
        const RentBill::Account bill = RentBill::account(fees, t.carried, t.terms.cycle, t.payDay, billMonth, rules);
        // The statement is reset to run again, and its bindings are cleared so that a value left
        // unbound for this row is NULL, not the previous row's value.
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
        // Ids are handed out one by one from first, so they fill exactly the range recorded in
        // maxvalue.
        sqlite3_bind_int64(insert, 1, id++);
        sqlite3_bind_double(insert, 2, t.carried);
        sqlite3_bind_int(insert, 3, billMonth);
        sqlite3_bind_int(insert, 4, 1);
        sqlite3_bind_int(insert, 5, 1);
        bindText(6, year);
        bindText(7, month);
        sqlite3_bind_int64(insert, 8, t.unitId);
        bindText(9, t.code);
        bindTextOrNull(10, t.office);
        bindText(11, op);
        bindText(12, t.terms.cycle.toStdString());
        bindDate(13, QDate::fromString(QString::fromStdString(t.start.substr(0, 10)), Qt::ISODate));
        bindDate(14, QDate::fromString(QString::fromStdString(t.end.substr(0, 10)), Qt::ISODate));
        sqlite3_bind_double(insert, 15, t.terms.rent);
        if (!t.noTenantId)
            sqlite3_bind_int64(insert, 16, t.tenantId);
        sqlite3_bind_int(insert, 17, t.payDay);
        bindText(18, std::to_string(bill.settlementDay));
        sqlite3_bind_int64(insert, 19, t.heads);
        sqlite3_bind_double(insert, 20, fees.managementFee);
        sqlite3_bind_double(insert, 21, fees.otherFee);
        // dsf1 and swf1 take the same fees as dsf and swf.
        sqlite3_bind_double(insert, 22, fees.managementFee);
        sqlite3_bind_double(insert, 23, fees.otherFee);
        sqlite3_bind_double(insert, 24, fees.rent);
        for (int i = 0; i < 6; ++i)
            sqlite3_bind_double(insert, 25 + i, fees.customFees[static_cast<std::size_t>(i)]);
        bindTextOrNull(31, t.tenant);
        bindTextOrNull(32, t.company);
        bindTextOrNull(33, t.phone);
        bindTextOrNull(34, t.idNumber);
        sqlite3_bind_double(insert, 35, bill.total);
        sqlite3_bind_double(insert, 36, bill.due);
        // ysje and ssje both take the amount due.
        sqlite3_bind_double(insert, 37, bill.due);
        bindText(38, bill.inWords.toStdString());
        // Without a period, parameters 39 and 40 stay NULL.
        if (bill.period) {
            bindDate(39, bill.period->from);
            bindDate(40, bill.period->to);
        }
        bindDate(41, bill.settled);
        if (bill.paidUntil)
            bindDate(42, *bill.paidUntil);
        // Any failing insert throws with SQLite's message.
        if (sqlite3_step(insert) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    sqlite3_finalize(insert);
    raw.execute("commit");
}

// A month's rent bills for every let unit of the estate, beside the same work by a plain sqlite3
// program; the two runs must write the same bills.
void BM_RentAccounting(benchmark::State& state)
{
    BenchDatabase estate;
    letEstate(estate, static_cast<int>(state.range(0)));
    RentAccounting accounting(estate.db, EveryUnitEveryMonth);
    RawSqlite raw(estate.path());
    // Both runs' bills are read in id order, so rows pair up by position.
    const SqlStatement written(QStringLiteral("select * from cb_zj order by id"));
    int made = 0;
    std::string difference;
    std::vector<std::vector<RawSqlite::Value>> ours;
    // The program's bills are read and deleted between the runs, so the raw run also starts from
    // an empty cb_zj. Column 1 is then left out of the comparison because each run issues new ids
    // from maxvalue, so the two runs' ids differ.
    CompareWithRaw(
        state,
        [&] {
            const auto bills = accounting.run(202612, QStringLiteral("管理员"));
            // The number of bills made, or -1 when the run gives no result.
            made = bills ? bills->bills : -1;
        },
        [&] { rawRentAccounting(raw, 202612, QStringLiteral("管理员"), EveryUnitEveryMonth); },
        [&] {
            ours = raw.rows(written);
            raw.execute("delete from cb_zj");
        },
        [&] {
            difference = RawSqlite::firstDifference(ours, raw.rows(written), 1);
            raw.execute("delete from cb_zj");
        });
    // difference holds only the last iteration's comparison, as each one overwrites it.
    if (!difference.empty())
        state.SkipWithError(("the program and the raw program wrote different bills: " + difference).c_str());
    state.counters["bills"] = made;
    Clock::reset();
}
// The argument is the number of let units.
BENCHMARK(BM_RentAccounting)->Arg(1250)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Collecting one rent bill at the desk with 1,250 or 20,000 open bills listed: the cost of one
// payment, whatever the length of the list.
void BM_CollectOneBill(benchmark::State& state)
{
    BenchDatabase estate;
    letEstate(estate, static_cast<int>(state.range(0)));
    Dataset bills(estate.db);
    CollectionDesk desk(bills, CollectionDesk::Page::Rent, EveryUnitEveryMonth);
    // The bills are made once, outside the timed loop; when making or listing fails the benchmark
    // is skipped and the clock is still reset.
    if (!RentAccounting(estate.db, EveryUnitEveryMonth).run(202612, QStringLiteral("管理员")) || !desk.list()) {
        state.SkipWithError("the open bills could not be made or listed");
        Clock::reset();
        return;
    }
    // The length of the list before any bill is collected.
    const int listed = bills.rowCount();
    for (auto _ : state) {
        // Each iteration collects whichever bill is first in the list at that moment.
        bills.setCurrentRow(0);
        if (!desk.startCollecting(Clock::today()) || !desk.collect(QStringLiteral("管理员")))
            state.SkipWithError("a bill was not collected");
    }
    state.counters["listed"] = listed;
    Clock::reset();
}
// The iteration count is fixed at 200.
BENCHMARK(BM_CollectOneBill)->Arg(1250)->Arg(20000)->Iterations(200)->Unit(benchmark::kMillisecond);
} // namespace
