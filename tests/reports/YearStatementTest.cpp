/*
 * Tests YearStatement::build and rows(). One row per unit gives each month's net takings, month1
 * to month12, with a year total in hj. fwzj and zkhname are copied from the unit. Entries are
 * placed by the date money moved within the built year. Refunds count as negative. Other expenses
 * without a code are gathered on a separate row.
 */
#include "TestDatabase.h"
#include "admin/EstateBuilder.h"
#include "data/Dataset.h"
#include "reports/YearStatement.h"

// A#101 let to 甲公司 from 2024-01-01 (3000 taken at check-in) with rent of 1000 a month.
class YearStatementTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        EstateBuilder build(db);
        unit = build.letUnit({});
    }
    Dataset shown{db};
    int unit = 0;
};

// March collects rent 1000 paid 03-05, the 202402 reading paid 03-20 (120) and the 80 of extra
// fees: 1200. The 500 refund lands in November as -500, and the other income dated 12-31 is 7. The
// total is 3000 + 1200 - 500 + 7 = 3707. The flag 23 rows form a separate row, and the 2023 one is
// left out, giving -40.
TEST_F(YearStatementTest, EachTakingLandsInItsMonthAndTheYearsTotal)
{
    EstateBuilder build(db);
    build.rentBill(unit, 202403, 1000, QDate(2024, 3, 5));
    build.reading(unit, 202402, {}, true, QDate(2024, 3, 20));
    for (const QString& seed :
         {QStringLiteral("insert into bfy (fw_id, code, glc, expand9, hj) values (%1, 'A#101', '一号厂区', '2024-03-28', 80)").arg(unit),
          QStringLiteral("insert into tf (id, fw_id, fw_code, glc, tfdate, tfje) values (1, %1, 'A#101', '一号厂区', '2024-11-30', 500)").arg(unit),
          QStringLiteral("insert into baseinfo (id, flag, expand9, expand12) values (101, 23, '2024-03-01', 40), (102, 23, '2023-03-01', 99)"),
          QStringLiteral("insert into baseinfo (id, flag, expand30, code, expand9, expand12) values (103, 8, '一号厂区', 'A#101', '2024-12-31', 7)")})
        ASSERT_TRUE(db.execute(seed)) << seed.toStdString();
    ASSERT_TRUE(YearStatement::build(db, 2024));
    ASSERT_TRUE(shown.open(YearStatement::rows({})));
    ASSERT_EQ(shown.rowCount(), 2);
    ASSERT_TRUE(shown.locate(QStringLiteral("fw_code"), QStringLiteral("A#101")));
    EXPECT_DOUBLE_EQ(shown.number(QStringLiteral("month1")), 3000) << "the check-in in the month its contract starts";
    EXPECT_DOUBLE_EQ(shown.number(QStringLiteral("month3")), 1000 + 120 + 80);
    EXPECT_DOUBLE_EQ(shown.number(QStringLiteral("month11")), -500);
    EXPECT_DOUBLE_EQ(shown.number(QStringLiteral("month12")), 7);
    EXPECT_DOUBLE_EQ(shown.number(QStringLiteral("hj")), 3000 + 1200 - 500 + 7);
    EXPECT_DOUBLE_EQ(shown.number(QStringLiteral("fwzj")), 1000);
    EXPECT_EQ(shown.text(QStringLiteral("zkhname")), QStringLiteral("甲公司"));
    ASSERT_TRUE(shown.locate(QStringLiteral("fw_code"), QStringLiteral("其他支出")));
    EXPECT_DOUBLE_EQ(shown.number(QStringLiteral("month3")), -40);
    EXPECT_DOUBLE_EQ(shown.number(QStringLiteral("hj")), -40);

    // The lowercase 'a#1' still finds A#101 alone, so this filter ignores case.
    ASSERT_TRUE(shown.open(YearStatement::rows(QStringLiteral("a#1"))));
    EXPECT_EQ(shown.rowCount(), 1);
}

// 2022 predates the lease, so nothing is built, not even the check-in.
TEST_F(YearStatementTest, AYearWithoutTakingsShowsNoRows)
{
    ASSERT_TRUE(YearStatement::build(db, 2022));
    ASSERT_TRUE(shown.open(YearStatement::rows({})));
    EXPECT_EQ(shown.rowCount(), 0);
}

// Refunds are money out in the month of the check-out, from the year's first day to its last; a
// check-out where the tenant paid in counts as money in.
TEST_F(YearStatementTest, RefundsCountAsMoneyOutOnEveryDayOfTheYearOnly)
{
    ASSERT_TRUE(db.execute(QStringLiteral(
        "insert into tf (id, fw_id, fw_code, glc, tfdate, tfje) values (1, 500, 'B#1', '一号厂区', '2023-12-31', 1000), "
        "(2, 500, 'B#1', '一号厂区', '2024-01-01', 500), (3, 500, 'B#1', '一号厂区', '2024-12-31', -200), "
        "(4, 500, 'B#1', '一号厂区', '2025-01-01', 3000)")));
    ASSERT_TRUE(YearStatement::build(db, 2024));
    ASSERT_TRUE(shown.open(YearStatement::rows(QStringLiteral("B#1"))));
    ASSERT_EQ(shown.rowCount(), 1);
    EXPECT_DOUBLE_EQ(shown.number(QStringLiteral("month1")), -500);
    for (int month = 2; month <= 11; ++month)
        EXPECT_DOUBLE_EQ(shown.number(QStringLiteral("month%1").arg(month)), 0) << month;
    EXPECT_DOUBLE_EQ(shown.number(QStringLiteral("month12")), 200);
    EXPECT_DOUBLE_EQ(shown.number(QStringLiteral("hj")), -300);
}
