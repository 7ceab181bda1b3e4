/*
 * Tests PostgresTarget, which parses a libpq-style line of key=value words. It exposes a short
 * description and the connect options handed to the connection. Unknown words become an error that
 * openPostgres reports unchanged. The server tests connect only when a test server is configured,
 * and they check that an application name reaches the server and that a connection that must use
 * TLS is refused rather than made in clear. They also check that refusal messages never contain
 * the password.
 */
#include "TestDatabase.h"

// The office's words for its server reach the connection as libpq reads them.
TEST(PostgresWords, EveryWordLibpqKnowsIsKeptQuotedValuesIncluded)
{
    const PostgresTarget target = PostgresTarget::parse(
        QStringLiteral("host=db.example port=6432 dbname=fw user=clerk sslmode=verify-full sslrootcert='/etc/luminglu/ca root.crt' "
                       "application_name='鹿鸣 前台' connect_timeout=3 target_session_attrs=read-write"));
    ASSERT_TRUE(target.error.isEmpty()) << target.error.toStdString();
    // The description is user@host:port/dbname and carries no option words.
    EXPECT_EQ(target.describe(), QStringLiteral("clerk@db.example:6432/fw"));
    // Host, port, dbname and user are absent from the options. Every other word is passed quoted,
    // in a fixed order, whatever order it was given in.
    EXPECT_EQ(target.connectOptions(),
              QStringLiteral("connect_timeout='3';application_name='鹿鸣 前台';sslmode='verify-full';sslrootcert='/etc/luminglu/ca root.crt';"
                             "target_session_attrs='read-write'"));

    // With no sslmode or connect_timeout given, sslmode='prefer' and connect_timeout='10' are
    // added.
    EXPECT_EQ(PostgresTarget::parse(QStringLiteral("host=a dbname=fw")).connectOptions(), QStringLiteral("sslmode='prefer';connect_timeout='10'"))
        << "the defaults when the office says nothing";
    // A backslash-escaped quote inside a quoted value is kept escaped in the options.
    EXPECT_EQ(PostgresTarget::parse(QStringLiteral("host=a application_name='it\\'s'")).connectOptions(),
              QStringLiteral("application_name='it\\'s';sslmode='prefer';connect_timeout='10'"));

    const PostgresTarget unknown = PostgresTarget::parse(QStringLiteral("host=a colour=blue"));
    EXPECT_TRUE(unknown.error.contains(QStringLiteral("colour"))) << unknown.error.toStdString();
    Database db;
    // openPostgres refuses a target that carries a parse error and reports that error unchanged.
    EXPECT_FALSE(db.openPostgres(unknown));
    EXPECT_EQ(db.lastError(), unknown.error);
}

class PostgresWordsTest : public DatabaseTest {};

TEST_F(PostgresWordsTest, TheServerSeesTheWordsAndASecureConnectionIsNeverQuietlyPlain)
{
    if (!TestEngine::isPostgres())
        GTEST_SKIP() << "a server's words";
    // `freshWords()` on the fixture's server gives a connection line that the tests extend with
    // more words.
    const QString words = m_server.freshWords();
    Database named;
    // The server keeps an application name in ASCII.
    ASSERT_TRUE(named.openPostgres(PostgresTarget::parse(words + QStringLiteral(" application_name='front desk 1'"))))
        << named.lastError().toStdString();
    EXPECT_EQ(named.scalar(QStringLiteral("select current_setting('application_name')")).toString(), QStringLiteral("front desk 1"));

    // The test server speaks no TLS: a workstation told to require it does not connect in clear.
    Database secure;
    // The test server speaks no TLS, so sslmode=require must fail instead of falling back to a
    // plain connection.
    const PostgresTarget target = PostgresTarget::parse(words + QStringLiteral(" sslmode=require password=secret-word"));
    EXPECT_FALSE(secure.openPostgres(target));
    EXPECT_TRUE(secure.lastError().startsWith(QStringLiteral("连接不上PostgreSQL数据库 %1").arg(target.describe()))) << secure.lastError().toStdString();
    // The password given in the words must not appear in the refusal.
    EXPECT_FALSE(secure.lastError().contains(QStringLiteral("secret-word")));
}

// A server that speaks TLS (the test script's second server, with its own CA): verify-full holds the
// server to its certificate's name, and each refusal names the server, never a password.
TEST(PostgresTls, VerifyFullConnectsToTheNamedServerAndRefusesAnyOther)
{
    // The TLS server's words come from the environment; without them the test is skipped.
    const QString words = qEnvironmentVariable("LUMINGLU_TEST_POSTGRES_TLS");
    if (words.isEmpty())
        GTEST_SKIP() << "LUMINGLU_TEST_POSTGRES_TLS is not set: scripts/pg-test-server start-tls";
    Database verified;
    ASSERT_TRUE(verified.openPostgres(PostgresTarget::parse(words + QStringLiteral(" sslmode=verify-full"))))
        << verified.lastError().toStdString();
    // pg_stat_ssl confirms this backend's connection really uses TLS.
    EXPECT_TRUE(verified.scalar(QStringLiteral("select ssl from pg_stat_ssl where pid = pg_backend_pid()")).toBool());
    verified.close();

    PostgresTarget otherName = PostgresTarget::parse(words + QStringLiteral(" sslmode=verify-full password=secret-word"));
    // The same server reached by a literal IP address does not match its certificate's name, so
    // verify-full must refuse it.
    otherName.host = QStringLiteral("127.0.0.1");
    Database refused;
    EXPECT_FALSE(refused.openPostgres(otherName));
    EXPECT_TRUE(refused.lastError().startsWith(QStringLiteral("连接不上PostgreSQL数据库 %1").arg(otherName.describe()))) << refused.lastError().toStdString();
    EXPECT_FALSE(refused.lastError().contains(QStringLiteral("secret-word")));

    Database plain;
    // The TLS server accepts TLS connections only, so a plain connection is refused.
    EXPECT_FALSE(plain.openPostgres(PostgresTarget::parse(words + QStringLiteral(" sslmode=disable")))) << "the server takes TLS only";
}
