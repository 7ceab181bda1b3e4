/*
 * Drives the Tfrm_ylfx window through its tabs (vacancy map, check-in chart, penalties, other
 * income and tenants) against a fixed date of 2024-06-28. SetUp lets A#101, adds two vacant units,
 * and seeds a check-in and a check-out with a penalty for B#202, three later check-ins and two
 * other-income rows. The tests reach each tab's widgets and data through accessors keyed by the
 * window's tab enum, then check the Datasets, cell styles and chart axes. Screenshots are saved
 * for the layout.
 */
#include "WindowTest.h"
#include "admin/EstateBuilder.h"
#include "data/Dataset.h"
#include "data/GridStyles.h"
#include "framework/Clock.h"
#include "reports/ui/Tfrm_ylfx.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QTabBar>
#include <QTabWidget>
#include <QValueAxis>

// Today is 2024-06-28. A#101 let since 2023; B#202 checked out on 2024-06-20 with a penalty of 300;
// C#303 never let; check-ins on 06-03 and 06-10 (two); other income of two types.
class ProfitAnalysisWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Pinning the clock makes the window's default date range fall in June 2024. TearDown
        // resets it so later tests see the real clock again.
        Clock::setFixed(QDateTime(QDate(2024, 6, 28), QTime(9, 0)));
        EstateBuilder build(dm->db());
        EstateBuilder::LetUnit lease;
        lease.start = QDate(2023, 3, 1);
        build.letUnit(lease);
        const int left = build.vacantUnit(QStringLiteral("B#202"));
        build.vacantUnit(QStringLiteral("C#303"));
        build.recordIssuedIds();
        // Each seed is asserted on its own, and the failing SQL is printed with the assertion.
        for (const QString& seed :
             {QStringLiteral("insert into client_into (id, fw_id, fw_code, startdate, istrue) values (1, %1, 'B#202', '2023-05-01', false)").arg(left),
              QStringLiteral("insert into tf (id, fw_id, fw_code, glc, lxr, tfdate, wyj, tfje) values (2, %1, 'B#202', '一号厂区', '乙公司', "
                             "'2024-06-20', 300, 0)")
                  .arg(left),
              QStringLiteral("insert into client_into (id, fw_code, startdate, istrue) values (3, 'X', '2024-06-03', false), (4, 'Y', "
                             "'2024-06-10', false), (5, 'Z', '2024-06-10', false)"),
              QStringLiteral("insert into baseinfo (id, flag, name, expand2, expand9, expand12) values (101, 8, '停车', '停车费', "
                             "'2024-06-05', 200), (102, 8, '广告', '广告费', '2024-06-06', 600)")})
            ASSERT_TRUE(dm->db().execute(seed)) << seed.toStdString();
    }
    void TearDown() override
    {
        Clock::reset();
        WindowTest::TearDown();
    }
};

// B#202 checked out on 06-20, so days 20 to 30 of June are vacant: 11 days. C#303 was never let,
// so all 30 days are vacant. Day columns start at column 3 for day 1, so day 20 is column 3 + 19 =
// 22. Its neighbour, day 19, carries no style.
TEST_F(ProfitAnalysisWindowTest, TheVacancyMapMarksTheDaysInRed)
{
    Tfrm_ylfx window(*dm);
    window.resize(1366, 700);
    window.show();
    window.searchButton(Tfrm_ylfx::Vacancy)->click();
    Dataset& map = window.rows(Tfrm_ylfx::Vacancy);
    ASSERT_EQ(map.rowCount(), 3);
    ASSERT_TRUE(map.locate(QStringLiteral("fw_code"), QStringLiteral("B#202")));
    EXPECT_EQ(map.integer(QStringLiteral("hjts")), 11);
    const int day20 = 3 + 19;
    EXPECT_EQ(window.model(Tfrm_ylfx::Vacancy)->styleOf(map.currentRow(), day20), GridStyles::Vacant);
    EXPECT_EQ(window.model(Tfrm_ylfx::Vacancy)->styleOf(map.currentRow(), day20 - 1), GridStyles::None);
    ASSERT_TRUE(map.locate(QStringLiteral("fw_code"), QStringLiteral("C#303")));
    EXPECT_EQ(map.integer(QStringLiteral("hjts")), 30);
    map.setCurrentRow(0);
    EXPECT_TRUE(window.grab().save(screenshotFolder() + QStringLiteral("/Tfrm_ylfx-vacancy.png")));
}

// bm_id is set to 0, 1 and 2 for C#303, A#101 and B#202, and the map lists the units in that order
// rather than by code.
TEST_F(ProfitAnalysisWindowTest, TheVacancyMapListsTheUnitsInTheirDisplayOrder)
{
    ASSERT_TRUE(dm->db().execute(QStringLiteral("update baseinfo set bm_id = case code when 'C#303' then 0 when 'A#101' then 1 else 2 end "
                                                "where flag = 4")));
    Tfrm_ylfx window(*dm);
    window.show();
    window.searchButton(Tfrm_ylfx::Vacancy)->click();
    Dataset& map = window.rows(Tfrm_ylfx::Vacancy);
    QStringList codes;
    for (int row = 0; row < map.rowCount(); ++row)
        codes << map.value(row, QStringLiteral("fw_code")).toString();
    EXPECT_EQ(codes, (QStringList{QStringLiteral("C#303"), QStringLiteral("A#101"), QStringLiteral("B#202")}));
}

// Switching to the check-ins tab loads its points without a click. The two check-ins on 06-10 make
// one point with a count of 2. Moving the penalties start date past the end date brings the
// refusal message, and the single penalty row is kept. The tenants tab lists the one let tenant,
// and the formerTenants button leaves none.
TEST_F(ProfitAnalysisWindowTest, TheDatedChartsCountTheirDaysAndARangeBackwardsIsRefused)
{
    Tfrm_ylfx window(*dm);
    window.resize(1366, 700);
    window.show();
    window.tabs()->setCurrentIndex(Tfrm_ylfx::CheckIns);
    Dataset& points = window.points(Tfrm_ylfx::CheckIns);
    ASSERT_EQ(points.rowCount(), 2);
    EXPECT_EQ(points.value(1, QStringLiteral("rq")).toString(), QStringLiteral("20240610"));
    EXPECT_EQ(points.value(1, QStringLiteral("hj")).toInt(), 2);
    EXPECT_TRUE(window.grab().save(screenshotFolder() + QStringLiteral("/Tfrm_ylfx-checkins.png")));

    window.tabs()->setCurrentIndex(Tfrm_ylfx::Penalties);
    EXPECT_EQ(window.rows(Tfrm_ylfx::Penalties).rowCount(), 1);
    window.fromBox(Tfrm_ylfx::Penalties)->setDate(QDate(2024, 7, 1));
    window.searchButton(Tfrm_ylfx::Penalties)->click();
    EXPECT_EQ(messages.last(), QStringLiteral("开始日期不能大于结束日期"));
    EXPECT_EQ(window.rows(Tfrm_ylfx::Penalties).rowCount(), 1);

    window.tabs()->setCurrentIndex(Tfrm_ylfx::OtherIncome);
    EXPECT_EQ(window.points(Tfrm_ylfx::OtherIncome).rowCount(), 2);
    EXPECT_TRUE(window.grab().save(screenshotFolder() + QStringLiteral("/Tfrm_ylfx-income.png")));

    window.tabs()->setCurrentIndex(Tfrm_ylfx::Tenants);
    EXPECT_EQ(window.rows(Tfrm_ylfx::Tenants).rowCount(), 1);
    window.findChild<QPushButton*>(QStringLiteral("formerTenants"))->click();
    EXPECT_EQ(window.rows(Tfrm_ylfx::Tenants).rowCount(), 0) << "the only tenant is let";
}


// A count of 2 sits on the axis's "2", the axis title is whole and every chart's tab is in sight.
TEST_F(ProfitAnalysisWindowTest, TheLineChartReadsTrueAndEveryTabIsInSight)
{
    Tfrm_ylfx window(*dm);
    window.resize(1366, 700);
    window.show();
    window.tabs()->setCurrentIndex(Tfrm_ylfx::CheckIns);
    // Pending events are processed so the newly shown tab's chart view is visible before the views
    // are searched.
    QCoreApplication::processEvents();
    QChartView* view = nullptr;
    // Every tab owns a chart view, so the check-in chart is the one view that is visible.
    for (QChartView* shown : window.findChildren<QChartView*>()) {
        if (shown->isVisible())
            view = shown;
    }
    ASSERT_NE(view, nullptr);
    const QList<QAbstractAxis*> vertical = view->chart()->axes(Qt::Vertical);
    ASSERT_EQ(vertical.size(), 1);
    const auto* counts = qobject_cast<QValueAxis*>(vertical.first());
    // Dynamic ticks anchored at 0 with an interval of 1 put the marks on whole counts. A range of
    // 0 to 3 keeps the top count of 2 inside the plot.
    EXPECT_EQ(counts->tickType(), QValueAxis::TicksDynamic);
    EXPECT_DOUBLE_EQ(counts->tickAnchor(), 0);
    EXPECT_DOUBLE_EQ(counts->tickInterval(), 1) << "ticks on whole counts";
    EXPECT_DOUBLE_EQ(counts->min(), 0);
    EXPECT_DOUBLE_EQ(counts->max(), 3);
    QStringList turned;
    // The vertical axis title is the only rotated text in the scene, so exactly one entry is
    // expected, with its text whole.
    for (QGraphicsItem* item : view->scene()->items()) {
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->rotation() != 0)
            turned << text->toPlainText();
    }
    EXPECT_EQ(turned, QStringList{QStringLiteral("入住户数")});

    const QTabBar* tabs = window.tabs()->tabBar();
    // Each tab's rect must fit inside the tab bar, so no caption is clipped. Screenshots are then
    // numbered from 1.
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i))) << tabs->tabText(i).toStdString() << " is cut off";
    for (int i = 0; i < tabs->count(); ++i) {
        window.tabs()->setCurrentIndex(i);
        EXPECT_TRUE(window.grab().save(screenshotFolder() + QStringLiteral("/Tfrm_ylfx-tab%1.png").arg(i + 1)));
    }
}
