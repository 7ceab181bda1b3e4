/*
 * Tests the statement windows: the bill query TfrmQry_cb, the daily summary TfrmStat_mx1 with its
 * TfrmStat_mx details, and the year statement TfrmStat_mx2. The clock is pinned to 2025-01-15.
 * SetUp lets a unit with readings for 2024-12 and 2025-01 and a rent bill paid on 2024-12-03. It
 * also adds a bill 1 for 202403 with no unit. Tests set the range widgets, click search and check
 * the Dataset rows, the refusal messages and the modal detail window opened from the summary.
 */
#include "WindowTest.h"
#include "admin/EstateBuilder.h"
#include "data/Dataset.h"
#include "framework/Clock.h"
#include "reports/ui/StatementWindows.h"
#include "widgets/DataGrid.h"

#include <QApplication>
#include <QAction>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

// A#101 let since 2024-01-01, with utility bills of 2024-12 and 2025-01 (the first paid on 2024-12-03)
// and a rent bill paid on 2024-12-03; one reading row without a room number. Today is 2025-01-15.
class StatementWindowsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Clock::setFixed(QDateTime(QDate(2025, 1, 15), QTime(9, 0)));
        EstateBuilder build(dm->db());
        unit = build.letUnit({});
        build.reading(unit, 202412, {}, true, QDate(2024, 12, 3));
        build.reading(unit, 202501, {});
        build.rentBill(unit, 202412, 1000, QDate(2024, 12, 3));
        build.recordIssuedIds();
        // Bill 1 has no fw_id or code, so only empty room filters can match it.
        ASSERT_TRUE(dm->db().execute(QStringLiteral("insert into cb (id, thismonth, istrue, isover) values (1, 202403, true, false)")));
    }
    void TearDown() override
    {
        Clock::reset();
        WindowTest::TearDown();
    }
    int unit = 0;
};

// From 2024-12, with the end left at its default, both readings are found across the year's end. A
// start year after the end is refused, and the previous two rows stay. A range of 2024-03 alone
// then finds only bill 1.
TEST_F(StatementWindowsTest, ReadingsAcrossTheYearsEndAreFoundAndAReversedRangeIsRefused)
{
    TfrmQry_cb window(*dm, ReportQueries::Bills::Readings);
    window.fromYear()->setValue(2024);
    window.fromMonth()->setValue(12);
    window.searchButton()->click();
    EXPECT_EQ(window.rows().rowCount(), 2);
    window.fromYear()->setValue(2025);
    window.toYear()->setValue(2024);
    window.toMonth()->setValue(12);
    window.searchButton()->click();
    EXPECT_EQ(messages.last(), QStringLiteral("开始月份不能大于结束月份!"));
    EXPECT_EQ(window.rows().rowCount(), 2) << "the list stays as it was";

    window.fromYear()->setValue(2024);
    window.fromMonth()->setValue(3);
    window.toMonth()->setValue(3);
    window.searchButton()->click();
    ASSERT_EQ(window.rows().rowCount(), 1) << "month 3 is 202403, and empty filters match a bill without a room number";
    EXPECT_EQ(window.rows().integer(QStringLiteral("id")), 1);
}

// From 2024-12-01 there is one day, 20241203. It holds 1000 of rent plus 120 of the paid reading,
// making 1120. Its key is shown in the grid as a date. The details open as a modal starting on
// that day with two rows, and they can be reached three ways: the button, the grid's context menu
// action, or a double-click on the row.
TEST_F(StatementWindowsTest, TheDailySummaryOpensTheDetailsOfItsDay)
{
    TfrmStat_mx1 window(*dm);
    window.fromBox()->setDate(QDate(2024, 12, 1));
    window.searchButton()->click();
    ASSERT_EQ(window.rows().rowCount(), 1);
    EXPECT_EQ(window.rows().text(QStringLiteral("thismonth")), QStringLiteral("20241203"));
    EXPECT_EQ(window.grid()->model()->index(0, 1).data().toString(), QStringLiteral("2024-12-03")) << "the day's key reads as the day";
    EXPECT_DOUBLE_EQ(window.rows().number(QStringLiteral("ssje")), 1120);
    window.resize(1366, 700);
    window.show();
    EXPECT_TRUE(window.grab().save(screenshotFolder() + QStringLiteral("/TfrmStat_mx1.png")));

    int details = -1;
    QDate shownFrom;
    whenModalOpens([&details, &shownFrom](QWidget* modal) {
        auto* detail = static_cast<TfrmStat_mx*>(modal);
        details = detail->rows().rowCount();
        shownFrom = detail->fromBox()->date();
    });
    window.findChild<QPushButton*>(QStringLiteral("details"))->click();
    EXPECT_EQ(details, 2);
    EXPECT_EQ(shownFrom, QDate(2024, 12, 3));

    details = -1;
    whenModalOpens([&details](QWidget* modal) { details = static_cast<TfrmStat_mx*>(modal)->rows().rowCount(); });
    ASSERT_TRUE(window.menu());
    EXPECT_EQ(window.grid()->view()->contextMenuPolicy(), Qt::CustomContextMenu);
    window.menu()->findChild<QAction*>(QStringLiteral("details"))->trigger();
    EXPECT_EQ(details, 2) << "the grid's menu opens the same details";

    details = -1;
    whenModalOpens([&details](QWidget* modal) { details = static_cast<TfrmStat_mx*>(modal)->rows().rowCount(); });
    QAbstractItemView* view = window.grid()->view();
    const QRect cell = view->visualRect(view->model()->index(0, 1));
    // The single click selects the cell before the double-click opens the details.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(details, 2) << "a double-click on the row opens them too";
}

TEST_F(StatementWindowsTest, ADetailRangeThatRunsBackwardsIsRefusedAndTheGridKept)
{
    // A window built with a range loads it at once. The reversed range that follows is refused,
    // and both rows are kept.
    TfrmStat_mx window(*dm, QDate(2024, 12, 1), QDate(2024, 12, 31));
    ASSERT_EQ(window.rows().rowCount(), 2);
    window.fromBox()->setDate(QDate(2025, 1, 1));
    window.searchButton()->click();
    EXPECT_EQ(messages.last(), QStringLiteral("开始日期不能大于结束日期"));
    EXPECT_EQ(window.rows().rowCount(), 2);
}

// 2024 shows the 3000 taken at check-in in month 1 and 1120 in December, for a total of 3000 +
// 1120 = 4120.
TEST_F(StatementWindowsTest, TheYearStatementShowsTheMonthsAndTheTotal)
{
    TfrmStat_mx2 window(*dm);
    window.yearBox()->setValue(2024);
    window.searchButton()->click();
    ASSERT_EQ(window.rows().rowCount(), 1);
    EXPECT_DOUBLE_EQ(window.rows().number(QStringLiteral("month12")), 1120);
    EXPECT_DOUBLE_EQ(window.rows().number(QStringLiteral("month1")), 3000);
    EXPECT_DOUBLE_EQ(window.rows().number(QStringLiteral("hj")), 4120);
    window.resize(1366, 700);
    window.show();
    EXPECT_TRUE(window.grab().save(screenshotFolder() + QStringLiteral("/TfrmStat_mx2.png")));
}
