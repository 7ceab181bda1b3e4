/*
 * Tests the group features of a clerk's program: the main window's group actions and notice, the
 * group checkbox in the tenant register, and the group window as a clerk and as an administrator
 * see it. SetUp prepares a data folder, connects a TDM to its database, writes the east estate's
 * connection words and the office name into its settings, and gives the current operator every
 * permission. TearDown clears those shared program values before it releases the TDM. joinGroup
 * rewrites the settings, so one test can move between a working group, an unreachable one and
 * none. The windows read those settings when they are built, or when the login callback runs.
 */
#include "RecordingMessages.h"
#include "TestGroup.h"
#include "WindowTest.h"

#include "admin/GroupUpload.h"
#include "runtime/GroupBlacklist.h"
#include "admin/ui/TfrmGroup.h"
#include "premises/ui/TfrmClient.h"
#include "data/DatasetModel.h"
#include "framework/Clock.h"
#include "runtime/DataFolder.h"
#include "runtime/ModuleCodes.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"
#include "shell/ui/Housekeeping.h"
#include "shell/ui/TfrmMain.h"
#include "widgets/DataGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

// An estate office (东区) with the group named in its settings, as a clerk's program has it.
class GroupWindowTest : public GroupTest {
protected:
    void SetUp() override
    {
        GroupTest::SetUp();
        // When the base fixture skipped the test or failed fatally, the group estates and the
        // owner connection it provides cannot be relied on, so nothing else is set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        QString error;
        const QString folder = DataFolder::prepare(m_dir.filePath(QStringLiteral("office")), &error);
        ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
        dm = std::make_unique<TDM>(folder);
        // The database is reached through the folder's own "ip" setting, as the program itself
        // would connect.
        ASSERT_TRUE(dm->ConnectDatabase(dm->setting(QStringLiteral("ip"))));
        // The group is joined before any window is built, so every test starts with a configured
        // group unless it calls joinGroup again.
        joinGroup(east.config.words);
        // An operator with every permission keeps permission checks from hiding the actions and
        // controls under test.
        ProgramValues::current().CurrentOperator = Operator::withEveryPermission(QStringLiteral("system"));
    }
    void TearDown() override
    {
        // ProgramValues::current() outlives the test, so the operator and module code are put back
        // to their defaults to keep them from reaching the next test. The TDM is then released
        // before the base fixture's tear-down runs.
        ProgramValues::current().CurrentOperator = Operator();
        ProgramValues::current().CurrentModuleCode = 0;
        dm.reset();
        GroupTest::TearDown();
    }
    void joinGroup(const QString& words)
    {
        // server1 holds the connection words of the group. An empty string means no group, and the
        // words of a dead server give a group that does not answer.
        dm->settings().set(QStringLiteral("server1"), words);
        // zjc is the office name. It appears in the text a blacklist lookup returns, as in
        // "赵某：欠租逃走（东区 2024-04-20）".
        dm->settings().set(QStringLiteral("zjc"), QStringLiteral("东区"));
    }
    static int rows(QWidget& window, const char* grid)
    {
        // Looks the grid up by object name and counts the rows of its model, that is, what the
        // grid currently lists.
        return window.findChild<DataGrid*>(QString::fromLatin1(grid))->model()->rowCount();
    }

    // Counts blacklist rows on the group's server, which the owner connection reads directly
    // rather than through the clerk's program.
    int groupCount() { return owner.scalar(QStringLiteral("select count(*) from blacklist")).toInt(); }

    RecordingMessages messages;
    std::unique_ptr<TDM> dm;
};

TEST_F(GroupWindowTest, TheNoticeAndTheGroupsDoorsShowOnlyWithAGroup)
{
    ASSERT_TRUE(owner.execute(QStringLiteral("update group_notice set body = '本月25日前请上传月报'")));
    TfrmMain main;
    // connectGroup returns a callable that the test runs after each settings change, so the main
    // window reads the group again just as it would after a login.
    const std::function<void()> afterLogin = connectGroup(*dm, main);
    const auto shown = [&main] {
        // Packs both actions' visibility, as 1 or 0, and the notice text into one string. A whole
        // state can then be compared at once.
        return QStringLiteral("%1 %2 %3")
            .arg(main.action(QStringLiteral("act_hmd"))->isVisible())
            .arg(main.action(QStringLiteral("act_upload"))->isVisible())
            .arg(main.noticeText());
    };
    afterLogin();
    EXPECT_EQ(shown(), QStringLiteral("1 1 本月25日前请上传月报"));

    // Port 1 on the local machine with a made-up database gives a group that is configured but
    // cannot be reached. The actions still show, but no notice is fetched.
    joinGroup(QStringLiteral("host=127.0.0.1 port=1 dbname=nowhere user=nobody"));
    afterLogin();
    EXPECT_EQ(shown(), QStringLiteral("1 1 ")) << "a group that does not answer shows no notice";

    joinGroup(QString());
    afterLogin();
    // With no group words, both actions are hidden and the notice is empty.
    EXPECT_EQ(shown(), QStringLiteral("0 0 "));
}

TEST_F(GroupWindowTest, ATenantIsMarkedForTheGroupInTheTenantRegisterOnlyWithAGroup)
{
    // A flag 2 row in baseinfo is the tenant the register lists. Its id 801 is read back after the
    // save.
    ASSERT_TRUE(dm->db().execute(QStringLiteral("insert into baseinfo (id, flag, name, istrue) values (801, 2, '甲公司', true)")));
    ProgramValues::current().CurrentModuleCode = ModuleCode::Tenants;
    for (const bool configured : {true, false}) {
        joinGroup(configured ? east.config.words : QString());
        // A new window is built on each pass, so it reads the settings that joinGroup has just
        // written. The callbacks are empty, since the test never picks a tenant.
        TfrmClient window(*dm, [](const QString&) {}, [](QWidget*) { return std::optional<SelectedTenant>(); }, [](QWidget*) {});
        window.show();
        auto* marked = window.findChild<QCheckBox*>(QStringLiteral("is_sc"));
        // The is_sc checkbox exists exactly when a group is configured. Without one, the pass ends
        // after this check.
        ASSERT_EQ(marked != nullptr, configured);
        if (!marked)
            continue;
        // The record is put into edit mode before the box is ticked, and the save is what writes
        // is_sc = 1 to the database.
        window.findChild<QPushButton*>(QStringLiteral("edit"))->click();
        marked->setChecked(true);
        window.findChild<QPushButton*>(QStringLiteral("save"))->click();
        EXPECT_EQ(dm->db().scalar(QStringLiteral("select is_sc from baseinfo where id = 801")).toInt(), 1);
    }
}

TEST_F(GroupWindowTest, AClerkListsATenantByKeyboardAndTheGroupSeesIt)
{
    TfrmGroup window(*dm);
    window.resize(1366, 768);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The window's minimum size must fit a 1366×768 screen, the size it was resized to.
    EXPECT_LE(window.minimumSizeHint().width(), 1366);
    EXPECT_LE(window.minimumSizeHint().height(), 768);
    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("pages"));
    ASSERT_EQ(pages->count(), 3);
    // Page 2 is the page for blacklist entries. The clerk sees three pages, where the
    // administrator below sees one.
    pages->setCurrentIndex(2);

    // A new entry puts the focus in the name field. Tab then moves it to the next field, which
    // takes the ID number as typed keys.
    window.findChild<QPushButton*>(QStringLiteral("newEntry"))->click();
    auto* name = window.findChild<QLineEdit*>(QStringLiteral("tenantName"));
    EXPECT_TRUE(name->hasFocus());
    name->insert(QStringLiteral("赵某"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "11010519491231002X");
    window.findChild<QLineEdit*>(QStringLiteral("reason"))->insert(QStringLiteral("欠租逃走"));
    // Entries are published by default, which is why saving sends the entry straight to the group.
    EXPECT_TRUE(window.findChild<QCheckBox*>(QStringLiteral("published"))->isChecked());
    window.findChild<QPushButton*>(QStringLiteral("saveEntry"))->click();

    EXPECT_EQ(rows(window, "entries"), 1);
    EXPECT_EQ(groupCount(), 1);
    // The west estate looks the number up with a lower-case x and still finds the entry saved with
    // an upper-case X. The expected text joins the name, the reason, the office and today's date.
    EXPECT_EQ(GroupBlacklist::lookup(*west.server, QStringLiteral("11010519491231002x"), QString()).text(),
              QStringLiteral("赵某：欠租逃走（东区 %1）").arg(Clock::today().toString(QStringLiteral("yyyy-MM-dd"))));
    // Zero entries are waiting for upload, because the saved entry has already reached the group.
    EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("state"))->text().contains(QStringLiteral("等待上传：0 项")));

    // The title is typed before page 1 is shown, and publishing adds one row to the announcements
    // grid.
    window.findChild<QLineEdit*>(QStringLiteral("title"))->insert(QStringLiteral("厂房招租"));
    pages->setCurrentIndex(1);
    window.findChild<QPushButton*>(QStringLiteral("publish"))->click();
    EXPECT_EQ(rows(window, "announcements"), 1);
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        // One screenshot is taken per page, named by index, e.g. TfrmGroup-0.png to
        // TfrmGroup-2.png.
        window.grab().save(QDir(ScreenshotFolder()).filePath(QStringLiteral("TfrmGroup-%1.png").arg(page)));
    }
}

TEST_F(GroupWindowTest, TheAdministratorSeesEveryEstatesMonthsAndSetsTheNotice)
{
    for (Estate* each : {&east, &west}) {
        // Each estate queues its monthly upload for 20 April 2024 and sends it at once. A left of
        // 0 means nothing is still pending.
        ASSERT_TRUE(GroupUpload::queueMonthlyUpload(each->db, QDate(2024, 4, 20)));
        ASSERT_EQ(GroupUpload::send(each->db, *each->server, QString()).left, 0);
    }
    // The administrator's words give a window with a single summary page in place of the clerk's
    // three.
    joinGroup(wordsOf(roles.admin));
    TfrmGroup window(*dm);
    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("pages"));
    ASSERT_EQ(pages->count(), 1);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("月报汇总"));
    // Summaries list SummaryMonths rows for each of the two estates.
    EXPECT_EQ(rows(window, "summaries"), 2 * GroupUpload::SummaryMonths);
    window.findChild<QLineEdit*>(QStringLiteral("notice"))->setText(QStringLiteral("系统维护：周日停机"));
    // setNotice writes the text into group_notice on the group server, which is where the first
    // test reads the main window's notice from.
    window.findChild<QPushButton*>(QStringLiteral("setNotice"))->click();
    EXPECT_EQ(owner.scalar(QStringLiteral("select body from group_notice")).toString(), QStringLiteral("系统维护：周日停机"));
}
