/*
 * Runs CatalogSql entries against a small fixed estate: two units, two tenants, their tenancies
 * and two bills, with the clock pinned to 2012-11-15. Each entry number yields an SqlStatement
 * that a Dataset opens, and the tests check which numbers exist, how many rows each finds and the
 * values some of them compute.
 */
#include "CatalogSql.h"
#include "Clock.h"
#include "ProgramValues.h"
#include "Dataset.h"
#include "TestDatabase.h"

class CatalogTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Date-based entries measure from this fixed day, which one test moves on.
        Clock::setFixed(QDate(2012, 11, 15));
        ASSERT_TRUE(db.execute(QStringLiteral(
            "insert into baseinfo (id, flag, code, expand7, expand10, expand1, expand20) values "
            "(101, 4, 'A#101', 'A', true, '120', '朝南'), (102, 4, 'A#102', 'A', false, '80', ''), "
            "(201, 2, '', 'A', false, '', ''), (202, 2, '', '', false, '', '')")));
        // Tenant 201 and its tenancy are flagged true, tenant 202 and its tenancy false; entry 43
        // finds one row for 201 and none for 202.
        ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set name = '甲公司', istrue = true where id = 201")));
        ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set name = '乙公司', istrue = false where id = 202")));
        ASSERT_TRUE(db.execute(QStringLiteral(
            "insert into client_into (id, fw_id, kh_id, istrue, jzlx, startdate, enddate, zjdzrq) values "
            "(1, 101, 201, true, '月交租', '2012-11-03', '2013-01-10', '2012-12-01'), "
            "(2, 102, 202, false, '季度交租', '2012-11-20', '2012-10-31', '2000-01-01')")));
        // Bill 8 has no dates and rent -1, so text built from its dates must come out empty rather
        // than break the query.
        ASSERT_TRUE(db.execute(QStringLiteral(
            "insert into cb (id, fw_id, isover, iscb, fwzj, cb_update, cb_thisdate, up_cbdatetime, cbdatetime) "
            "values (7, 101, false, true, 1200, '2012-11-01', '2012-11-30', '2012-10-15', '2012-11-15'), "
            "(8, 101, false, true, -1, null, null, null, null)")));
    }
    void TearDown() override { Clock::reset(); }

    // Returns the row count; a failed open is recorded as a failure without stopping the test.
    int rows(const SqlStatement& statement)
    {
        Dataset dataset(db);
        EXPECT_TRUE(dataset.open(statement)) << dataset.lastError().toStdString();
        return dataset.rowCount();
    }
};

TEST_F(CatalogTest, EveryEntryRunsAndUnknownEntriesAreEmpty)
{
    for (int entry : {2, 4, 5, 7, 8, 18, 19, 23, 24, 41, 42, 43, 69}) {
        const SqlStatement statement = CatalogSql(entry, QStringLiteral("101"), QString());
        ASSERT_FALSE(statement.isEmpty()) << entry;
        Dataset dataset(db);
        EXPECT_TRUE(dataset.open(statement)) << entry << ": " << dataset.lastError().toStdString();
    }
    // Numbers that are not entries give an empty statement instead of SQL.
    for (int entry : {0, 1, 6, 44, 70})
        EXPECT_TRUE(CatalogSql(entry, QStringLiteral("1")).isEmpty()) << entry;
}

TEST_F(CatalogTest, EntriesFindTheRowsTheyDescribe)
{
    // Entry 2's key is a year and month written as six digits.
    EXPECT_EQ(rows(CatalogSql(2, QStringLiteral("201211"))), 1);
    EXPECT_EQ(rows(CatalogSql(2, QStringLiteral("201210"))), 0);
    EXPECT_EQ(rows(CatalogSql(7, QStringLiteral("101"))), 1);
    EXPECT_EQ(rows(CatalogSql(7, QStringLiteral("102"))), 0);
    EXPECT_EQ(rows(CatalogSql(8)), 1);
    EXPECT_EQ(rows(CatalogSql(18, QStringLiteral("101"))), 1);
    EXPECT_EQ(rows(CatalogSql(19, QStringLiteral("101"))), 1);
    ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set expand4 = 'Z' where id = 6")));
    EXPECT_EQ(rows(CatalogSql(19, QStringLiteral("101"))), 0); // the unit's building is gone
    EXPECT_EQ(rows(CatalogSql(43, QStringLiteral("201"))), 1);
    EXPECT_EQ(rows(CatalogSql(43, QStringLiteral("202"))), 0);
    EXPECT_EQ(rows(CatalogSql(69)), 1);
}

TEST_F(CatalogTest, ContractsEndingSoonCarryTheMonthsLeft)
{
    Dataset contracts(db);
    ASSERT_TRUE(contracts.open(CatalogSql(41)));
    ASSERT_EQ(contracts.rowCount(), 1);
    EXPECT_EQ(contracts.integer(QStringLiteral("cy")), 2);
    Clock::setFixed(QDate(2013, 2, 1));
    // Reopening after moving the clock shows cy is worked out from the current day: the same
    // contract goes from 2 to -1 once its end has passed.
    ASSERT_TRUE(contracts.open(CatalogSql(41)));
    EXPECT_EQ(contracts.integer(QStringLiteral("cy")), -1);
}

TEST_F(CatalogTest, OpenBillsShowTheirPeriodsAsText)
{
    Dataset bills(db);
    ASSERT_TRUE(bills.open(CatalogSql(23)));
    ASSERT_EQ(bills.rowCount(), 2);
    ASSERT_TRUE(bills.locate(QStringLiteral("id"), 7));
    // myrq and cbrq join two dates of the bill with 至; bill 8's null dates give an empty text
    // instead.
    EXPECT_EQ(bills.text(QStringLiteral("myrq")), QStringLiteral("2012-11-01至2012-11-30"));
    EXPECT_EQ(bills.text(QStringLiteral("cbrq")), QStringLiteral("2012-10-15至2012-11-15"));
    ASSERT_TRUE(bills.locate(QStringLiteral("id"), 8));
    EXPECT_EQ(bills.text(QStringLiteral("myrq")), QString());

    // ProgramValues is shared by the whole program, so the name is cleared at the end for later
    // tests.
    ProgramValues::current().CurrentOperatorName = QStringLiteral("张三");
    Dataset print(db);
    ASSERT_TRUE(print.open(CatalogSql(24, QStringLiteral("7"))));
    ASSERT_EQ(print.rowCount(), 1);
    EXPECT_EQ(print.text(QStringLiteral("kdr")), QStringLiteral("张三"));
    EXPECT_EQ(print.text(QStringLiteral("kdrq")), QStringLiteral("2012-11-15 09:00:00"));
    // mj is unit 101's area text, 120, from its expand1.
    EXPECT_EQ(print.text(QStringLiteral("mj")), QStringLiteral("120"));
    ProgramValues::current().CurrentOperatorName.clear();
}
