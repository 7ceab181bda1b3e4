/*
 * Drives TfrmMain's actions by name and checks what each does to the status bar, to ProgramValues'
 * current module code and caption, and to the recorded messages. SetUp registers the application
 * and premises windows on the shared data module with callbacks that do nothing, so actions that
 * open a module can build their window. Modal windows are inspected through whenModalOpens while
 * they are open.
 */
#include "WindowTest.h"
#include "runtime/ModuleCodes.h"
#include "premises/ui/PremisesWindows.h"
#include "premises/ui/TfrmBaseinfo.h"
#include "shell/ModuleDispatch.h"
#include "shell/TclassNameChange.h"
#include "shell/ui/AppWindows.h"
#include "shell/ui/TfrmMain.h"

#include <QAction>
#include <QLabel>

class DispatchTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        registerAppWindows(*dm, [](const QString&) {});
        registerPremisesWindows(*dm, [](const QString&) {});
    }
    TfrmMain main;
};

TEST_F(DispatchTest, EveryActionOfTheTableExistsWithItsCaptionAndShortcut)
{
    // The TclassNameChange table holds 67 actions; a name not in it gives code 0 and an empty
    // caption.
    EXPECT_EQ(TclassNameChange::actions().size(), 67);
    EXPECT_EQ(main.action(QStringLiteral("act_client_fw"))->text(), QStringLiteral("房屋信息"));
    EXPECT_EQ(main.action(QStringLiteral("act_sf_cb"))->shortcut(), QKeySequence(QStringLiteral("F2")));
    EXPECT_EQ(TclassNameChange::CodeOf(QStringLiteral("act_opr_edit")), 35);
    EXPECT_EQ(TclassNameChange::CaptionOf(QStringLiteral("act_opr_edit")), QStringLiteral("操作员"));
    EXPECT_EQ(TclassNameChange::CodeOf(QStringLiteral("act_nothing")), 0);
    EXPECT_EQ(TclassNameChange::CaptionOf(QStringLiteral("act_nothing")), QString());
    EXPECT_FALSE(main.action(QStringLiteral("act_hmd"))->isVisible());
    // Status panel 1 holds the current window and panel 4 the server, each showing only its label
    // before anything runs.
    EXPECT_EQ(main.statusText(1), QStringLiteral("当前窗体："));
    EXPECT_EQ(main.statusText(4), QStringLiteral("服务器："));
}

TEST_F(DispatchTest, StatusOnlyActionsChangeTheStatusBarAndOpenNothing)
{
    main.execute(QStringLiteral("act_fwsb"));
    EXPECT_EQ(main.statusText(1), QStringLiteral("当前窗体：房屋设备查看"));
    EXPECT_EQ(ProgramValues::current().CurrentModuleCode, ModuleCode::UnitEquipment);
    EXPECT_EQ(ProgramValues::current().CurrentModuleCaption, QStringLiteral("房屋设备查看"));
    EXPECT_TRUE(messages.shown.isEmpty());
    // A status-only action sets the module code and caption but shows no message and opens no
    // modal window.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(DispatchTest, ActionsWithoutAModuleShowTheMessageAndLeaveTheStatusBar)
{
    for (const char* name : {"act_tyj", "act_zc", "act_kzt"}) {
        messages.shown.clear();
        main.execute(QString::fromLatin1(name));
        // Each of these actions shows only this message, and the status text and module code stay
        // empty.
        EXPECT_EQ(messages.shown, QStringList{QStringLiteral("没有该功能,请于供应商联系!")}) << name;
        EXPECT_EQ(main.statusText(1), QStringLiteral("当前窗体：")) << name;
        EXPECT_EQ(ProgramValues::current().CurrentModuleCode, 0) << name;
    }
}

TEST_F(DispatchTest, AModuleOpenedFromInsideAnotherGivesTheOuterCodeBack)
{
    // As if the unit register (14) were open and its "房屋楼栋" button pressed.
    ProgramValues::current().CurrentModuleCode = 14;
    main.setStatusText(1, QStringLiteral("当前窗体：房屋信息"));
    QString caption, whileOpen;
    // The callback runs while the inner window is open, so it captures the title and status text
    // before they are restored.
    whenModalOpens([this, &caption, &whileOpen](QWidget* window) {
        caption = window->windowTitle();
        whileOpen = main.statusText(1);
    });
    main.execute(QStringLiteral("act_base_add"));
    EXPECT_EQ(caption, QStringLiteral("房屋楼栋设置"));
    EXPECT_EQ(whileOpen, QStringLiteral("当前窗体：房屋楼栋设置"));
    // When the inner window closes, both the status text and the module code go back to the outer
    // module's values.
    EXPECT_EQ(main.statusText(1), QStringLiteral("当前窗体：房屋信息")) << "once closed, the window in front again";
    EXPECT_EQ(ProgramValues::current().CurrentModuleCode, 14);
}

TEST_F(DispatchTest, AboutKeepsItsOwnCaptionAndShowsTheSupplier)
{
    // The comp setting is set on the data module, and the about window's label named comp must
    // show it.
    dm->settings().set(QStringLiteral("comp"), QStringLiteral("鹿鸣软件"));
    QString caption, company;
    whenModalOpens([&](QWidget* window) {
        caption = window->windowTitle();
        company = window->findChild<QLabel*>(QStringLiteral("comp"))->text();
    });
    main.execute(QStringLiteral("act_help_about"));
    EXPECT_EQ(caption, QStringLiteral("关于..."));
    EXPECT_EQ(company, QStringLiteral("鹿鸣软件"));
}
