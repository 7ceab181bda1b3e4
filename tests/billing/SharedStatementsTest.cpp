/*
 * Checks that the SQL statements shared by the tenancy, billing and register code open and find
 * the rows they should. The fixture fixes the clock at 15 November 2012 and stores two units, two
 * tenants, one current and one ended tenancy, and two open bills in cb, one with all its dates
 * null. Each statement is opened through a Dataset; rows counts what comes back, and later tests
 * read single columns.
 */
#include "TestDatabase.h"
#include "billing/BillingQueries.h"
#include "data/Dataset.h"
#include "framework/Clock.h"
#include "premises/TenantRegister.h"
#include "premises/UnitRegister.h"
#include "tenancy/TenancyQueries.h"

class SharedStatementsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Statements that depend on today, such as contractsEndingSoon, are judged against this
        // fixed day.
        Clock::setFixed(QDate(2012, 11, 15));
        ASSERT_TRUE(db.execute(QStringLiteral(
            "insert into baseinfo (id, flag, code, expand7, expand10, expand1, expand20) values "
            "(101, 4, 'A#101', 'A', true, '120', '朝南'), (102, 4, 'A#102', 'A', false, '80', ''), "
            "(201, 2, '', 'A', false, '', ''), (202, 2, '', '', false, '', '')")));
        ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set name = '甲公司', istrue = true where id = 201")));
        ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set name = '乙公司', istrue = false where id = 202")));
        // Tenancy 1 is current and started 3 November 2012; tenancy 2 also started that month but
        // is not current, and its end date lies before its start.
        ASSERT_TRUE(db.execute(QStringLiteral(
            "insert into client_into (id, fw_id, kh_id, istrue, jzlx, startdate, enddate, zjdzrq) values "
            "(1, 101, 201, true, '月交租', '2012-11-03', '2013-01-10', '2012-12-01'), "
            "(2, 102, 202, false, '季度交租', '2012-11-20', '2012-10-31', '2000-01-01')")));
        // Bill 8 has null dates, which the period test expects to come out as empty text.
        ASSERT_TRUE(db.execute(QStringLiteral(
            "insert into cb (id, fw_id, isover, iscb, fwzj, cb_update, cb_thisdate, up_cbdatetime, cbdatetime) "
            "values (7, 101, false, true, 1200, '2012-11-01', '2012-11-30', '2012-10-15', '2012-11-15'), "
            "(8, 101, false, true, -1, null, null, null, null)")));
    }
    void TearDown() override { Clock::reset(); }

    // Uses EXPECT rather than ASSERT so a statement that fails to open is reported with its error
    // and still yields a count.
    int rows(const SqlStatement& statement)
    {
        Dataset dataset(db);
        EXPECT_TRUE(dataset.open(statement)) << dataset.lastError().toStdString();
        return dataset.rowCount();
    }
};

TEST_F(SharedStatementsTest, EveryStatementRuns)
{
    const SqlStatement statements[] = {
        TenancyQueries::startedInMonth(201211), TenancyQueries::rentIncreasesDue(),
        TenancyQueries::contractsEndingSoon(), TenancyQueries::currentWithTenant(101),
        TenancyQueries::currentForContract(101), TenancyQueries::checkOut(101),
        BillingQueries::tenancyWithUnitRates(101), BillingQueries::tenancyWithUnit(101), BillingQueries::openBills(),
        BillingQueries::billForPrinting(101, QStringLiteral("system")), TenantRegister::activeTenant(101),
        UnitRegister::vacantUnits()};
    for (const SqlStatement& statement : statements) {
        Dataset dataset(db);
        // A failure names the statement's SQL text along with the error.
        EXPECT_TRUE(dataset.open(statement)) << statement.text().toStdString() << ": " << dataset.lastError().toStdString();
    }
}

TEST_F(SharedStatementsTest, StatementsFindTheRowsTheyDescribe)
{
    // Two tenancies started in November 2012 but one row is expected; for unit 102, whose tenancy
    // is not current, tenancyWithUnitRates finds none.
    EXPECT_EQ(rows(TenancyQueries::startedInMonth(201211)), 1);
    EXPECT_EQ(rows(TenancyQueries::startedInMonth(201210)), 0);
    EXPECT_EQ(rows(BillingQueries::tenancyWithUnitRates(101)), 1);
    EXPECT_EQ(rows(BillingQueries::tenancyWithUnitRates(102)), 0);
    EXPECT_EQ(rows(TenancyQueries::rentIncreasesDue()), 1);
    EXPECT_EQ(rows(TenancyQueries::currentWithTenant(101)), 1);
    EXPECT_EQ(rows(TenancyQueries::currentForContract(101)), 1);
    ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set expand4 = 'Z' where id = 6")));
    EXPECT_EQ(rows(TenancyQueries::currentForContract(101)), 0); // the unit's building is gone
    // Tenant 202's row is not current, so it is not an active tenant.
    EXPECT_EQ(rows(TenantRegister::activeTenant(201)), 1);
    EXPECT_EQ(rows(TenantRegister::activeTenant(202)), 0);
    EXPECT_EQ(rows(UnitRegister::vacantUnits()), 1);
}

TEST_F(SharedStatementsTest, ContractsEndingSoonCarryTheMonthsLeft)
{
    Dataset contracts(db);
    ASSERT_TRUE(contracts.open(TenancyQueries::contractsEndingSoon()));
    ASSERT_EQ(contracts.rowCount(), 1);
    // On 15 November 2012 a contract ending 10 January 2013 has 2 in cy; after the clock moves to
    // 1 February 2013, a freshly built statement gives -1.
    EXPECT_EQ(contracts.integer(QStringLiteral("cy")), 2);
    Clock::setFixed(QDate(2013, 2, 1));
    ASSERT_TRUE(contracts.open(TenancyQueries::contractsEndingSoon()));
    EXPECT_EQ(contracts.integer(QStringLiteral("cy")), -1);
}

TEST_F(SharedStatementsTest, OpenBillsShowTheirPeriodsAsText)
{
    Dataset bills(db);
    ASSERT_TRUE(bills.open(BillingQueries::openBills()));
    ASSERT_EQ(bills.rowCount(), 2);
    ASSERT_TRUE(bills.locate(QStringLiteral("id"), 7));
    // The period columns join start and end dates with the character in the literal, and bill 8's
    // null dates give an empty period rather than a partial one.
    EXPECT_EQ(bills.text(QStringLiteral("myrq")), QStringLiteral("2012-11-01至2012-11-30"));
    EXPECT_EQ(bills.text(QStringLiteral("cbrq")), QStringLiteral("2012-10-15至2012-11-15"));
    ASSERT_TRUE(bills.locate(QStringLiteral("id"), 8));
    EXPECT_EQ(bills.text(QStringLiteral("myrq")), QString());

    Dataset print(db);
    ASSERT_TRUE(print.open(BillingQueries::billForPrinting(7, QStringLiteral("张三"))));
    ASSERT_EQ(print.rowCount(), 1);
    // kdr is the name passed in, and mj comes from the unit's expand1 of 120.
    EXPECT_EQ(print.text(QStringLiteral("kdr")), QStringLiteral("张三"));
    EXPECT_EQ(print.text(QStringLiteral("kdrq")), QStringLiteral("2012-11-15 09:00:00"));
    EXPECT_EQ(print.text(QStringLiteral("mj")), QStringLiteral("120"));
}
