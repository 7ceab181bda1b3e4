#pragma once

#include "data/SqlStatement.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

// A plain sqlite3 program on the same database file: the baseline the data layer is measured
// against. It runs the program's statements with nothing above SQLite but reading the values.
class RawSqlite {
public:
    using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

    explicit RawSqlite(const QString& path);
    ~RawSqlite();
    RawSqlite(const RawSqlite&) = delete;
    RawSqlite& operator=(const RawSqlite&) = delete;

    // Every row of the statement, each value copied out by its type.
    std::vector<std::vector<Value>> rows(const SqlStatement& statement);
    std::int64_t count(const SqlStatement& statement);
    void execute(const SqlStatement& statement);
    void execute(const char* sql);
    // The statement prepared and bound; the caller steps and finalizes it.
    struct sqlite3_stmt* prepare(const SqlStatement& statement);
    sqlite3* handle() const { return m_db; }
    std::vector<std::string> columnNames(const SqlStatement& statement);
    // Writes the rows into the table's columns through one prepared insert; with ids, the first
    // column's values are handed out anew as the id generator would, in the same transaction.
    void insertRows(const char* table, const std::vector<std::string>& columns, const std::vector<std::vector<Value>>& rows,
                    bool newIds);
    // A digest of every row of the statement, each value as SQLite stores it; the first `skipped`
    // columns left out (ids handed out anew by each run).
    std::string digest(const SqlStatement& statement, int skipped = 0);
    // The first column in which two readings of a statement differ, with both values; "" when the
    // rows are the same (the first `skipped` columns left out).
    static std::string firstDifference(const std::vector<std::vector<Value>>& ours,
                                       const std::vector<std::vector<Value>>& theirs, int skipped = 0);

private:

    sqlite3* m_db = nullptr;
};

// Runs the program's job and the raw job in turn each iteration, timing only the program's, and
// reports the raw time and the ratio of the two. `between` runs untimed after the program's job and
// `after` untimed after the raw job: to compare what each wrote and set the estate back.
template <typename Ours, typename Raw, typename Between = void (*)(), typename After = void (*)()>
void CompareWithRaw(benchmark::State& state, Ours ours, Raw raw, Between between = [] {}, After after = [] {})
{
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTotal{}, rawTotal{};
    for (auto _ : state) {
        const auto start = Clock::now();
        ours();
        oursTotal += Clock::now() - start;
        state.PauseTiming();
        between();
        const auto rawStart = Clock::now();
        raw();
        rawTotal += Clock::now() - rawStart;
        after();
        state.ResumeTiming();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["raw_ms"] = std::chrono::duration<double, std::milli>(rawTotal).count() / iterations;
    state.counters["ratio"] = std::chrono::duration<double>(oursTotal).count() /
                              std::chrono::duration<double>(rawTotal).count();
}
