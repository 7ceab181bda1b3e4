/*
 * Tests the login window and LoginFlow: trimming of the code and password, wrong and retried
 * passwords, the operation-log rows each attempt writes, cancelling, and the toolbar permissions
 * applied after login. SetUp clears the current operator and makes a LoginFlow whose refresh
 * callback counts calls in refreshes, so tests can tell how many attempts connected. Tests that go
 * through TfrmMain answer the modal login window from a whenModalOpens callback.
 */
#include "HeadlessProgram.h"
#include "TestEngine.h"
#include "WindowTest.h"
#include "shell/LoginFlow.h"
#include "shell/OperatorAccounts.h"
#include "shell/ui/StartUp.h"
#include "shell/ui/TLoadForm.h"
#include "shell/ui/TfrmMain.h"
#include "widgets/EnterNavigation.h"

#include <QAction>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

class LoginTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ProgramValues::current().CurrentOperator = Operator();
        // Each refresh counts once, so a test that expects 2 means two attempts connected.
        flowHolder = std::make_unique<LoginFlow>(*dm, [this] { ++refreshes; });
    }

    // Types into the login window and presses 确定; true when the window accepted.
    bool login(TLoadForm& form, const QString& code, const QString& password)
    {
        form.codeEdit()->setText(code);
        form.passwordEdit()->setText(password);
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
        return form.result() == QDialog::Accepted;
    }

    int refreshes = 0;
    std::unique_ptr<LoginFlow> flowHolder;
    LoginFlow& flow() { return *flowHolder; }
};

TEST_F(LoginTest, ANullPasswordOpensWithAnEmptyBoxAndBlanksAreIgnored)
{
    TLoadForm form(flow());
    form.show();
    // The code box opens filled with "system"; the padded code and a password of spaces are
    // trimmed and accepted, and the code is remembered.
    EXPECT_EQ(form.codeEdit()->text(), QStringLiteral("system"));
    EXPECT_TRUE(login(form, QStringLiteral("  system "), QStringLiteral("   ")));
    EXPECT_EQ(ProgramValues::current().CurrentOperator.name(), QStringLiteral("system"));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(TLoadForm::rememberedCode(), QStringLiteral("system"));
}

TEST_F(LoginTest, AWrongPasswordKeepsTheWindowOpenAndMayBeRetried)
{
    OperatorAccounts(dm->db()).ChangePassword(QStringLiteral("system"), QStringLiteral("pw"), QString());
    TLoadForm form(flow());
    form.show();
    EXPECT_FALSE(login(form, QStringLiteral("system"), QStringLiteral("bad")));
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("密码错误!")});
    // After a refused password the waiting label is hidden again and the typed password stays in
    // its box.
    EXPECT_FALSE(form.findChild<QLabel*>(QStringLiteral("waiting"))->isVisible());
    EXPECT_EQ(form.passwordEdit()->text(), QStringLiteral("bad"));
    EXPECT_TRUE(login(form, QStringLiteral("system"), QStringLiteral(" pw ")));
    EXPECT_EQ(refreshes, 2); // every attempt that connects refreshes the home page
}

// Every attempt leaves its row in the operation log; a login whose row cannot be written is refused.
TEST_F(LoginTest, LoginsAndFailedAttemptsAreLoggedAndALoginWithoutItsRowIsRefused)
{
    OperatorAccounts(dm->db()).ChangePassword(QStringLiteral("system"), QStringLiteral("pw"), QString());
    TLoadForm form(flow());
    form.show();
    EXPECT_FALSE(login(form, QStringLiteral("system"), QStringLiteral("bad")));
    EXPECT_TRUE(login(form, QStringLiteral("system"), QStringLiteral("pw")));
    QStringList rows;
    QSqlQuery logged;
    // The rows are read in id order, so the failed attempt's row must come before the successful
    // login's row.
    ASSERT_TRUE(dm->db().run(logged, QStringLiteral("select oprname, memo from log where kind = '登录' order by id")));
    while (logged.next())
        rows << logged.value(0).toString() + QLatin1Char('|') + logged.value(1).toString();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("system|登录失败：密码错误"), QStringLiteral("system|登录 system")}));

    // From here on, inserts into log are refused, so a login whose row cannot be written must
    // itself be refused.
    ASSERT_TRUE(TestEngine::RefuseWrites(dm->db(), QStringLiteral("insert"), QStringLiteral("log"), QStringLiteral("true"),
                                         QStringLiteral("the log is full")));
    messages.shown.clear();
    TLoadForm again(flow());
    again.show();
    EXPECT_FALSE(login(again, QStringLiteral("system"), QStringLiteral("pw")));
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_TRUE(messages.shown.last().startsWith(QStringLiteral("无法记录登录："))) << messages.shown.last().toStdString();
}

TEST_F(LoginTest, AnEmptyCodeAsksForAnOperator)
{
    TLoadForm form(flow());
    form.show();
    EXPECT_FALSE(login(form, QStringLiteral("  "), QString()));
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("请选择登录用户!")});
    EXPECT_EQ(refreshes, 0);
}

TEST_F(LoginTest, WithNoOperatorsAnyCodeIsAcceptedAndTheStatusBarKeepsItsTexts)
{
    // With every flag 9 row deleted, any code and password are accepted, and the operator name and
    // the status panels for operator and login time stay bare.
    ASSERT_TRUE(dm->db().execute(QStringLiteral("delete from baseinfo where flag = 9")));
    TfrmMain main;
    whenModalOpens([](QWidget* window) {
        auto* form = static_cast<TLoadForm*>(window);
        form->codeEdit()->setText(QStringLiteral("anyone"));
        form->passwordEdit()->setText(QStringLiteral("anything"));
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    });
    EXPECT_TRUE(RunLogin(main, flow()));
    EXPECT_EQ(ProgramValues::current().CurrentOperator.name(), QString());
    EXPECT_EQ(main.statusText(2), QStringLiteral("操作员："));
    EXPECT_EQ(main.statusText(3), QStringLiteral("登录时间："));
}

TEST_F(LoginTest, TheOperatorsPermissionsSwitchTheToolbar)
{
    // Adds the operator clerk with is_field3 true and expand10 false. After login, act_opr_edit
    // and act_change_pwd are enabled and the six listed actions are disabled.
    ASSERT_TRUE(dm->db().execute(QStringLiteral(
        "insert into baseinfo (id, flag, code, name, is_field3, expand10) values (30, 9, 'clerk', '王五', true, false)")));
    TfrmMain main;
    whenModalOpens([](QWidget* window) {
        auto* form = static_cast<TLoadForm*>(window);
        form->codeEdit()->setText(QStringLiteral("clerk"));
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    });
    EXPECT_TRUE(RunLogin(main, flow()));
    EXPECT_EQ(main.statusText(2), QStringLiteral("操作员：王五"));
    EXPECT_TRUE(main.statusText(3).startsWith(QStringLiteral("登录日期：")));
    EXPECT_EQ(main.statusText(4), QStringLiteral("服务器：本机"));
    EXPECT_TRUE(main.action(QStringLiteral("act_opr_edit"))->isEnabled());
    for (const char* guarded : {"act_kzt", "act_qry1", "act_stat_mx", "act_cwjz", "act_yb", "act_qry_day"})
        EXPECT_FALSE(main.action(QString::fromLatin1(guarded))->isEnabled()) << guarded;
    EXPECT_TRUE(main.action(QStringLiteral("act_change_pwd"))->isEnabled());
}

TEST_F(LoginTest, CancellingEndsTheLogin)
{
    TfrmMain main;
    whenModalOpens([](QWidget* window) {
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
    });
    // Cancelling makes RunLogin return false and connects nothing, so refreshes stays at 0.
    EXPECT_FALSE(RunLogin(main, flow()));
    EXPECT_EQ(refreshes, 0);
}

TEST_F(LoginTest, EnterInTheCodeBoxMovesOnAndInThePasswordBoxLogsIn)
{
    // The filter is installed application-wide and removed at the end of the test; the window must
    // be active for the key presses to move focus.
    EnterNavigation enterMovesFocus;
    qApp->installEventFilter(&enterMovesFocus);
    TLoadForm form(flow());
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.codeEdit()->setText(QStringLiteral("system"));
    form.codeEdit()->setFocus();
    QTest::keyClick(form.codeEdit(), Qt::Key_Return);
    EXPECT_EQ(form.focusWidget(), form.passwordEdit());
    // Return in the password box accepts the window after exactly one attempt.
    QTest::keyClick(form.passwordEdit(), Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(refreshes, 1); // one attempt for one key press
    qApp->removeEventFilter(&enterMovesFocus);
}

TEST(CommandLine, InitPreparesADataFolderWithoutAnyDisplay)
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("estate"));
    const HeadlessRun run = RunWithoutDisplay({QStringLiteral("--home"), home, QStringLiteral("--init")});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // Without any display, --init creates the database file and the three data files.
    for (const char* part : {"fw.db", "login.ini", "fields.ini", "regioncode.dat"})
        EXPECT_TRUE(QFileInfo::exists(home + QLatin1Char('/') + QString::fromLatin1(part))) << part;
}

TEST(QtTexts, StandardButtonsSpeakChinese)
{
    ASSERT_TRUE(InstallQtChineseTexts(*QCoreApplication::instance()));
    // Once the Qt Chinese texts are installed, translating "&Yes" must give a different string
    // that contains 是.
    const QString yes = QCoreApplication::translate("QPlatformTheme", "&Yes");
    EXPECT_NE(yes, QStringLiteral("&Yes"));
    EXPECT_TRUE(yes.contains(QStringLiteral("是"))) << yes.toStdString();
}
