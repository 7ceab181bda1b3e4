/*
 * Tests OperatorAccounts against a few operator rows in baseinfo. It covers logging in with empty
 * passwords, replacing a clear-text stored password with its hash on the first successful login,
 * changing a password only when the old one is given, and noticing an empty operator table. Rows
 * with flag 9 are the operators; the flag 4 row shares the code 'li' so that each test can check
 * that it is never touched.
 */
#include "TestDatabase.h"
#include "framework/PasswordHash.h"
#include "shell/OperatorAccounts.h"

class OperatorAccountsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Rows 20 and 21 are operators, one with a clear-text password and one with an empty
        // password. Row 22 has flag 4 and the same code 'li', so a lookup by code alone would also
        // find it.
        ASSERT_TRUE(db.execute(QStringLiteral("insert into baseinfo (id, flag, code, name, expand1) values "
                                              "(20, 9, 'li', '李会计', 'old-secret'), (21, 9, 'wang', '', ''), "
                                              "(22, 4, 'li', '', 'unit-value')")));
    }
    QString storedPassword(int id)
    {
        // Reads the raw column, so a test can tell a clear-text value from a hash.
        return db.scalar(QStringLiteral("select expand1 from baseinfo where id = %1").arg(id)).toString();
    }
    OperatorAccounts accounts{db};
};

TEST_F(OperatorAccountsTest, NullOrEmptyPasswordOpensWithAnEmptyPassword)
{
    // The system operator, id 1, comes from the test database and is not inserted here; a null
    // password matches its empty stored password.
    const auto system = accounts.CheckLogin(QStringLiteral("system"), QString());
    ASSERT_TRUE(system.ok());
    EXPECT_EQ(system.id, 1);
    EXPECT_EQ(system.name, QStringLiteral("system"));
    EXPECT_EQ(system.loginDate.size(), 10);
    // wang's expand1 is empty, so a null password opens it too.
    EXPECT_TRUE(accounts.CheckLogin(QStringLiteral("wang"), QString()).ok());
    // A non-empty password against an empty stored password is refused.
    EXPECT_FALSE(accounts.CheckLogin(QStringLiteral("system"), QStringLiteral("x")).ok());
    // An unknown code is refused even with an empty password.
    EXPECT_FALSE(accounts.CheckLogin(QStringLiteral("nobody"), QString()).ok());
}

TEST_F(OperatorAccountsTest, AnOldClearTextPasswordOpensOnceAndIsReplacedByItsHash)
{
    // A wrong password must leave the clear-text value as it was.
    EXPECT_FALSE(accounts.CheckLogin(QStringLiteral("li"), QStringLiteral("wrong")).ok());
    EXPECT_EQ(storedPassword(20), QStringLiteral("old-secret"));
    const auto login = accounts.CheckLogin(QStringLiteral("li"), QStringLiteral("old-secret"));
    ASSERT_TRUE(login.ok());
    EXPECT_EQ(login.name, QStringLiteral("李会计"));
    EXPECT_TRUE(PasswordHash::isHash(storedPassword(20)));
    // The same password still opens the account now that a hash is stored.
    EXPECT_TRUE(accounts.CheckLogin(QStringLiteral("li"), QStringLiteral("old-secret")).ok());
    // The flag 4 row with the same code keeps its value through the upgrade.
    EXPECT_EQ(storedPassword(22), QStringLiteral("unit-value"));
}

TEST_F(OperatorAccountsTest, ChangePasswordNeedsTheOldOneAndTouchesOnlyOperators)
{
    // Arguments are code, new password, old password; the new one is not stored when the old one
    // is wrong.
    EXPECT_EQ(accounts.ChangePassword(QStringLiteral("li"), QStringLiteral("新密码"), QStringLiteral("bad")),
              OperatorAccounts::PasswordChange::WrongOldPassword);
    EXPECT_EQ(accounts.ChangePassword(QStringLiteral("li"), QStringLiteral("新密码"), QStringLiteral("old-secret")),
              OperatorAccounts::PasswordChange::Done);
    EXPECT_TRUE(PasswordHash::isHash(storedPassword(20)));
    // The hash must not carry the new password as plain text.
    EXPECT_FALSE(storedPassword(20).contains(QStringLiteral("新密码")));
    EXPECT_EQ(storedPassword(22), QStringLiteral("unit-value"));
    EXPECT_TRUE(accounts.CheckLogin(QStringLiteral("li"), QStringLiteral("新密码")).ok());
    EXPECT_FALSE(accounts.CheckLogin(QStringLiteral("li"), QStringLiteral("old-secret")).ok());

    // A null new password makes the password empty, so a null password then opens the account.
    EXPECT_EQ(accounts.ChangePassword(QStringLiteral("li"), QString(), QStringLiteral("新密码")),
              OperatorAccounts::PasswordChange::Done);
    EXPECT_TRUE(accounts.CheckLogin(QStringLiteral("li"), QString()).ok());
}

TEST_F(OperatorAccountsTest, AnEmptyOperatorTableIsToldApart)
{
    EXPECT_TRUE(accounts.hasOperators());
    // Removes every operator, the system one included, so no operator row is left.
    ASSERT_TRUE(db.execute(QStringLiteral("delete from baseinfo where flag = 9")));
    EXPECT_FALSE(accounts.hasOperators());
}
