/*
 * Connects to the group database as the east, west and administrator roles and runs each statement
 * in Cases. Each statement is checked against the rows it may read or change, or against a
 * refusal. A second test runs GroupSetup::init again and checks that policies, grants, the group
 * key and the summaries stay unchanged. SetUp gives each of the two estates one row in each shared
 * table. It also gives each estate one blacklist entry and adds one list request from estate 2 to
 * estate 1.
 */
#include "TestGroup.h"

#include "data/CellTable.h"

namespace {
struct RoleCase {
    const char* who; // east, west or admin
    const char* statement;
    int expected; // rows read or changed; -1 when refused
};

// East has asked nothing; west asked to read east's list and waits for the answer.
const RoleCase Cases[] = {
    {"east", "select * from contacts", 1},
    {"east", "select * from contacts where estate = 2", 0},
    {"east", "update contacts set phone = '0' where estate = 2", 0},
    {"east", "delete from contacts", 1},
    {"east", "select * from summaries", 1},
    {"east", "delete from summaries where estate = 2", 0},
    {"east", "insert into summaries (estate, month) values (2, '2024-05')", -1},
    {"east", "insert into blacklist (estate, entry, tenant_name) values (2, 9, '冒名')", -1},
    {"east", "update listings set estate = 2", -1},
    {"east", "select * from listings", 2},
    {"east", "select * from announcements", 2},
    {"east", "select * from blacklist", 1},
    {"east", "select * from blacklist_matches('', '西区的黑名单')", 1},
    {"east", "select * from receipts", 1},
    {"east", "update list_requests set state = '同意' where asker = 2", 1},
    {"east", "update group_notice set body = '冒充通知'", -1},
    {"east", "update estates set role = 'postgres'", -1},
    {"east", "select * from summaries_by_estate", -1},
    {"west", "update list_requests set state = '同意' where asker = 2", 0},
    {"west", "insert into list_requests (asker, owner, state) values (2, 1, '同意')", -1},
    {"west", "select * from blacklist where estate = 1", 0},
    {"west", "select * from contacts", 1},
    {"admin", "select * from summaries", 2},
    {"admin", "select * from summaries_by_estate", 2},
    {"admin", "update summaries set rent = 0", -1},
    {"admin", "select * from contacts", -1},
    {"admin", "select * from blacklist", -1},
    {"admin", "select * from group_key", -1},
    {"admin", "update group_notice set body = '月底前上传月报'", 1},
    {"admin", "select title, (estate = group_estate()) as own from announcements", 2},
};

// Rows read (a select) or changed; -1 when the server refused the statement.
int outcome(Database& db, const QString& statement)
{
    // Anything not starting with "select" is run as a change and counted by changedRows. A select
    // is fetched, and its row count is returned, or -1 if the fetch fails.
    if (!statement.startsWith(QStringLiteral("select")))
        return db.changedRows(statement);
    CellTable rows;
    QStringList columns;
    return db.fetch(statement, rows, &columns) ? rows.rowCount() : -1;
}
} // namespace

class GroupRolesTest : public GroupTest {
protected:
    void SetUp() override
    {
        GroupTest::SetUp();
        // The group fixture may have skipped the test or failed while setting up; seeding would be
        // pointless then.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The same five rows are written for estates 1 and 2. Counts in Cases such as 1 for east's
        // contacts and 2 for listings show whether a role sees only its own estate or both.
        for (int estate : {1, 2}) {
            for (const QString& row : {QStringLiteral("insert into contacts (estate, tenant, tenant_name) values (%1, 1, '客户')"),
                                       QStringLiteral("insert into summaries (estate, month, rent) values (%1, '2024-04', 100)"),
                                       QStringLiteral("insert into listings (estate, unit, unit_code) values (%1, 1, 'A#101')"),
                                       QStringLiteral("insert into announcements (estate, entry, title) values (%1, 'a', '招租')"),
                                       QStringLiteral("insert into receipts (estate, job, kind) values (%1, 'j', 'summary')")})
                ASSERT_TRUE(owner.execute(row.arg(estate)));
        }
        ASSERT_TRUE(owner.execute(QStringLiteral("insert into blacklist (estate, entry, tenant_name) values (1, 1, '东区的黑名单'), "
                                                 "(2, 1, '西区的黑名单')")));
        // The request is inserted without a state. Cases expect east, as owner 1, to be able to
        // set it, and west, as asker 2, not to.
        ASSERT_TRUE(owner.execute(QStringLiteral("insert into list_requests (asker, owner) values (2, 1)")));
    }
};

TEST_F(GroupRolesTest, EachRoleReadsAndWritesOnlyWhatItMay)
{
    QHash<QString, QString> roleOf{{QStringLiteral("east"), roles.estate(1)}, {QStringLiteral("west"), roles.estate(2)},
                                   {QStringLiteral("admin"), roles.admin}};
    for (const RoleCase& c : Cases) {
        Database db;
        // Each case opens its own connection as the role the case names, so no case runs under
        // another role.
        ASSERT_TRUE(db.openPostgres(PostgresTarget::parse(wordsOf(roleOf.value(QString::fromLatin1(c.who)))))) << db.lastError().toStdString();
        // Each case on the rows as set up: a change is rolled back.
        Transaction transaction(db);
        EXPECT_EQ(outcome(db, QString::fromUtf8(c.statement)), c.expected) << c.who << ": " << c.statement;
    }
}

TEST_F(GroupRolesTest, PreparingTheGroupAgainChangesNothing)
{
    // Joins the row policies, table grants, the group key secret and the summaries count into one
    // ordered string, so that any change made by a second init shows up as a different text.
    const QString catalogue = QStringLiteral(
        "select string_agg(x, ',' order by x) from (select tablename || '.' || policyname || ':' || coalesce(qual, '') || "
        "coalesce(with_check, '') as x from pg_policies union all select table_name || '.' || privilege_type || '.' || grantee "
        "from information_schema.table_privileges where table_schema = 'public' union all select secret from group_key "
        "union all select count(*)::text from summaries) t");
    const QString before = owner.scalar(catalogue).toString();
    ASSERT_TRUE(GroupSetup::init(owner).ok());
    EXPECT_EQ(owner.scalar(catalogue).toString(), before);
}
