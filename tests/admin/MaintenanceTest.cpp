/*
 * Tests data clearing and the consistency console on a small estate built through EstateBuilder.
 * The fixture lets two units, A101 and C303, and gives A101 one paid and one unpaid bill. The
 * tests then change the master rows by hand and check which copies in tenancies and bills the
 * console brings back into line. Results are read as single values, through text, count and rowIs.
 */
#include "TestDatabase.h"
#include "TestOperators.h"
#include "data/AuditTrail.h"
#include "admin/ConsistencyConsole.h"
#include "admin/DataClearing.h"
#include "admin/EstateBuilder.h"
#include "TestEngine.h"

// Two let units: A101 (tenant 甲公司) and C303; bills of A101 paid and unpaid.
class MaintenanceTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        EstateBuilder build(db);
        EstateBuilder::LetUnit lease;
        lease.code = QStringLiteral("A101");
        // letUnit returns the new unit's id. The same lease is reused for C303, with only the code
        // and tenant changed.
        first = build.letUnit(lease);
        lease.code = QStringLiteral("C303");
        lease.tenant = QStringLiteral("丙公司");
        second = build.letUnit(lease);
        // paid is A101's 202403 bill, built with the date 2024-04-02; unpaid is its 202404 bill,
        // built without one. The console test relies on the first keeping its code.
        paid = build.reading(first, 202403, {}, true, QDate(2024, 4, 2));
        unpaid = build.reading(first, 202404, {});
        build.recordIssuedIds();
        // Gives each bill the tenant id of its unit's tenancy, matched on fw_id.
        ASSERT_TRUE(db.execute(QStringLiteral("update cb set kh_id = (select kh_id from client_into c where c.fw_id = cb.fw_id)")));
    }
    // Returns the first column of the first row as a string.
    QString text(const QString& sql) { return db.scalar(sql).toString(); }

    int first = 0, second = 0, paid = 0, unpaid = 0;
};

TEST_F(MaintenanceTest, ClearingKeepsTheDeliveredCodeTableRowsAndRestartsTheCounters)
{
    // tf and cb_zj rows tied to A101 show the difference between the tables clearing empties (tf)
    // and the ones it keeps (cb_zj).
    ASSERT_TRUE(db.execute(QStringLiteral("insert into tf (id, fw_id) values (1, %1)").arg(first)));
    ASSERT_TRUE(db.execute(QStringLiteral("insert into cb_zj (id, fw_id) values (1, %1)").arg(first)));
    // Rows with id ≤ 15 are counted before clearing. Afterwards baseinfo must hold exactly that
    // many, and none above 15.
    const int delivered = count(QStringLiteral("select count(*) from baseinfo where id <= 15"));
    // This login row takes log id 1, so the row clearing writes is expected at id 2.
    ASSERT_TRUE(AuditTrail::append(db, QStringLiteral("出纳"), {AuditTrail::Kind::Login, QStringLiteral("登录")}));
    const Status cleared = DataClearing::clear(db, Manager(QStringLiteral("管理员")));
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared.message(), QStringLiteral("数据清零完毕!"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo")), delivered);
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where id > 15")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from maxvalue")), 1);
    // Only the baseinfo counter stays in maxvalue, and it is set to 15, the highest kept id.
    EXPECT_EQ(count(QStringLiteral("select id from maxvalue where tablename = 'baseinfo'")), 15);
    for (const char* table : {"cb", "client_into", "tf", "bfy"})
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(table))), 0) << table;
    EXPECT_TRUE(rowIs(QStringLiteral("select * from log where id = 2"), {{"oprname", "管理员"}, {"kind", "数据清理"}}))
        << "the log stays and records who cleared";
    // The audit trail still verifies once the clearing row has been appended.
    EXPECT_TRUE(AuditTrail::verify(db).intact());
    EXPECT_EQ(count(QStringLiteral("select count(*) from cb_zj")), 1) << "rent bills are not among the cleared tables";
}

TEST_F(MaintenanceTest, TheConsoleRepairsTheCopiesOfCurrentTenanciesAndUnpaidBillsOnly)
{
    // A101 becomes B101 with a new office and a new rent; C303's tenancy and tenant were deleted by hand.
    for (const QString& change :
         {QStringLiteral("update baseinfo set code = 'B101', expand30 = '二号厂区', expand5 = '1200' where id = %1").arg(first),
          QStringLiteral("update baseinfo set name = '甲公司新名', expand4 = '139' where flag = 2 and expand8 = %1").arg(first),
          QStringLiteral("delete from client_into where fw_id = %1").arg(second),
          QStringLiteral("delete from baseinfo where flag = 2 and expand8 = %1").arg(second),
          QStringLiteral("insert into client_into (id, fw_id, kh_id, zkhname, istrue) values (1, 0, 999, '已删除的客户', true)")})
        ASSERT_TRUE(db.execute(change)) << change.toStdString();

    // Holds the last value the progress callback received. Once the run has finished, it must
    // equal StepCount.
    int steps = 0;
    const Result<ConsistencyConsole::Report> report = ConsistencyConsole::run(db, QStringLiteral("管理员"), [&steps](int done) { steps = done; });
    ASSERT_TRUE(report) << report.error().toStdString();
    EXPECT_EQ(steps, ConsistencyConsole::StepCount);

    // C303's tenancy was deleted, so its unit's expand10 is set to false.
    EXPECT_TRUE(rowIs(QStringLiteral("select * from baseinfo where id = %1").arg(second), {{"expand10", false}}))
        << "a unit whose tenancy was deleted is vacant";
    // "|" means the orphaned tenancy's zkhname is an empty string and its lxdh is empty or null. A
    // null zkhname would turn the whole expression null.
    EXPECT_EQ(text(QStringLiteral("select zkhname || '|' || coalesce(lxdh, '') from client_into where id = 1")), QStringLiteral("|"))
        << "a tenancy whose tenant was deleted has no name";
    // A101's tenancy copies the unit's new code and office (expand30) and the tenant's new name
    // and phone (expand4).
    EXPECT_EQ(text(QStringLiteral("select fw_code || '|' || glc || '|' || zkhname || '|' || lxdh from client_into where fw_id = %1").arg(first)),
              QStringLiteral("B101|二号厂区|甲公司新名|139"));
    // Only the unpaid bill takes the new code and tenant name. The paid bill at 240 stays at A101.
    EXPECT_EQ(text(QStringLiteral("select fw_code from cb where id = %1").arg(unpaid)), QStringLiteral("B101"));
    EXPECT_EQ(text(QStringLiteral("select fw_code from cb where id = %1").arg(paid)), QStringLiteral("A101")) << "a paid bill keeps its code";
    EXPECT_EQ(text(QStringLiteral("select lxr from cb where id = %1").arg(unpaid)), QStringLiteral("甲公司新名"));
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("select fwzj_new from cb where id = %1").arg(unpaid)).toDouble(), 1200)
        << "the renamed unit's new rent, in the same run";
    EXPECT_EQ(text(QStringLiteral("select coalesce(tp, '') from baseinfo where id = %1").arg(first)), QString())
        << "the tenant has no company (expand3) to show";
    EXPECT_FALSE(ConsistencyConsole::describe(*report).isEmpty());

    const Result<ConsistencyConsole::Report> again = ConsistencyConsole::run(db, QStringLiteral("管理员"));
    ASSERT_TRUE(again);
    // A report is a sequence of caption and row-count pairs. On the second run every count must be
    // 0, showing the first run left nothing behind.
    for (const auto& [caption, rows] : *again)
        EXPECT_EQ(rows, 0) << caption.toStdString() << ": a second run finds nothing to repair";
}

TEST_F(MaintenanceTest, AStepThatFailsRollsTheWholeRunBack)
{
    // Two repairs are pending: A101's code changed, and C303 lost its tenancy.
    ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set code = 'B101' where id = %1").arg(first)));
    ASSERT_TRUE(db.execute(QStringLiteral("delete from client_into where fw_id = %1").arg(second)));
    // Every update on cb is refused with the message "injected". The run therefore fails at the
    // bill step, after the unit and tenancy steps may already have run.
    ASSERT_TRUE(TestEngine::RefuseUpdates(db, QStringLiteral("cb"), QStringLiteral("true"), QStringLiteral("injected")));
    EXPECT_FALSE(ConsistencyConsole::run(db, QStringLiteral("管理员")));
    // C303 still counts as let and A101's tenancy still says A101. Both earlier repairs were
    // undone along with the failed step.
    EXPECT_TRUE(rowIs(QStringLiteral("select * from baseinfo where id = %1").arg(second), {{"expand10", true}}));
    EXPECT_EQ(text(QStringLiteral("select fw_code from client_into where fw_id = %1").arg(first)), QStringLiteral("A101"));
}
