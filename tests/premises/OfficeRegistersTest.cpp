/*
 * Drives `TfrmBaseinfo`, one window class that serves as several office registers depending on the
 * module code in force when it is built. The records land in `baseinfo1`, where the weekly report
 * uses flag 61 and the work request uses flag 85. `SetUp` fixes the clock at 2024-06-03 09:00 and
 * logs in an operator who holds every permission. Approvals and staff tasks go through `TfrmTscl1`
 * and `TfrmTscl2`. The tests read the recorded `messages` to see what was shown, and script the
 * answer to the next question with `answerNext`.
 */
#include "WindowTest.h"
#include "data/Dataset.h"
#include "framework/Clock.h"
#include "premises/ui/TfrmBaseinfo.h"
#include "premises/ui/TfrmTscl.h"
#include "runtime/ModuleCodes.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

class OfficeRegistersTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The fixed clock lets the notice test expect today's date as 2024-06-03.
        Clock::setFixed(QDateTime(QDate(2024, 6, 3), QTime(9, 0)));
        // The operator's name is what a new weekly report fills into its name field.
        ProgramValues::current().CurrentOperator = Operator::withEveryPermission(QStringLiteral("王经理"));
    }
    void TearDown() override
    {
        // The clock is reset before the base teardown so the fixed time does not carry into other
        // tests.
        Clock::reset();
        WindowTest::TearDown();
    }
    // Sets the module code first, because the window picks its register from the code in force
    // when it is constructed.
    std::unique_ptr<TfrmBaseinfo> open(int code)
    {
        ProgramValues::current().CurrentModuleCode = code;
        auto window = std::make_unique<TfrmBaseinfo>(*dm);
        window->show();
        return window;
    }
};

TEST_F(OfficeRegistersTest, ANewWeeklyReportStartsFromTheTemplateAndSavesAsItIs)
{
    auto window = open(ModuleCode::WeeklyReportEntry);
    EXPECT_EQ(window->objectName(), QStringLiteral("TfrmBaseinfo1"));
    window->button(QStringLiteral("新增"))->click();
    EXPECT_TRUE(window->dataset().text(QStringLiteral("memo1")).startsWith(QStringLiteral("租户动态分析:")));
    EXPECT_EQ(window->dataset().text(QStringLiteral("name")), QStringLiteral("王经理"));
    window->button(QStringLiteral("保存"))->click();
    // The template is saved unchanged, including its "其他：" section.
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo1 where flag = 61 and memo1 like '%其他：%'")), 1);

    auto reading = open(ModuleCode::WeeklyReports);
    // The reading register keeps its entry box enabled, and the memo editor there is read-only.
    EXPECT_TRUE(reading->entryBox()->isEnabled()) << "the reading page stays open in browse mode";
    EXPECT_TRUE(static_cast<QPlainTextEdit*>(reading->editorOf(QStringLiteral("memo1")))->isReadOnly());
}

TEST_F(OfficeRegistersTest, AnApprovedRequestCanBeChangedOnlyAfterTheApprovalIsWithdrawn)
{
    auto requests = open(ModuleCode::WorkRequests);
    requests->button(QStringLiteral("新增"))->click();
    requests->dataset().setField(QStringLiteral("code"), QStringLiteral("申请维修水泵"));
    requests->button(QStringLiteral("保存"))->click();
    ASSERT_EQ(count(QStringLiteral("select count(*) from baseinfo1 where flag = 85")), 1);

    ProgramValues::current().CurrentModuleCode = ModuleCode::WorkApproval;
    TfrmTscl1 approval(*dm);
    // The approver's name typed into expand1 is stored together with the approval flag expand11.
    approval.findChild<QLineEdit*>(QStringLiteral("expand1"))->setText(QStringLiteral("李总"));
    approval.markButton()->click();
    EXPECT_EQ(messages.last(), QStringLiteral("审批完毕!"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo1 where flag = 85 and expand11 = true and expand1 = '李总'")), 1);
    approval.resize(1100, 600);
    approval.show();
    EXPECT_TRUE(approval.grab().save(screenshotFolder() + QStringLiteral("/TfrmTscl1.png")));

    // A refresh is needed so the request window sees the approval made in the other window.
    requests->button(QStringLiteral("刷新"))->click();
    requests->button(QStringLiteral("编辑"))->click();
    // Editing and deleting are both refused with the same message while the approval stands.
    EXPECT_EQ(messages.last(), QStringLiteral("该工作已经审批,不能进行修改!"));
    requests->button(QStringLiteral("删除"))->click();
    EXPECT_EQ(messages.last(), QStringLiteral("该工作已经审批,不能进行修改!"));

    approval.unmarkButton()->click();
    EXPECT_EQ(messages.last(), QStringLiteral("取消审批完毕!"));
    // Back in the request register, as when the approval window has closed.
    ProgramValues::current().CurrentModuleCode = ModuleCode::WorkRequests;
    requests->button(QStringLiteral("刷新"))->click();
    requests->button(QStringLiteral("编辑"))->click();
    EXPECT_TRUE(requests->entryBox()->isEnabled());
    requests->button(QStringLiteral("取消"))->click();
    // Answers yes to the confirmation that the delete asks for.
    messages.answerNext(true);
    requests->button(QStringLiteral("删除"))->click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo1 where flag = 85")), 0);
}

// With nothing to approve or to carry out, both windows only report it, and `baseinfo1` stays
// empty.
TEST_F(OfficeRegistersTest, MarkingOnAnEmptyListChangesNothing)
{
    ProgramValues::current().CurrentModuleCode = ModuleCode::WorkApproval;
    TfrmTscl1 approval(*dm);
    approval.markButton()->click();
    EXPECT_EQ(messages.last(), QStringLiteral("没有需要审批的工作!"));
    ProgramValues::current().CurrentModuleCode = ModuleCode::StaffTasks;
    TfrmTscl2 tasks(*dm);
    tasks.markButton()->click();
    EXPECT_EQ(messages.last(), QStringLiteral("没有执行的工作!"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo1")), 0);
}

TEST_F(OfficeRegistersTest, ANoticeIsDatedTodayAndTheInspectionBoxStaysOpen)
{
    auto notices = open(ModuleCode::Notices);
    notices->button(QStringLiteral("新增"))->click();
    // Both date fields of a new notice default to the fixed clock's date.
    EXPECT_EQ(notices->dataset().date(QStringLiteral("expand15")), QDate(2024, 6, 3));
    EXPECT_EQ(notices->dataset().date(QStringLiteral("expand16")), QDate(2024, 6, 3));
    notices->button(QStringLiteral("保存"))->click();
    // The notice is saved without any text, so the save is refused.
    EXPECT_EQ(messages.last(), QStringLiteral("公告不能为空!"));

    auto inspections = open(ModuleCode::SafetyInspections);
    EXPECT_TRUE(inspections->entryBox()->isEnabled());
    // The inspection register offers an export button and keeps its entry box enabled.
    EXPECT_TRUE(inspections->button(QStringLiteral("导出"))->isVisible());
}
