/*
 * Builds the home page as one tab widget whose tab order must match the Page enum, since counters
 * and showPage select tabs by those numbers. The constructor creates every grid through addGrid,
 * which registers its dataset and view by name, and then gridPage places the named grids on tabs;
 * each name must be added before a page uses it. Selecting a tab calls showPage, which reopens
 * that tab's datasets with the HomePageAlerts or GroupBoard query, so each page's rows reflect the
 * moment it is shown. The flow tab gets its counters from refreshCounters, which dataChanged also
 * calls.
 */
#include "reports/ui/TfrmMain_tp.h"

#include "data/DataAccess.h"
#include "data/Dataset.h"
#include "data/GridStyles.h"
#include "data/columns/UnitColumns.h"
#include "framework/Clock.h"
#include "framework/LunarCalendar.h"
#include "framework/Messages.h"
#include "premises/UnitRegister.h"
#include "runtime/GroupBoard.h"
#include "runtime/TDM.h"
#include "widgets/DataGrid.h"
#include "widgets/GridExport.h"
#include "widgets/ModuleWindows.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {
using F = GridColumn::Format;
using Foot = GridColumn::Footer;

// Plain column with no footer; the style argument lets callers flag a column, as the "cy" and "ts"
// columns do with Attention.
GridColumn col(const QString& field, const QString& caption, F format = F::Text, int style = GridStyles::None)
{
    return {field, caption, format, Foot::None, QString(), style};
}
// Text column whose footer counts rows after the given caption, e.g. "空房数：" followed by the number
// of vacant rows.
GridColumn counted(const QString& field, const QString& caption, const QString& footer)
{
    return {field, caption, F::Text, Foot::Count, footer};
}
// Money column with a summed footer, used for the deposit, check-in rent and takings on the
// check-in grid.
GridColumn summed(const QString& field, const QString& caption) { return {field, caption, F::Money, Foot::Sum}; }

// Business-flow buttons: caption and the action they run ("" for windows opened by name).
const QList<QPair<QString, QString>> FlowButtons{
    {QStringLiteral("房屋信息"), QStringLiteral("act_client_fw")},
    {QStringLiteral("每月水电核算"), QStringLiteral("act_sf_cb")},
    {QStringLiteral("每月租金核算"), QString()},
    {QStringLiteral("租户交钱"), QStringLiteral("act_sf")},
    {QStringLiteral("中途补交费用"), QString()},
    {QStringLiteral("订房登记"), QStringLiteral("act_df")},
    {QStringLiteral("其他收入"), QStringLiteral("act_other_sbpc")},
    {QStringLiteral("其他支出"), QStringLiteral("act_other_wh")},
    {QStringLiteral("客户资料"), QStringLiteral("act_client_lr")},
    {QStringLiteral("客户事件"), QStringLiteral("act_other_khsj")},
    {QStringLiteral("批量抄表"), QStringLiteral("act_plcb")},
    {QStringLiteral("盈利分析图解"), QStringLiteral("act_ylfx")},
    {QStringLiteral("房屋信息强行变更"), QString()},
    {QStringLiteral("房屋信息顺序调整"), QString()},
    {QStringLiteral("短信祝福"), QString()},
    {QStringLiteral("数据清零"), QString()},
    {QStringLiteral("供 应 商"), QStringLiteral("act_help_about")},
    {QStringLiteral("软件安装目录定位"), QString()},
};

// Every office entry names an action, so buildOfficePage connects each one to the action runner
// without the fallbacks the flow buttons need.
const QList<QPair<QString, QString>> OfficeButtons{
    {QStringLiteral("安全隐患检查"), QStringLiteral("act_aq")},
    {QStringLiteral("装修押金收入"), QStringLiteral("act_zxyj")},
    {QStringLiteral("委托人信息登记表"), QStringLiteral("act_wtr")},
    {QStringLiteral("客户异动登记"), QStringLiteral("act_khyd")},
    {QStringLiteral("公告管理"), QStringLiteral("act_sq_gg")},
    {QStringLiteral("工作请示"), QStringLiteral("act_base_gzqk")},
    {QStringLiteral("工作周报录入"), QStringLiteral("act_gzzb")},
    {QStringLiteral("工作周报查看"), QStringLiteral("act_gzzb1")},
    {QStringLiteral("领导任务下达"), QStringLiteral("act_ldrwxd")},
    {QStringLiteral("工作联系单"), QStringLiteral("act_gzlxd")},
    {QStringLiteral("服务公司登记"), QStringLiteral("act_wy_fwgs")},
    {QStringLiteral("员工查看任务"), QStringLiteral("act_ygckrw")},
    {QStringLiteral("工作审批"), QStringLiteral("act_base_gzqksp")},
};

// Counter captions and the page a click on each selects.
const QList<QPair<QString, int>> Counters{
    {QStringLiteral("欠费房数："), TfrmMain_tp::Alerts},
    {QStringLiteral("合同到期报警："), TfrmMain_tp::Alerts},
    {QStringLiteral("五天内抄表提醒："), TfrmMain_tp::Readings},
    {QStringLiteral("空房数："), TfrmMain_tp::Vacant},
    {QStringLiteral("一月内租金递增："), TfrmMain_tp::RentIncreases},
};

// Shared look for the flow and office buttons; the caption doubles as object name, which is also
// the key the callers use in m_buttons.
QPushButton* bigButton(const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(caption);
    button->setMinimumSize(132, 44);
    // Keeps any of these buttons from becoming the default button that Enter would press.
    button->setAutoDefault(false);
    return button;
}
} // namespace

// m_alerts is built from the same database and settings the data module holds, so its counts and
// reminders read the data the grids show.
TfrmMain_tp::TfrmMain_tp(TDM& dataModule, ActionRunner runAction, QWidget* parent)
    : HomePage(parent), m_dm(dataModule), m_runAction(std::move(runAction)), m_alerts(dataModule.db(), dataModule.settings())
{
    setObjectName(QStringLiteral("TfrmMain_tp"));
    setWindowTitle(QStringLiteral("主页"));
    m_pages = new QTabWidget(this);
    m_pages->addTab(buildFlowPage(), QStringLiteral("业务流程"));
    m_pages->addTab(buildOfficePage(), QStringLiteral("办公管理"));

    // The management-fee and other-fee columns take their captions from these settings, so the
    // headings follow whatever names the site configured.
    const QString field0 = m_dm.setting(QStringLiteral("field0"));
    const QString field01 = m_dm.setting(QStringLiteral("field01"));
    QList<GridColumn> vacant{col(UnitColumn::Office, QStringLiteral("管理处")),
                             col(UnitColumn::BuildingNumber, QStringLiteral("楼栋号")),
                             counted(QStringLiteral("code"), QStringLiteral("房号"), QStringLiteral("空房数：")),
                             col(QStringLiteral("typename"), QStringLiteral("房屋类型")),
                             col(UnitColumn::Area, QStringLiteral("面积")),
                             col(UnitColumn::RentPerArea, QStringLiteral("朝向")),
                             col(UnitColumn::DepositTotal, QStringLiteral("押金")),
                             col(UnitColumn::Rent, QStringLiteral("房屋租金"), F::Money),
                             col(UnitColumn::ManagementFee, field0, F::Money),
                             col(UnitColumn::OtherFee, field01, F::Money)};
    // Each extra fee column uses the same name as field and as setting key; for i = 3 the column
    // reads field "field3" and is captioned with the value of setting "field3".
    for (int i = 1; i <= 6; ++i)
        vacant << col(QStringLiteral("field%1").arg(i), m_dm.setting(QStringLiteral("field%1").arg(i)), F::Money);
    vacant << col(UnitColumn::Details, QStringLiteral("设备及其他详细说明"));
    addGrid(QStringLiteral("vacant"), vacant, false);
    // An empty title puts the grid on the page with no caption label above it.
    m_pages->addTab(gridPage({{QStringLiteral("vacant"), QString()}}), QStringLiteral("空房查看"));

    DataGrid* contracts = addGrid(
        QStringLiteral("contracts"),
        {col(QStringLiteral("glc"), QStringLiteral("管理处")),
         counted(QStringLiteral("fwcode_text"), QStringLiteral("房号"), QStringLiteral("房间数：")),
         col(QStringLiteral("khname"), QStringLiteral("客户名称")), col(QStringLiteral("khdh"), QStringLiteral("联系电话")),
         col(QStringLiteral("zpq"), QStringLiteral("租赁期(月)"), F::Integer),
         col(QStringLiteral("sbyj"), QStringLiteral("押金"), F::Money),
         col(QStringLiteral("jznum"), QStringLiteral("居住人数"), F::Integer),
         col(QStringLiteral("fwzj"), QStringLiteral("房屋租金"), F::Money),
         col(QStringLiteral("jfdate"), QStringLiteral("结算时间"), F::Integer),
         col(QStringLiteral("enddate"), QStringLiteral("结束居住日期"), F::Date),
         col(QStringLiteral("cy"), QStringLiteral("到期月差"), F::Integer, GridStyles::Attention),
         col(QStringLiteral("startdate"), QStringLiteral("开始居住日期"), F::Date)},
        true);
    // Rows whose month difference is zero or below are highlighted: a "cy" of 0 or -2 is lit, 1 is
    // not; a value that does not read as a number converts to 0 and is lit too.
    contracts->model()->setRowStyle([](const Dataset& d, int row) {
        return d.value(row, QStringLiteral("cy")).toInt() <= 0 ? GridStyles::HighlightStyle2 : GridStyles::None;
    });
    addGrid(QStringLiteral("arrears"),
            {col(QStringLiteral("glc"), QStringLiteral("管理处")),
             counted(QStringLiteral("fw_code"), QStringLiteral("房号"), QStringLiteral("欠费数：")),
             col(QStringLiteral("zjyxq"), QStringLiteral("租金有效期"), F::Date),
             col(QStringLiteral("zkhname"), QStringLiteral("联系人")), col(QStringLiteral("lxdh"), QStringLiteral("联系电话")),
             col(QStringLiteral("jzlx"), QStringLiteral("收费类型"), F::Text, GridStyles::Attention),
             col(QStringLiteral("ts"), QStringLiteral("欠费天数"), F::Integer)},
            true);
    m_pages->addTab(gridPage({{QStringLiteral("contracts"), QStringLiteral("合同到期报警(点鼠标右键导出)")},
                              {QStringLiteral("arrears"), QStringLiteral("欠租报警(点鼠标右键导出)")}}),
                    QStringLiteral("报警提醒"));

    addGrid(QStringLiteral("checkins"),
            {col(QStringLiteral("glc"), QStringLiteral("管理处")),
             counted(QStringLiteral("fw_code"), QStringLiteral("房号"), QStringLiteral("入住数：")),
             col(QStringLiteral("zkhname"), QStringLiteral("客户名称")),
             col(QStringLiteral("fwzj"), QStringLiteral("房屋租金"), F::Money),
             col(QStringLiteral("jzlx"), QStringLiteral("收费类型")), summed(QStringLiteral("sbyj"), QStringLiteral("押金")),
             summed(QStringLiteral("yjfy"), QStringLiteral("入住租金")),
             col(QStringLiteral("jfdate"), QStringLiteral("结算时间"), F::Integer),
             col(QStringLiteral("zjyxq"), QStringLiteral("租金有效期"), F::Date),
             col(QStringLiteral("startdate"), QStringLiteral("开始日期"), F::Date),
             col(QStringLiteral("enddate"), QStringLiteral("结束日期"), F::Date),
             summed(QStringLiteral("hj"), QStringLiteral("财务实收")),
             col(QStringLiteral("kdrq"), QStringLiteral("收费日期"), F::Date)},
            false);
    m_pages->addTab(gridPage({{QStringLiteral("checkins"), QString()}}), QStringLiteral("当月入住"));

    QList<GridColumn> due{col(QStringLiteral("glc"), QStringLiteral("管理处")),
                          counted(QStringLiteral("fw_code"), QStringLiteral("房号"), QStringLiteral("抄表数：")),
                          col(QStringLiteral("zkhname"), QStringLiteral("客户名称")),
                          col(QStringLiteral("khdh"), QStringLiteral("联系电话")),
                          col(QStringLiteral("fwzj"), QStringLiteral("房屋租金"), F::Money),
                          col(QStringLiteral("jfdate"), QStringLiteral("结算时间"), F::Integer),
                          col(QStringLiteral("zjyxq"), QStringLiteral("租金有效期"), F::Date),
                          col(QStringLiteral("startdate"), QStringLiteral("开始日期"), F::Date),
                          col(QStringLiteral("jzlx"), QStringLiteral("收费类型")),
                          col(QStringLiteral("kdrq"), QStringLiteral("入住收费日期"), F::Date),
                          col(QStringLiteral("enddate"), QStringLiteral("结束日期"), F::Date),
                          col(QStringLiteral("ts"), QStringLiteral("天数差"), F::Integer, GridStyles::Attention)};
    // Each meter pairs a setting key with its last-reading and usage fields; the key and fields
    // can differ, as "db" reads "df" and "ydl".
    const QList<QPair<QString, QPair<QString, QString>>> meters{
        {QStringLiteral("rs"), {QStringLiteral("rs"), QStringLiteral("rsyl")}},
        {QStringLiteral("ls"), {QStringLiteral("ls"), QStringLiteral("lsyl")}},
        {QStringLiteral("db"), {QStringLiteral("df"), QStringLiteral("ydl")}},
        {QStringLiteral("mq"), {QStringLiteral("mq"), QStringLiteral("mqyl")}}};
    // Adds two columns per meter, eight in all, after the twelve fixed ones; the setting value is
    // the meter's name in both captions.
    for (const auto& meter : meters) {
        const QString name = m_dm.setting(meter.first);
        due << col(meter.second.first, QStringLiteral("上月") + name + QStringLiteral("刻度"), F::Number)
            << col(meter.second.second, name + QStringLiteral("用量"), F::Number);
    }
    DataGrid* dueGrid = addGrid(QStringLiteral("due"), due, true);
    // Highlights rows with a day difference of 5 or less, so "ts" 5 is lit and 6 is not.
    dueGrid->model()->setRowStyle([](const Dataset& d, int row) {
        return d.value(row, QStringLiteral("ts")).toInt() <= 5 ? GridStyles::HighlightStyle2 : GridStyles::None;
    });
    addGrid(QStringLiteral("notdue"),
            {col(QStringLiteral("glc"), QStringLiteral("管理处")),
             counted(QStringLiteral("fw_code"), QStringLiteral("房号"), QStringLiteral("房间数：")),
             col(QStringLiteral("zkhname"), QStringLiteral("客户名称")),
             col(QStringLiteral("fwzj"), QStringLiteral("房屋租金"), F::Money),
             col(QStringLiteral("jfdate"), QStringLiteral("结算时间"), F::Integer),
             col(QStringLiteral("startdate"), QStringLiteral("开始日期"), F::Date),
             col(QStringLiteral("jzlx"), QStringLiteral("收费类型")),
             col(QStringLiteral("kdrq"), QStringLiteral("入住收费日期"), F::Date),
             col(QStringLiteral("enddate"), QStringLiteral("结束日期"), F::Date),
             col(QStringLiteral("zjyxq"), QStringLiteral("租金有效期"), F::Date)},
            false);
    addGrid(QStringLiteral("read"),
            {col(QStringLiteral("glc"), QStringLiteral("管理处")),
             counted(QStringLiteral("fw_code"), QStringLiteral("房号"), QStringLiteral("房间数：")),
             col(QStringLiteral("lxr"), QStringLiteral("客户名称"))},
            false);
    m_pages->addTab(gridPage({{QStringLiteral("due"),
                               QStringLiteral("今天要抄表的房号信息(点鼠标右键导出)-------只处理当月的报警，不处理跨月报警")},
                              {QStringLiteral("notdue"), QStringLiteral("本月不需抄表的房号信息")},
                              {QStringLiteral("read"), QStringLiteral("本月已抄表房号信息")}}),
                    QStringLiteral("抄表提醒"));

    // Placeholder tab that only keeps the tab numbers aligned with the Page enum; it is hidden,
    // and without it every later tab would sit one index below its enum value.
    m_pages->addTab(new QWidget(m_pages), QStringLiteral("租金变化"));
    m_pages->setTabVisible(RentChanges, false);

    addGrid(QStringLiteral("increases"),
            {col(QStringLiteral("glc"), QStringLiteral("管理处")),
             counted(QStringLiteral("fw_code"), QStringLiteral("房号"), QStringLiteral("房间数：")),
             col(QStringLiteral("zkhname"), QStringLiteral("主要客户")),
             col(QStringLiteral("fwzj"), QStringLiteral("每月租金"), F::Money),
             col(QStringLiteral("zjdzrq"), QStringLiteral("租金递增日期"), F::Date),
             col(QStringLiteral("startdate"), QStringLiteral("开始日期"), F::Date),
             col(QStringLiteral("jfdate"), QStringLiteral("结算时间"), F::Integer),
             col(QStringLiteral("zjyxq"), QStringLiteral("租金有效期"), F::Date),
             col(QStringLiteral("enddate"), QStringLiteral("结束日期"), F::Date),
             col(QStringLiteral("jzlx"), QStringLiteral("收费类型")),
             col(QStringLiteral("kdrq"), QStringLiteral("收费日期"), F::Date)},
            false);
    m_pages->addTab(
        gridPage({{QStringLiteral("increases"), QString()}},
                 {QStringLiteral("租金递增的操作方法：1、到房屋信息里修改每月租金。2、到错误纠正的入住纠正里更改租金递增日期。"),
                  QStringLiteral("租金递增报警会提前一个多月提醒，为避免虽要租金递增但根据现实情况未必递增，系统软件如果强行自"
                                 "动递增，可能导致数据乱了的问题，顾系统不自动改变租金，")}),
        QStringLiteral("租金递增"));
    // The two recommendation grids read the group's database rather than the estate's, through the
    // last argument of addGrid.
    addGrid(QStringLiteral("groupAnnouncements"),
            {col(QStringLiteral("published"), QStringLiteral("发布时间"), F::DateTime), col(QStringLiteral("estate_name"), QStringLiteral("园区")),
             col(QStringLiteral("title"), QStringLiteral("公告标题")), col(QStringLiteral("valid_until"), QStringLiteral("有效截止日期"), F::Date),
             col(QStringLiteral("body"), QStringLiteral("公告内容"))},
            false, &m_dm.group().db());
    addGrid(QStringLiteral("groupListings"),
            {counted(QStringLiteral("estate_name"), QStringLiteral("园区"), QStringLiteral("空房数：")),
             col(QStringLiteral("building"), QStringLiteral("楼号")), col(QStringLiteral("unit_code"), QStringLiteral("房号")),
             col(QStringLiteral("unit_type"), QStringLiteral("类型")), col(QStringLiteral("area"), QStringLiteral("面积"), F::Number),
             col(QStringLiteral("rent"), QStringLiteral("租金"), F::Money), col(QStringLiteral("phone"), QStringLiteral("联系电话")),
             col(QStringLiteral("refreshed"), QStringLiteral("更新时间"), F::DateTime)},
            false, &m_dm.group().db());
    m_pages->addTab(gridPage({{QStringLiteral("groupAnnouncements"), QStringLiteral("联盟公告")},
                              {QStringLiteral("groupListings"), QStringLiteral("联盟各园区的空房")}}),
                    QStringLiteral("企业推荐"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    connect(m_pages, &QTabWidget::currentChanged, this, &TfrmMain_tp::showPage);
    // The first tab added is already current, so this call does not emit a change; the explicit
    // refreshCounters is what fills the counters on construction.
    m_pages->setCurrentIndex(Flow);
    refreshCounters();
}

TfrmMain_tp::~TfrmMain_tp() = default;

// Lays out the flow buttons, the clickable alert counters and a clock with the lunar date; the
// counters and clock labels are kept in members so refreshCounters and the timer can update them
// later.
QWidget* TfrmMain_tp::buildFlowPage()
{
    auto* page = new QWidget(m_pages);
    auto* flow = new QGroupBox(QStringLiteral("业务流程"), page);
    auto* buttons = new QGridLayout(flow);
    for (int i = 0; i < FlowButtons.size(); ++i) {
        const auto& [caption, action] = FlowButtons[i];
        QPushButton* button = bigButton(caption, flow);
        m_buttons.insert(caption, button);
        // Three buttons per row: the seventh button (i = 6) lands in row 2, column 0, and the
        // eighteen buttons fill six rows.
        buttons->addWidget(button, i / 3, i % 3);
        // The action and caption are copied into the lambdas because structured bindings cannot be
        // captured directly before C++20. Buttons with an action run it; those without open the
        // data folder or a window named by their caption.
        if (!action.isEmpty())
            connect(button, &QPushButton::clicked, this, [this, action = action] { m_runAction(action); });
        else if (caption == QStringLiteral("软件安装目录定位"))
            connect(button, &QPushButton::clicked, this, &TfrmMain_tp::openDataFolder);
        else
            connect(button, &QPushButton::clicked, this, [this, caption = caption] { ModuleWindows::openNamed(caption, this); });
    }

    auto* alerts = new QGroupBox(QStringLiteral("报警提醒"), page);
    auto* counters = new QVBoxLayout(alerts);
    for (int i = 0; i < Counters.size(); ++i) {
        auto* counter = new QPushButton(alerts);
        counter->setObjectName(QStringLiteral("counter%1").arg(i));
        counter->setFlat(true);
        counter->setCursor(Qt::PointingHandCursor);
        // Looks like the link it is: underlined, lit under the mouse, and says what a click shows.
        counter->setStyleSheet(QStringLiteral("QPushButton { text-align: left; color: #a00000; font-size: 15px; padding: 4px; "
                                              "text-decoration: underline; } QPushButton:hover { background: #fbe4e4; }"));
        counter->setToolTip(QStringLiteral("点击查看明细"));
        // The click target is a Page number, so a counter switches tabs and the tab change in turn
        // reloads that page through showPage.
        const int target = Counters[i].second;
        connect(counter, &QPushButton::clicked, this, [this, target] { m_pages->setCurrentIndex(target); });
        counters->addWidget(counter);
        m_counters << counter;
    }
    counters->addStretch();

    auto* today = new QGroupBox(QStringLiteral("今天"), page);
    auto* todayLayout = new QVBoxLayout(today);
    m_clock = new QLabel(today);
    m_clock->setObjectName(QStringLiteral("clock"));
    m_clock->setStyleSheet(QStringLiteral("font-size: 16px; color: #003366;"));
    m_lunar = new QLabel(today);
    m_lunar->setObjectName(QStringLiteral("lunar"));
    m_lunar->setStyleSheet(QStringLiteral("font-size: 16px; color: #a00000;"));
    auto* calendar = new QCalendarWidget(today);
    calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    calendar->setSelectedDate(Clock::today());
    calendar->setGridVisible(true);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The lunar label is filled once, for the day the page is built, and stays empty when no valid
    // lunar date comes back.
    const LunarDate lunar = lunarDateOf(Clock::today());
    if (lunar.isValid())
        m_lunar->setText(QStringLiteral("农历 ") + lunar.yearName() + QLatin1Char(' ') + lunar.monthDayName());
    todayLayout->addWidget(m_clock);
    todayLayout->addWidget(m_lunar);
    todayLayout->addWidget(calendar);
    auto tick = [this] {
        m_clock->setText(QLocale(QLocale::Chinese, QLocale::China)
                             .toString(Clock::now(), QStringLiteral("yyyy年M月d日 dddd HH:mm:ss")));
    };
    // Runs once at once so the clock is not blank during the first second before the timer's first
    // timeout.
    tick();
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, tick);
    timer->start(1000);

    auto* layout = new QGridLayout(page);
    layout->addWidget(flow, 0, 0, 2, 1);
    layout->addWidget(alerts, 0, 1);
    layout->addWidget(today, 1, 1);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
    return page;
}

QWidget* TfrmMain_tp::buildOfficePage()
{
    auto* page = new QWidget(m_pages);
    auto* office = new QGroupBox(QStringLiteral("办公管理"), page);
    auto* buttons = new QGridLayout(office);
    for (int i = 0; i < OfficeButtons.size(); ++i) {
        const auto& [caption, action] = OfficeButtons[i];
        QPushButton* button = bigButton(caption, office);
        m_buttons.insert(caption, button);
        // Four buttons per row; the thirteen office buttons fill three full rows and put the last
        // one alone in a fourth.
        buttons->addWidget(button, i / 4, i % 4);
        connect(button, &QPushButton::clicked, this, [this, action = action] { m_runAction(action); });
    }
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(office);
    layout->addStretch();
    return page;
}

// Creates the dataset, model and grid for one name and records them so gridPage can place the grid
// and showPage can reopen its dataset. A repeated name replaces the earlier entries in both
// hashes.
DataGrid* TfrmMain_tp::addGrid(const QString& name, const QList<GridColumn>& columns, bool exportable, Database* on)
{
    auto dataset = std::make_shared<Dataset>(on ? *on : m_dm.db(), name);
    auto* model = new DatasetModel(*dataset, columns, this);
    auto* grid = new DataGrid(model, this);
    grid->setObjectName(name);
    // The hash holds the shared owner of the dataset, so it lives as long as the page and showPage
    // can later reopen it by name.
    m_datasets.insert(name, dataset);
    m_grids.insert(name, grid);
    // Only exportable grids get the right-click export menu; the others return here without one.
    if (!exportable)
        return grid;
    // Only "due", "arrears" and "contracts" have menu captions; another exportable name would get
    // an empty action text from value().
    const QHash<QString, QString> menuCaptions{{QStringLiteral("due"), QStringLiteral("导出抄表提醒数据")},
                                               {QStringLiteral("arrears"), QStringLiteral("欠费报警导出")},
                                               {QStringLiteral("contracts"), QStringLiteral("合同到期报警导出")}};
    auto* menu = new QMenu(grid);
    connect(menu->addAction(menuCaptions.value(name)), &QAction::triggered, this, [this, model] { ExportGrid(*model, this); });
    // The request's point comes in viewport coordinates, so it is mapped from the viewport to the
    // screen before the menu pops up.
    grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid->view(), &QWidget::customContextMenuRequested, this,
            [menu, grid](const QPoint& at) { menu->popup(grid->view()->viewport()->mapToGlobal(at)); });
    return grid;
}

// Moves the named grids onto a new page, each under its optional bold title and taking the spare
// height, and puts any notes below them in red with word wrap.
QWidget* TfrmMain_tp::gridPage(const QList<QPair<QString, QString>>& gridsWithTitles, const QStringList& notes)
{
    auto* page = new QWidget(m_pages);
    auto* layout = new QVBoxLayout(page);
    for (const auto& [name, title] : gridsWithTitles) {
        if (!title.isEmpty()) {
            auto* caption = new QLabel(title, page);
            caption->setStyleSheet(QStringLiteral("font-weight: bold; color: #003366;"));
            layout->addWidget(caption);
        }
        DataGrid* grid = m_grids.value(name);
        // Reparents the grid from the home page onto this tab page, so each grid belongs to
        // exactly one tab.
        grid->setParent(page);
        layout->addWidget(grid, 1);
    }
    for (const QString& note : notes) {
        auto* label = new QLabel(note, page);
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("color: #a00000;"));
        layout->addWidget(label);
    }
    return page;
}

// Fills the five counters by computing the alert totals; the counts are joined to the captions by
// position.
void TfrmMain_tp::refreshCounters()
{
    // Reopens the notices dataset before the counts are computed, so each refresh also reloads it.
    m_dm.dataset(QStringLiteral("cdsSq_gg")).open(HomePageAlerts::notices());
    const AlertCounters counters = m_alerts.computeCounters();
    // The order here must match Counters: arrears, contracts ending, readings due, vacant units
    // and rent increases; shifting one would show a number under another caption.
    const int values[] = {counters.arrears, counters.contractsEnding, counters.readingsDue, counters.vacantUnits,
                          counters.rentIncreases};
    for (int i = 0; i < m_counters.size(); ++i)
        m_counters[i]->setText(Counters[i].first + QString::number(values[i]));
}

// Refreshes the counters, then reloads the open tab unless it is the flow tab, whose showPage
// would only refresh the counters a second time.
void TfrmMain_tp::dataChanged()
{
    refreshCounters();
    if (m_pages->currentIndex() != Flow)
        showPage(m_pages->currentIndex());
}

// Out-of-range counter numbers give a null pointer from value() and so an empty string rather than
// an error.
QString TfrmMain_tp::counterText(int counter) const { return m_counters.value(counter) ? m_counters[counter]->text() : QString(); }

QString TfrmMain_tp::lunarText() const { return m_lunar->text(); }

// Keys that match no button caption are ignored, and buttons missing from the map keep their
// current enabled state.
void TfrmMain_tp::applyPermissions(const QHash<QString, bool>& enabled)
{
    for (auto it = enabled.cbegin(); it != enabled.cend(); ++it) {
        if (QPushButton* button = m_buttons.value(it.key()))
            button->setEnabled(it.value());
    }
}

// Reloads the datasets of the selected tab; the office tab and the hidden placeholder fall to the
// default and load nothing.
void TfrmMain_tp::showPage(int index)
{
    // Looks the dataset up by grid name and reports a failed query instead of throwing; the name
    // must have been registered by addGrid.
    auto open = [this](const char* name, const SqlStatement& statement) {
        Reported(OpenQuery(statement, *m_datasets.value(QString::fromLatin1(name))));
    };
    switch (index) {
    case Flow:
        refreshCounters();
        break;
    case Vacant:
        open("vacant", UnitRegister::withTypeName(HomePageAlerts::vacantUnits()));
        break;
    case Alerts:
        open("contracts", HomePageAlerts::contractsEnding());
        open("arrears", HomePageAlerts::arrears());
        break;
    case CheckIns:
        open("checkins", HomePageAlerts::checkInsOfMonth());
        break;
    case Readings:
        // The wait cursor covers the reminder build and the three queries that follow it, and is
        // restored once all three have opened.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_alerts.buildReadingReminders();
        open("due", HomePageAlerts::dueForReading());
        open("notdue", HomePageAlerts::notDueForReading());
        open("read", HomePageAlerts::alreadyRead());
        QApplication::restoreOverrideCursor();
        break;
    case RentIncreases:
        open("increases", HomePageAlerts::rentIncreases());
        break;
    case Recommended:
        // The group's grids load only when the group can be reached; otherwise they keep whatever
        // rows they held before.
        if (m_dm.group().reach()) {
            open("groupAnnouncements", GroupBoard::announcements(20));
            open("groupListings", GroupBoard::listings(QString()));
        }
        break;
    default:
        break;
    }
}

// Opens the application directory in the system file browser and, when that fails, shows the path
// in a message instead.
void TfrmMain_tp::openDataFolder()
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(m_dm.AppDir())))
        Messages::current().info(QStringLiteral("数据目录：") + m_dm.AppDir());
}
