/*
 * Opens the home page TfrmMain_tp and the main window TfrmMain on an estate of two let units and
 * one vacant unit, with the clock fixed to 9:30 on 10 April 2024. The tests check counter texts
 * and the pages they open, button actions and permissions, reuse of the one home page across
 * logins, and its refresh after a module window closes, and they take screenshots. A#101 is paid
 * until its pay day two days ahead and ends on 31 May, making it the one reading reminder and the
 * one contract alert. A#102, paid until 31 March, is the one unit in arrears.
 */
#include "admin/EstateBuilder.h"
#include "HomePageWindow.h"
#include "WindowTest.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/GridStyles.h"
#include "framework/Clock.h"
#include "reports/ui/ReportWindows.h"
#include "reports/ui/TfrmMain_tp.h"
#include "shell/LoginFlow.h"
#include "shell/ui/StartUp.h"
#include "shell/ui/TLoadForm.h"
#include "shell/ui/TfrmMain.h"
#include "widgets/DataGrid.h"
#include "widgets/ModuleWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

class HomePageWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Clock::setFixed(QDateTime(QDate(2024, 4, 10), QTime(9, 30)));
        EstateBuilder build(dm->db());
        EstateBuilder::LetUnit due;
        due.code = QStringLiteral("A#101");
        due.payDay = 12;
        due.paidUntil = QDate(2024, 4, 12);
        due.end = QDate(2024, 5, 31);
        build.letUnit(due);
        EstateBuilder::LetUnit overdue;
        overdue.code = QStringLiteral("A#102");
        overdue.paidUntil = QDate(2024, 3, 31);
        overdue.end = QDate(2025, 5, 31);
        build.letUnit(overdue);
        build.vacantUnit(QStringLiteral("B#201"));
    }
    void TearDown() override
    {
        // The clock is reset before the base teardown runs.
        Clock::reset();
        WindowTest::TearDown();
    }
    QStringList actionsRun;
};

TEST_F(HomePageWindowTest, CountersShowTheAlertsAndLeadToTheirPages)
{
    TfrmMain_tp home(*dm, [this](const QString& action) { actionsRun << action; });
    home.show();
    EXPECT_EQ(home.counterText(0), QStringLiteral("欠费房数：1"));
    EXPECT_EQ(home.counterText(1), QStringLiteral("合同到期报警：1"));
    EXPECT_EQ(home.counterText(2), QStringLiteral("五天内抄表提醒：1"));
    EXPECT_EQ(home.counterText(3), QStringLiteral("空房数：1"));
    EXPECT_EQ(home.counterText(4), QStringLiteral("一月内租金递增：0"));
    EXPECT_TRUE(home.lunarText().contains(QStringLiteral("甲辰年（龙）")));
    // With no rent increases in the month, that page's tab is hidden.
    EXPECT_FALSE(home.pages()->isTabVisible(TfrmMain_tp::RentChanges));

    // Each counter button opens its page: counter2 leads to the readings page.
    QTest::mouseClick(home.findChild<QPushButton*>(QStringLiteral("counter2")), Qt::LeftButton);
    EXPECT_EQ(home.pages()->currentIndex(), TfrmMain_tp::Readings);
    DataGrid* due = home.grid(QStringLiteral("due"));
    ASSERT_EQ(due->model()->rowCount(), 1);
    EXPECT_EQ(due->model()->dataset().text(QStringLiteral("fw_code")), QStringLiteral("A#101"));
    EXPECT_EQ(due->footerText(1), QStringLiteral("抄表数：1"));
    // The due row's first cell carries the highlight style.
    EXPECT_EQ(due->model()->styleOf(0, 0), GridStyles::HighlightStyle2);

    QTest::mouseClick(home.findChild<QPushButton*>(QStringLiteral("counter0")), Qt::LeftButton);
    EXPECT_EQ(home.grid(QStringLiteral("arrears"))->model()->dataset().text(QStringLiteral("fw_code")), QStringLiteral("A#102"));
    EXPECT_EQ(home.grid(QStringLiteral("contracts"))->model()->dataset().text(QStringLiteral("fwcode_text")),
              QStringLiteral("A#101"));
    QTest::mouseClick(home.findChild<QPushButton*>(QStringLiteral("counter3")), Qt::LeftButton);
    EXPECT_EQ(home.grid(QStringLiteral("vacant"))->model()->dataset().text(QStringLiteral("code")), QStringLiteral("B#201"));
}

TEST_F(HomePageWindowTest, ButtonsRunTheirActionsAndFollowThePermissions)
{
    TfrmMain_tp home(*dm, [this](const QString& action) { actionsRun << action; });
    home.show();
    QTest::mouseClick(home.button(QStringLiteral("房屋信息")), Qt::LeftButton);
    // The 供 应 商 button reports act_help_about.
    QTest::mouseClick(home.button(QStringLiteral("供 应 商")), Qt::LeftButton);
    QTest::mouseClick(home.button(QStringLiteral("工作审批")), Qt::LeftButton);
    EXPECT_EQ(actionsRun, (QStringList{QStringLiteral("act_client_fw"), QStringLiteral("act_help_about"),
                                       QStringLiteral("act_base_gzqksp")}));
    // A button with no feature shows a message instead of running an action.
    QTest::mouseClick(home.button(QStringLiteral("数据清零")), Qt::LeftButton);
    EXPECT_EQ(messages.last(), QStringLiteral("没有该功能,请于供应商联系!"));

    // Only the buttons named in the map change; 供 应 商 is not named and stays enabled.
    home.applyPermissions({{QStringLiteral("房屋信息"), false}, {QStringLiteral("工作审批"), true}});
    EXPECT_FALSE(home.button(QStringLiteral("房屋信息"))->isEnabled());
    EXPECT_TRUE(home.button(QStringLiteral("工作审批"))->isEnabled());
    EXPECT_TRUE(home.button(QStringLiteral("供 应 商"))->isEnabled());
}

TEST_F(HomePageWindowTest, EveryLoginAttemptRefreshesTheOneHomePage)
{
    TfrmMain main;
    main.setHomePageFactory(homePageFactory(*dm));
    LoginFlow flow(*dm, [&main] { main.refreshHomePage(); });
    // Even a refused login refreshes the home page, so one exists after the first attempt.
    ASSERT_TRUE(flow.attempt(QStringLiteral("system"), QStringLiteral("wrong")).accepted == false);
    HomePage* first = main.homePage();
    ASSERT_NE(first, nullptr);
    // Marking A#102 with expand10 false makes it count as vacant on the next refresh.
    ASSERT_TRUE(dm->db().execute(QStringLiteral("update baseinfo set expand10 = false where code = 'A#102'")));
    ASSERT_TRUE(flow.attempt(QStringLiteral("system"), QString()).accepted);
    // The second login refreshes the same home page rather than opening another, so the work area
    // still has one sub-window.
    EXPECT_EQ(main.homePage(), first);
    EXPECT_EQ(main.workArea()->subWindowList().size(), 1);
    EXPECT_EQ(static_cast<TfrmMain_tp*>(first)->counterText(3), QStringLiteral("空房数：2"));
}

TEST_F(HomePageWindowTest, ScreenshotOfTheFirstPage)
{
    const auto main = OpenHomePage(*dm);
    main->setStatusText(1, QStringLiteral("当前窗体：主页..."));
    QApplication::processEvents();
    auto* units = main->homePage()->findChild<QPushButton*>(QStringLiteral("房屋信息"));
    ASSERT_NE(units, nullptr);
    // Button captions carry their shortcut keys.
    EXPECT_EQ(units->text(), QStringLiteral("房屋信息  (Ctrl+F)")) << "the buttons show their keys";
    EXPECT_EQ(main->homePage()->findChild<QPushButton*>(QStringLiteral("每月水电核算"))->text(), QStringLiteral("每月水电核算  (F2)"));
    EXPECT_TRUE(main->grab().save(screenshotFolder() + QStringLiteral("/TfrmMain_tp.png")));
    auto* home = static_cast<TfrmMain_tp*>(main->homePage());
    home->pages()->setCurrentIndex(TfrmMain_tp::Readings);
    QApplication::processEvents();
    EXPECT_TRUE(main->grab().save(screenshotFolder() + QStringLiteral("/TfrmMain_tp-readings.png")));
}

TEST_F(HomePageWindowTest, ScreenshotOnChineseNewYear2027)
{
    Clock::setFixed(QDateTime(QDate(2027, 2, 6), QTime(9, 0)));
    const auto main = OpenHomePage(*dm);
    auto* home = static_cast<TfrmMain_tp*>(main->homePage());
    // 6 February 2027 is the first day of the lunar year, so the text gives the year's name, its
    // animal and 正月初一.
    EXPECT_EQ(home->lunarText(), QStringLiteral("农历 丁未年（羊） 正月初一"));
    EXPECT_TRUE(main->grab().save(screenshotFolder() + QStringLiteral("/TfrmMain_tp-2027-02-06.png")));
}

TEST_F(HomePageWindowTest, CountersFollowTheDataWhenAModuleWindowCloses)
{
    TfrmMain main;
    main.setHomePageFactory(homePageFactory(*dm));
    main.show();
    main.refreshHomePage();
    auto* home = static_cast<TfrmMain_tp*>(main.homePage());
    ASSERT_EQ(home->counterText(3), QStringLiteral("空房数：1"));
    // The insert runs while the module dialog is open, so the counter can only show it through the
    // refresh that follows the close.
    whenModalOpens([this](QWidget*) {
        EXPECT_TRUE(dm->db().execute(QStringLiteral("insert into baseinfo (id, flag, code, expand10) values "
                                                     "(5000, 4, 'B#202', false)")));
    });
    // Returns after the modal dialog closes, and by then the home page's vacant counter has been
    // recomputed to 2.
    ModuleWindows::ShowModule(new QDialog(&main), QStringLiteral("房屋信息"), &main);
    EXPECT_EQ(home->counterText(3), QStringLiteral("空房数：2"));
}
