/*
 * Benchmarks group-wide queries on a PostgreSQL server reached over TLS: a blacklist lookup among
 * a million entries, and vacant-unit listings over 250,000 rows. BenchGroup creates a database
 * named from the purpose and the process id, sets up the group schema with one estate that
 * connects through GroupServer, and inserts 499 further estates directly. It drops the database
 * and its roles when destroyed. Each benchmark fills its table, analyzes it, and skips with an
 * error when the server is missing or setup fails.
 */
#include "admin/GroupSetup.h"
#include "data/DataAccess.h"
#include "data/Dataset.h"
#include "runtime/GroupBlacklist.h"
#include "runtime/GroupBoard.h"
#include "runtime/GroupServer.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

namespace {
// A group database on the TLS server LUMINGLU_TEST_POSTGRES_TLS names (scripts/pg-test-server
// start-tls) with 500 estates, one of them signed in with its own role over TLS; dropped with its
// roles afterwards.
class BenchGroup {
public:
    explicit BenchGroup(const char* purpose)
    {
        const QString words = qEnvironmentVariable("LUMINGLU_TEST_POSTGRES_TLS");
        // When no server is named or it cannot be opened, the constructor returns with ready false
        // and m_name empty, so the destructor drops nothing.
        if (words.isEmpty() || !m_maintenance.openPostgres(PostgresTarget::parse(words)))
            return;
        m_name = QStringLiteral("bench_group_%1_%2").arg(QString::fromLatin1(purpose)).arg(QCoreApplication::applicationPid());
        m_words = words;
        // The maintenance connection string is reused with only its dbname replaced, so owner
        // reaches the new database with every other setting unchanged.
        m_words.replace(QRegularExpression(QStringLiteral("dbname=\\S+")), QStringLiteral("dbname=") + m_name);
        // With force, a leftover database of the same name is dropped even while sessions are
        // still attached to it.
        if (!m_maintenance.execute(QStringLiteral("drop database if exists %1 with (force)").arg(m_name)) ||
            !m_maintenance.execute(QStringLiteral("create database %1").arg(m_name)) || !owner.openPostgres(PostgresTarget::parse(m_words)) ||
            !GroupSetup::init(owner).ok())
            return;
        const Result<QString> added = GroupSetup::addEstate(owner, QStringLiteral("园区1"));
        const QRegularExpression server1(QStringLiteral("server1=(.*)"));
        if (!added.ok())
            return;
        // The first estate's connection details are the text after server1= in addEstate's answer.
        estate = std::make_unique<GroupServer>(GroupConfig{server1.match(added.value()).captured(1), QStringLiteral("园区1"), false});
        // Estates 2 to 500 are inserted directly as table rows. Setting the sequence to 500 makes
        // the next estate added through the sequence get id 501.
        ready = owner.execute(QStringLiteral("insert into estates (id, name, role) select i, '园区' || i, 'bench_estate_' || i "
                                             "from generate_series(2, 500) i")) &&
                owner.execute(QStringLiteral("select setval('estates_id_seq', 500)"));
    }
    ~BenchGroup()
    {
        // Both connections to the bench database are closed before it is dropped.
        estate.reset();
        owner.close();
        if (m_name.isEmpty())
            return;
        const GroupSetup::Roles roles = GroupSetup::Roles::of(m_name);
        m_maintenance.execute(QStringLiteral("drop database if exists %1 with (force)").arg(m_name));
        // Drops the first estate's role and the admin and estates roles that Roles::of names for
        // this database.
        for (const QString& role : {roles.estate(1), roles.admin, roles.estates})
            m_maintenance.execute(QStringLiteral("drop role if exists \"%1\"").arg(role));
    }

    bool ready = false;
    Database owner;
    std::unique_ptr<GroupServer> estate;

private:
    Database m_maintenance;
    QString m_name;
    QString m_words;
};

// A tenant's identity number looked up among a million entries of 500 estates, by its keyed hash.
void BM_GroupBlacklistLookup(benchmark::State& state)
{
    BenchGroup group("blacklist");
    if (!group.ready || !group.estate->reach()) {
        state.SkipWithError("no TLS PostgreSQL server: set LUMINGLU_TEST_POSTGRES_TLS (scripts/pg-test-server start-tls)");
        return;
    }
    const QString number = QStringLiteral("110105194912310021");
    // Entry i goes to estate i % 500 + 1, so each of the 500 estates holds 2,000 entries. Each
    // hash is two md5 digests joined into 64 hex characters, and listed_on cycles over 2,000 days.
    SqlStatement entries(QStringLiteral("insert into blacklist (estate, entry, tenant_name, id_hash, reason, listed_on) "
                                        "select i % 500 + 1, i, '租户' || i, md5(i::text) || md5((i + 1)::text), '欠租', "
                                        "date '2020-01-01' + i % 2000 from generate_series(1, 1000000) i"));
    // The one entry the lookup must find is written with the estate's keyedHash of the number, so
    // it is found only if the lookup hashes the same way.
    SqlStatement listed(QStringLiteral("insert into blacklist (estate, entry, tenant_name, id_hash, reason) values (7, 0, '赵某', :hash, '欠租逃走')"));
    if (!group.owner.execute(entries) ||
        !group.owner.execute(listed.bind(QStringLiteral("hash"), group.estate->keyedHash(number))) ||
        !group.owner.execute(QStringLiteral("analyze blacklist"))) {
        state.SkipWithError("the entries cannot be written");
        return;
    }
    for (auto _ : state) {
        const GroupBlacklist::Answer answer = GroupBlacklist::lookup(*group.estate, number, QStringLiteral("赵某"));
        // Any count other than one, including an extra match among the generated hashes, ends the
        // run as an error.
        if (answer.matches.size() != 1) {
            state.SkipWithError("the listed number was not found");
            return;
        }
    }
}
BENCHMARK(BM_GroupBlacklistLookup)->Unit(benchmark::kMillisecond);

// The vacant units of 500 estates × 500 units: the newest page of them, and a search among all.
void BM_GroupListings(benchmark::State& state)
{
    BenchGroup group("listings");
    if (!group.ready || !group.estate->reach()) {
        state.SkipWithError("no TLS PostgreSQL server: set LUMINGLU_TEST_POSTGRES_TLS (scripts/pg-test-server start-tls)");
        return;
    }
    // Unit u of estate e is in building u % 20 + 1, every third unit has the other type, and
    // refreshed goes back e × 500 + u seconds. Every row therefore has a distinct age; for
    // example, e = 2 and u = 3 is 1,003 seconds old.
    if (!group.owner.execute(QStringLiteral(
            "insert into listings (estate, unit, building, unit_code, unit_type, area, rent, phone, refreshed) "
            "select e, u, (u % 20 + 1) || '号楼', (u % 20 + 1) || '#' || (100 + u), case when u % 3 = 0 then '标准厂房' "
            "else '仓库' end, 100 + u % 900, 2000 + u * 3, '0571-8888' || e, now() - (e * 500 + u) * interval '1 second' "
            "from generate_series(1, 500) e, generate_series(1, 500) u")) ||
        !group.owner.execute(QStringLiteral("analyze listings"))) {
        state.SkipWithError("the listings cannot be written");
        return;
    }
    // Nothing, an estate's name, a unit number, a unit type.
    const QString searches[] = {QString(), QStringLiteral("园区42"), QStringLiteral("#345"), QStringLiteral("仓库")};
    // The argument from DenseRange(0, 3) picks one of the four searches, so each search is
    // benchmarked separately.
    const QString search = searches[state.range(0)];
    Dataset listings(group.estate->db());
    for (auto _ : state) {
        // A search that yields no rows counts as a failure, so each of the four searches must
        // match something.
        if (!OpenQuery(GroupBoard::listings(search), listings).ok() || listings.rowCount() == 0) {
            state.SkipWithError("no listings read");
            return;
        }
    }
    // The row count is the one the last iteration read.
    state.counters["rows"] = listings.rowCount();
}
BENCHMARK(BM_GroupListings)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
} // namespace
