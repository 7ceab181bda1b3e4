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

private:
    struct sqlite3_stmt* prepare(const SqlStatement& statement);

    sqlite3* m_db = nullptr;
};

// Runs the program's job and the raw job in turn each iteration, timing only the program's, and
// reports the raw time and the ratio of the two.
template <typename Ours, typename Raw>
void CompareWithRaw(benchmark::State& state, Ours ours, Raw raw)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTotal{}, rawTotal{};
    for (auto _ : state) {
        const auto start = Clock::now();
        ours();
        oursTotal += Clock::now() - start;
        state.PauseTiming();
        const auto rawStart = Clock::now();
        raw();
        rawTotal += Clock::now() - rawStart;
        state.ResumeTiming();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["raw_ms"] = std::chrono::duration<double, std::milli>(rawTotal).count() / iterations;
    state.counters["ratio"] = std::chrono::duration<double>(oursTotal).count() /
                              std::chrono::duration<double>(rawTotal).count();
}
