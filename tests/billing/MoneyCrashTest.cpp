#include "KilledWorker.h"
#include "TestDatabase.h"
#include "admin/EstateBuilder.h"
#include "data/AuditTrail.h"

// A workstation billing rent, collecting it, taking supplementary payments and saving batch
// sheets is killed at random moments: after every kill each of those operations is there whole or
// not at all, on the file and on the server alike.
class MoneyCrashTest : public DatabaseTest {
protected:
    static constexpr int Units = 12;
    void SetUp() override
    {
        DatabaseTest::SetUp();
        EstateBuilder(db).letManyUnits(Units, QDate(2026, 12, 12), 0);
    }

    void expectWhole(int kill)
    {
        Database after;
        ASSERT_TRUE(openSecond(after)) << after.lastError().toStdString();
        const auto number = [&after](const QString& sql) { return after.scalar(sql).toInt(); };
        EXPECT_EQ(number(QStringLiteral("select count(*) from (select thismonth from cb_zj group by thismonth having count(*) <> %1) "
                                        "as partial")
                             .arg(Units)),
                  0)
            << "a month's rent accounting written in part, kill " << kill;
        EXPECT_EQ(number(QStringLiteral("select count(*) from (select thismonth from cb where oprman_cb = 'worker' group by thismonth "
                                        "having count(*) <> %1) as partial")
                             .arg(Units)),
                  0)
            << "a batch sheet saved in part, kill " << kill;
        // A collected bill and its unit go together: the unit carries the newest collected bill's
        // remainder and rent date.
        EXPECT_EQ(number(QStringLiteral(
                      "select count(*) from baseinfo u join cb_zj c on c.fw_id = u.id and c.isover = true and c.id = "
                      "(select max(id) from cb_zj n where n.fw_id = u.id and n.isover = true) where u.flag = 4 and "
                      "(coalesce(u.yskye, 0) <> coalesce(c.yskye, 0) or u.zjyxq <> c.zjyxq)")),
                  0)
            << "a collection written in part, kill " << kill;
        // A payment and its unit go together: a unit of odd id carries what its newest payment left,
        // nothing before the first.
        EXPECT_EQ(number(QStringLiteral("select count(*) from baseinfo u left join bfy p on p.fw_id = u.id and p.id = (select "
                                        "max(id) from bfy n where n.fw_id = u.id) where u.flag = 4 and u.id % 2 = 1 and "
                                        "coalesce(u.yskye, 0) <> coalesce(p.yskye, 0)")),
                  0)
            << "a supplementary payment written in part, kill " << kill;
        // Each operation's row of the log went with it: one collection row per collected bill, one
        // payment row per payment, and the chain whole.
        EXPECT_EQ(number(QStringLiteral("select count(*) from log where kind = '收费'")),
                  number(QStringLiteral("select count(*) from cb_zj where isover = true")))
            << "a collection and its row of the log apart, kill " << kill;
        EXPECT_EQ(number(QStringLiteral("select count(*) from log where kind = '中途补交'")), number(QStringLiteral("select count(*) from bfy")))
            << "a payment and its row of the log apart, kill " << kill;
        const AuditTrail::Verdict chain = AuditTrail::verify(after);
        EXPECT_TRUE(chain.intact()) << chain.problem.toStdString() << ", kill " << kill;
    }
};

TEST_F(MoneyCrashTest, RentCollectionPaymentsAndBatchSheetsAreWholeOrAbsentAfterFiftyKills)
{
    // The kills meet real work of every kind.
    const auto enoughWork = [this] {
        return count(QStringLiteral("select count(distinct thismonth) from cb_zj")) > 5 &&
               count(QStringLiteral("select count(*) from cb_zj where isover = true")) > 10 &&
               count(QStringLiteral("select count(*) from bfy")) > 10 &&
               count(QStringLiteral("select count(distinct thismonth) from cb where oprman_cb = 'worker'")) > 3;
    };
    const int kills = KillRepeatedly(
        QStringLiteral(LUMINGLU_MONEY_WORKER), {databaseForWorker()}, 50, 20261213, 30, 150,
        [this](int kill) {
            expectWhole(kill);
            return !HasFailure();
        },
        enoughWork);
    EXPECT_GE(kills, 50);
    EXPECT_TRUE(enoughWork()) << "the worker got too little done between the kills";
}
