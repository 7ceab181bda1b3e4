/*
 * Builds a five-row audit log of collection entries under a fixed clock, then either tampers with
 * rows and expects AuditTrail::verify to name the first row that no longer fits, or extends the
 * log and expects it to stay intact. A Verdict carries intact(), the number of rows checked,
 * firstBadRow and a problem text, and the log keeps log_head beside the rows with the last id and
 * hash. Later tests cover a clearing that starts a new chain, chaining rows written before the
 * chain, two connections appending at once, and the server role's grants.
 */
#include "TestDatabase.h"
#include "data/AuditTrail.h"
#include "framework/Clock.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>
#include <QSqlQuery>

#include <atomic>
#include <thread>

class AuditTrailTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The clock is pinned before any append so the stored times are the same on every run;
        // TearDown restores it for later tests.
        Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
        for (int i = 1; i <= 5; ++i) {
            // Entry i gets fw_code A#10i, amount 1125+i and record_id 40+i, so row 3 holds A#103,
            // 1128 and 43, as the first test reads back.
            AuditTrail::Entry entry{AuditTrail::Kind::Collection, QStringLiteral("收租金 A#10%1 实收 1,125.00").arg(i),
                                    QStringLiteral("A#10%1").arg(i), QStringLiteral("甲公司"), 1125.0 + i, QStringLiteral("cb_zj"), 40 + i};
            ASSERT_TRUE(AuditTrail::append(db, QStringLiteral("出纳"), entry)) << db.lastError().toStdString();
        }
    }
    void TearDown() override
    {
        Clock::reset();
        DatabaseTest::TearDown();
    }
};

TEST_F(AuditTrailTest, AnUntouchedLogFitsItsChainAndNamesWhoAndWhere)
{
    const AuditTrail::Verdict verdict = AuditTrail::verify(db);
    EXPECT_TRUE(verdict.intact()) << verdict.problem.toStdString();
    EXPECT_EQ(verdict.checked, 5);
    // The host column is this machine's workstation() name even though the entry carries none, so
    // append fills it in, and kind is stored as the Collection kind's text.
    EXPECT_TRUE(rowIs(QStringLiteral("select * from log where id = 3"),
                      {{"oprname", "出纳"}, {"host", AuditTrail::workstation()}, {"kind", "收费"}, {"fw_code", "A#103"},
                       {"khname", "甲公司"}, {"amount", 1128.0}, {"record_id", 43}}));
}

// Each way a row can be tampered with after it was written, and the row the check names first.
TEST_F(AuditTrailTest, AChangedDeletedOrMovedRowNoLongerFits)
{
    struct Case {
        const char* what;
        const char* tamper;
        qint64 firstBadRow;
    };
    // Deleting row 3 is first noticed at row 4, the row after the gap, while deleting the last row
    // is reported as 5, an id no longer in the table. The reorder swaps ids 2 and 3 through the
    // spare id 99 so no step leaves two rows with one id.
    const Case cases[] = {
        {"text changed", "update log set memo = '收租金 A#102 实收 25.00' where id = 2", 2},
        {"amount changed", "update log set amount = 25 where id = 2", 2},
        {"operator changed", "update log set oprname = '经理' where id = 4", 4},
        {"time changed", "update log set oprdate = '2026-12-13 09:30:00' where id = 1", 1},
        {"middle row deleted", "delete from log where id = 3", 4},
        {"last row deleted", "delete from log where id = 5", 5},
        {"rows reordered", "update log set id = 99 where id = 2; update log set id = 2 where id = 3; update log set id = 3 where id = 99", 2},
        {"made to start a chain", "update log set kind = '数据清理' where id = 3", 3},
    };
    for (const Case& tampering : cases) {
        // Undone when the transaction is left without a commit.
        Transaction undone(db);
        // A case with several statements is split on ';' and run one by one inside the same
        // transaction.
        for (const QString& statement : QString::fromUtf8(tampering.tamper).split(QLatin1Char(';')))
            ASSERT_TRUE(db.execute(statement)) << tampering.what << db.lastError().toStdString();
        const AuditTrail::Verdict verdict = AuditTrail::verify(db);
        EXPECT_FALSE(verdict.intact()) << tampering.what;
        EXPECT_EQ(verdict.firstBadRow, tampering.firstBadRow) << tampering.what << ": " << verdict.problem.toStdString();
    }
    // Each case was rolled back when its Transaction left scope, so the log is whole again after
    // the loop.
    EXPECT_TRUE(AuditTrail::verify(db).intact());
}

TEST_F(AuditTrailTest, AClearingStartsANewChainThatGoesOnFromIt)
{
    ASSERT_TRUE(AuditTrail::append(db, QStringLiteral("管理员"), {AuditTrail::Kind::Clearing, QStringLiteral("清除全部业务数据")}));
    ASSERT_TRUE(AuditTrail::append(db, QStringLiteral("出纳"), {AuditTrail::Kind::Login, QStringLiteral("登录")}));
    EXPECT_TRUE(AuditTrail::verify(db).intact());
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from log")).toInt(), 7);
    // Row 7 follows the clearing, so catching this shows rows after a clearing are checked like
    // any other.
    ASSERT_TRUE(db.execute(QStringLiteral("update log set oprname = '经理' where id = 7")));
    EXPECT_EQ(AuditTrail::verify(db).firstBadRow, 7);
}

// Rows written before the log was chained are chained as they stand when the estate is upgraded.
TEST_F(AuditTrailTest, RowsFromBeforeTheChainAreChainedOnUpgrade)
{
    // Nulling hash, kind and host and resetting log_head to last_id 0 recreates an unchained log,
    // which verify must reject before chainExistingRows repairs it.
    ASSERT_TRUE(db.execute(QStringLiteral("update log set hash = null, kind = null, host = null")));
    ASSERT_TRUE(db.execute(QStringLiteral("update log_head set last_id = 0, last_hash = null")));
    ASSERT_FALSE(AuditTrail::verify(db).intact());
    ASSERT_TRUE(AuditTrail::chainExistingRows(db));
    EXPECT_TRUE(AuditTrail::verify(db).intact());
    ASSERT_TRUE(AuditTrail::append(db, QStringLiteral("出纳"), {AuditTrail::Kind::Login, QStringLiteral("登录")}));
    // Six rows checked shows the new row links onto the chain built from the five old ones.
    EXPECT_EQ(AuditTrail::verify(db).checked, 6);
}

// Two workstations appending at the same moments extend one chain, one row after the other.
TEST_F(AuditTrailTest, TwoWorkstationsAppendingTogetherExtendOneChain)
{
    constexpr int RowsEach = 60;
    std::atomic<int> failed{0};
    // Each thread opens its own connection, as a workstation would; failed counts an unopened
    // connection or any failed append, and is atomic because both threads add to it.
    const auto workstation = [&](const QString& name) {
        Database own;
        if (!openSecond(own)) {
            ++failed;
            return;
        }
        for (int i = 0; i < RowsEach; ++i) {
            if (!AuditTrail::append(own, name, {AuditTrail::Kind::Login, QStringLiteral("登录")}))
                ++failed;
        }
        own.close();
    };
    std::thread first(workstation, QStringLiteral("出纳"));
    std::thread second(workstation, QStringLiteral("经理"));
    first.join();
    second.join();
    EXPECT_EQ(failed, 0);
    const AuditTrail::Verdict verdict = AuditTrail::verify(db);
    EXPECT_TRUE(verdict.intact()) << verdict.problem.toStdString();
    // The five rows from SetUp plus 60 from each thread must form one unbroken chain of 125.
    EXPECT_EQ(verdict.checked, 5 + 2 * RowsEach);
}

// On a shared server the workstations sign in with a role that may add rows to the log and change
// nothing in it, as the grants shipped with the program give it.
TEST_F(AuditTrailTest, OnTheServerTheProgramsRoleCanOnlyAddToTheLog)
{
    if (!TestEngine::isPostgres())
        GTEST_SKIP() << "roles are the server's";
    QFile grants(QStringLiteral(LUMINGLU_SOURCE_DIR "/data/postgres/program-role.sql"));
    ASSERT_TRUE(grants.open(QIODevice::ReadOnly));
    // The process id keeps this role apart from roles of other test runs on the same server.
    const QString role = QStringLiteral("clerk_%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(db.execute(QStringLiteral("create role %1 login").arg(role))) << db.lastError().toStdString();
    // Drops what the role owns, then the role, on every exit, including an ASSERT that returns
    // early.
    const auto dropRole = qScopeGuard([&] {
        (void)db.execute(QStringLiteral("drop owned by %1").arg(role));
        (void)db.execute(QStringLiteral("drop role %1").arg(role));
    });
    // Comment lines are dropped before splitting on ';' so a ';' inside a comment cannot cut a
    // statement; the :"role" placeholder is then replaced by the role name.
    QStringList lines;
    for (const QString& line : QString::fromUtf8(grants.readAll()).split(QLatin1Char('\n')))
        if (!line.trimmed().startsWith(QLatin1String("--")))
            lines << line;
    for (QString sql : lines.join(QLatin1Char('\n')).split(QLatin1Char(';'))) {
        sql = sql.trimmed().replace(QStringLiteral(":\"role\""), role);
        if (!sql.isEmpty())
            ASSERT_TRUE(db.execute(sql)) << sql.toStdString() << db.lastError().toStdString();
    }
    Database clerk;
    PostgresTarget target = PostgresTarget::parse(m_server.freshWords());
    target.user = role;
    ASSERT_TRUE(clerk.openPostgres(target)) << clerk.lastError().toStdString();
    EXPECT_TRUE(AuditTrail::append(clerk, QStringLiteral("出纳"), {AuditTrail::Kind::Login, QStringLiteral("登录")}))
        << clerk.lastError().toStdString();
    EXPECT_TRUE(clerk.execute(QStringLiteral("update cb set memo = memo"))) << "the estate's data stays writable";
    // Update, delete and truncate on the log must each be refused for the role.
    for (const char* tamper : {"update log set amount = 1", "delete from log", "truncate log"})
        EXPECT_FALSE(clerk.execute(QString::fromLatin1(tamper))) << tamper;
    clerk.close();
    EXPECT_TRUE(AuditTrail::verify(db).intact());
}
