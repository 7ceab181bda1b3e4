#include "TestDatabase.h"
#include "admin/EstateBuilder.h"
#include "billing/RentAccounting.h"
#include "framework/Clock.h"

#include <QThread>

// The server ends this workstation's connection, as a restart of the server (or an administrator)
// ends every open connection: what was under way is reported as not done, never as saved, and the
// workstation goes on on a new connection without being restarted.
class ServerConnectionTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        if (!TestEngine::isPostgres())
            GTEST_SKIP() << "a server's connection; a file has none to lose";
        DatabaseTest::SetUp();
        Clock::setFixed(QDate(2026, 12, 12));
        EstateBuilder(db).letManyUnits(Units, Clock::today(), 0);
    }
    void TearDown() override
    {
        Clock::reset();
        DatabaseTest::TearDown();
    }

    // The server ends this test's connection; `db` learns of it only at its next statement.
    void serverEndsTheConnection()
    {
        const int backend = db.scalar(QStringLiteral("select pg_backend_pid()")).toInt();
        ASSERT_GT(backend, 0);
        Database administrator;
        ASSERT_TRUE(openSecond(administrator));
        SqlStatement end(QStringLiteral("select pg_terminate_backend(:pid)"));
        ASSERT_TRUE(administrator.scalar(end.bind(QStringLiteral("pid"), backend)).toBool());
        // The backend is gone before the test goes on.
        SqlStatement alive(QStringLiteral("select count(*) from pg_stat_activity where pid = :pid"));
        alive.bind(QStringLiteral("pid"), backend);
        for (int wait = 0; wait < 200 && administrator.scalar(alive).toInt() > 0; ++wait)
            QThread::msleep(10);
        ASSERT_EQ(administrator.scalar(alive).toInt(), 0);
    }
    int billsOnTheServer()
    {
        Database other;
        return openSecond(other) ? other.scalar(QStringLiteral("select count(*) from cb_zj")).toInt() : -1;
    }

    static constexpr int Units = 8;
    const EstateRules rules{.everyUnit = true};
};

TEST_F(ServerConnectionTest, AReadIsAnsweredOnANewConnection)
{
    serverEndsTheConnection();
    bool ok = false;
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from baseinfo where flag = 4"), &ok).toInt(), Units);
    EXPECT_TRUE(ok) << db.lastError().toStdString();
}

TEST_F(ServerConnectionTest, AnOperationStartingAfterTheLossRunsOnANewConnection)
{
    serverEndsTheConnection();
    const auto made = RentAccounting(db, rules).run(202612, QStringLiteral("管理员"));
    ASSERT_TRUE(made) << made.error().toStdString();
    EXPECT_EQ(made->bills, Units);
    EXPECT_EQ(billsOnTheServer(), Units);
}

// While the server takes no connections the workstation says so; once it does, the same run bills
// every unit once.
TEST_F(ServerConnectionTest, WhileTheServerIsGoneNothingIsReportedSaved)
{
    const QString name = db.scalar(QStringLiteral("select current_database()")).toString();
    // Connections to a database are closed from another one.
    PostgresTarget maintenance = PostgresTarget::parse(m_server.freshWords());
    maintenance.database = QStringLiteral("postgres");
    Database administrator;
    ASSERT_TRUE(administrator.openPostgres(maintenance)) << administrator.lastError().toStdString();
    const auto allowConnections = [&](bool allow) {
        ASSERT_TRUE(administrator.execute(QStringLiteral("alter database %1 with allow_connections %2").arg(name, allow ? "true" : "false")))
            << administrator.lastError().toStdString();
    };
    serverEndsTheConnection();
    allowConnections(false);
    const auto refused = RentAccounting(db, rules).run(202612, QStringLiteral("管理员"));
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().contains(QStringLiteral("与数据库服务器的连接中断了"))) << refused.error().toStdString();

    allowConnections(true);
    EXPECT_EQ(billsOnTheServer(), 0);
    const auto made = RentAccounting(db, rules).run(202612, QStringLiteral("管理员"));
    ASSERT_TRUE(made) << made.error().toStdString();
    EXPECT_EQ(made->bills, Units);
    EXPECT_EQ(billsOnTheServer(), Units);
}

TEST_F(ServerConnectionTest, AnOperationCutOffHalfwayLeavesNothingAndTheNextOneHolds)
{
    const QString payment = QStringLiteral("insert into bfy (id, fw_id, hj) values (%1, 1, 100)");
    {
        Transaction transaction(db);
        ASSERT_TRUE(db.execute(payment.arg(1)));
        serverEndsTheConnection();
        EXPECT_FALSE(db.execute(payment.arg(2)));
        EXPECT_TRUE(db.lastError().contains(QStringLiteral("与数据库服务器的连接中断了"))) << db.lastError().toStdString();
        EXPECT_FALSE(transaction.commit());
    }
    Database other;
    ASSERT_TRUE(openSecond(other));
    EXPECT_EQ(other.scalar(QStringLiteral("select count(*) from bfy")).toInt(), 0);

    Transaction transaction(db);
    ASSERT_TRUE(db.execute(payment.arg(3))) << db.lastError().toStdString();
    ASSERT_TRUE(transaction.commit()) << db.lastError().toStdString();
    EXPECT_EQ(other.scalar(QStringLiteral("select count(*) from bfy")).toInt(), 1);
}
