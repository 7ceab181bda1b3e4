/*
 * Builds a 500-unit demo estate at 9:00 on 2026-12-12, opens the home page, checks its vacant
 * counter and saves a screenshot of it.
 */
#include "HomePageWindow.h"
#include "WindowTest.h"
#include "admin/DemoEstate.h"
#include "framework/Clock.h"
#include "reports/ui/TfrmMain_tp.h"

class DemoHomePageTest : public WindowTest {};

TEST_F(DemoHomePageTest, ScreenshotOfTheHomePageOnTheDemoEstate)
{
    Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
    ASSERT_EQ(DemoEstate::build(dm->db(), 500, Clock::today()), QString());
    const auto main = OpenHomePage(*dm);
    auto* home = static_cast<TfrmMain_tp*>(main->homePage());
    // Counter 3 must show the 25 vacant units of the 500-unit demo.
    EXPECT_EQ(home->counterText(3), QStringLiteral("空房数：25"));
    EXPECT_TRUE(main->grab().save(screenshotFolder() + QStringLiteral("/TfrmMain_tp-demo.png")));
    Clock::reset();
}
