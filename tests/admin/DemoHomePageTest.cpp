#include "WindowTest.h"
#include "admin/DemoEstate.h"
#include "framework/Clock.h"
#include "reports/ui/ReportWindows.h"
#include "reports/ui/TfrmMain_tp.h"
#include "shell/ui/TfrmMain.h"

class DemoHomePageTest : public WindowTest {};

TEST_F(DemoHomePageTest, ScreenshotOfTheHomePageOnTheDemoEstate)
{
    Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
    ASSERT_EQ(DemoEstate::build(dm->db(), 500, Clock::today()), QString());
    TfrmMain main;
    main.setHomePageFactory(homePageFactory(*dm));
    main.resize(1366, 768);
    main.show();
    main.refreshHomePage();
    QApplication::processEvents();
    auto* home = static_cast<TfrmMain_tp*>(main.homePage());
    EXPECT_EQ(home->counterText(3), QStringLiteral("空房数：25"));
    EXPECT_TRUE(main.grab().save(screenshotFolder() + QStringLiteral("/TfrmMain_tp-demo.png")));
    Clock::reset();
}
