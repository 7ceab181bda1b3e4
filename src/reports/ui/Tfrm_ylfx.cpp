/*
 * Builds a tabbed analysis dialog of eight pages indexed by Page, each with an optional filter
 * row, chart and detail grid. Every page keeps its parts in m_pages: `points` feeds the chart and
 * `rows` feeds the grid through a DatasetModel. Pages are added in enum order, so a tab index is
 * its Page value, which pageShown relies on when it casts the index. Showing a tab loads that
 * page, and Vacancy waits for its search button. Each redraw puts a fresh QChart in the view and
 * deletes the old one.
 */
#include "reports/ui/Tfrm_ylfx.h"

#include "data/DataAccess.h"
#include "data/Dataset.h"
#include "data/GridStyles.h"
#include "data/columns/FixedChargeColumns.h"
#include "data/columns/UtilityBillColumns.h"
#include "framework/Clock.h"
#include "framework/Messages.h"
#include "reports/VacancyMap.h"
#include "runtime/TDM.h"
#include "widgets/DataGrid.h"
#include "widgets/GridExport.h"
#include "widgets/WindowParts.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPieSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTabWidget>
#include <QValueAxis>

#include <cmath>
#include <QVBoxLayout>

namespace {
using F = GridColumn::Format;
using Sum = GridColumn::Footer;
using ProfitAnalysis::Dated;

// Column helpers: text is plain, money is formatted with a summed footer, date is date-formatted,
// and counted puts a row count after the given footer prefix.
GridColumn text(const char* field, const char* caption) { return {QString::fromLatin1(field), QString::fromUtf8(caption)}; }
GridColumn money(const QString& field, const QString& caption) { return {field, caption, F::Money, Sum::Sum}; }
GridColumn money(const char* field, const char* caption) { return money(QString::fromLatin1(field), QString::fromUtf8(caption)); }
GridColumn date(const char* field, const char* caption) { return {QString::fromLatin1(field), QString::fromUtf8(caption), F::Date}; }
GridColumn counted(const char* field, const char* caption, const char* footer)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), F::Text, Sum::Count, QString::fromUtf8(footer)};
}

// Anything not listed falls to Expenses. Only the five pages built with addDates reach this
// through runDated.
Dated datedOf(Tfrm_ylfx::Page page)
{
    switch (page) {
    case Tfrm_ylfx::Penalties:
        return Dated::Penalties;
    case Tfrm_ylfx::CheckIns:
        return Dated::CheckIns;
    case Tfrm_ylfx::CheckOuts:
        return Dated::CheckOuts;
    case Tfrm_ylfx::OtherIncome:
        return Dated::OtherIncome;
    default:
        return Dated::Expenses;
    }
}
// From 0 to a round value above `top`, ticks on round values (whole numbers for counts), so that a
// point is read against the label at its height.
void roundTicks(QValueAxis* axis, double top, bool counts)
{
    // The floor keeps log10 away from 0. Example for counts with top 0: rough is 1/5 = 0.2,
    // magnitude 0.1, step 0.2, which rounds to 0 and is lifted to 1, so the axis runs from 0 to 1.
    const double rough = std::max(top, counts ? 1.0 : 0.01) / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    double step = magnitude * 10;
    // This takes the smallest of 1, 2 or 5 times the magnitude that covers rough, else 10 times
    // it. Example: top 37 gives rough 7.4, magnitude 1; none of 1, 2 or 5 reaches 7.4, so the step
    // is 10.
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (magnitude * factor >= rough) {
            step = magnitude * factor;
            break;
        }
    }
    if (counts)
        step = std::max(1.0, std::round(step));
    // Adds 10% headroom, rounded up to a whole step, with at least one step. For top 37 and step
    // 10: ceil(40.7/10) is 5, so the axis runs from 0 to 50.
    axis->setRange(0, std::max(step, std::ceil(top * 1.1 / step) * step));
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    // Labels are whole numbers once a step is 1 or more, and show two decimals for smaller money
    // steps.
    axis->setLabelFormat(step >= 1 ? QStringLiteral("%.0f") : QStringLiteral("%.2f"));
}
} // namespace

Tfrm_ylfx::Tfrm_ylfx(TDM& dataModule, QWidget* parent) : QDialog(parent), m_dm(dataModule)
{
    setObjectName(QStringLiteral("Tfrm_ylfx"));
    setWindowTitle(QStringLiteral("盈利分析图解"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pages"));
    // Across the top, where all eight fit at 1366 × 768 and read left to right.
    m_tabs->setTabPosition(QTabWidget::North);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);

    // Vacancy must be added first, and the later addPage calls follow the Page enum, so tab index
    // and Page agree.
    buildVacancyPage();

    // Reads a caption setting by key through the data module; used for the meter captions below.
    const auto name = [this](const char* key) { return m_dm.setting(QLatin1String(key)); };
    addPage(Penalties, QStringLiteral("违约金分析"));
    addDates(Penalties, QStringLiteral("退房"));
    addChart(Penalties);
    addGrid(Penalties,
            {counted("glc", "管理处", "房间数："), text("fw_code", "房号"), text("lxr", "客户名称"), money("wyj", "违约金"),
             {QStringLiteral("tfje"), QStringLiteral("财务退还金额"), F::Money}, date("tfdate", "退房日期")},
            QStringLiteral("财务退还金额为0，表示意外退房(既租户突然搬走，不要押金也不缴纳费用的情况)。"));

    addPage(CheckIns, QStringLiteral("入住频率分析"));
    addDates(CheckIns, QStringLiteral("合同"));
    addChart(CheckIns);
    QList<GridColumn> checkIns{counted("glc", "管理处", "记录数："), text("fw_code", "房号"), text("fwcode", "内部编码"),
                               text("zkhname", "主要客户"), {QStringLiteral("fwzj"), QStringLiteral("每月租金"), F::Money},
                               text("jzlx", "收费类型"), text("jfdate", "结算时间"), date("zjdzrq", "租金递增日期"),
                               date("startdate", "合同开始日期"), date("zjyxq_zx", "租金有效期"), date("enddate", "合同结束日期"),
                               date("kdrq", "财务收费日期"), money("ysje", "应收金额"), money("hj", "财务实收金额"),
                               money("sbyj", "入住押金"), money("yjfy", "入住租金")};
    // Only the first four meter slots get columns. Each column's caption is that meter's
    // configured name plus the reading suffix.
    for (int slot = 0; slot < 4; ++slot)
        checkIns << GridColumn{UtilityBillColumn::Meters[slot].reading, name(UtilityBillColumn::Meters[slot].captionKey.data()) + QStringLiteral("刻度"),
                               F::Number};
    // These field names are paired by index with FixedChargeColumn::Charges[0..7] for their
    // captions, so Charges needs at least eight entries.
    const char* const entryFees[] = {"rzds", "rzqt", "field1", "field2", "field3", "field4", "field5", "field6"};
    for (int i = 0; i < 8; ++i)
        checkIns << GridColumn{QString::fromLatin1(entryFees[i]), m_dm.setting(FixedChargeColumn::Charges[i].captionKey), F::Money};
    checkIns << GridColumn{QStringLiteral("yj1"), QStringLiteral("房屋押金"), F::Money} << GridColumn{QStringLiteral("yj2"), QStringLiteral("水电押金"), F::Money}
             << GridColumn{QStringLiteral("yj3"), QStringLiteral("设备押金"), F::Money} << GridColumn{QStringLiteral("yj4"), QStringLiteral("其他押金"), F::Money}
             << text("memo", "详细说明");
    addGrid(CheckIns, checkIns);

    addPage(CheckOuts, QStringLiteral("退房频率分析"));
    addDates(CheckOuts, QStringLiteral("退房"));
    addChart(CheckOuts);
    QList<GridColumn> checkOuts{counted("glc", "管理处", "退房数："), text("fw_code", "房号"), text("lxr", "联系人"), text("jzlx", "收费类型"),
                                {QStringLiteral("fwzj"), QStringLiteral("每月租金"), F::Money}, {QStringLiteral("tfje"), QStringLiteral("退还金额"), F::Money},
                                date("tfdate", "退房日期"), money("yj", "应退押金"), money("wyj", "违约金"),
                                {QStringLiteral("thfz"), QStringLiteral("应收租金"), F::Money}};
    for (int slot = 0; slot < 4; ++slot)
        checkOuts << GridColumn{UtilityBillColumn::Meters[slot].fee, name(UtilityBillColumn::Meters[slot].captionKey.data()) + QStringLiteral("费用"),
                                F::Money};
    // Here every fixed charge brings its own column name and caption.
    for (const FixedChargeColumn::Charge& charge : FixedChargeColumn::Charges)
        checkOuts << GridColumn{charge.column, m_dm.setting(charge.captionKey), F::Money};
    checkOuts << date("cldate", "收费日期");
    addGrid(CheckOuts, checkOuts);

    // Deposits has no dates and no chart; its query runs each time the tab is shown.
    addPage(Deposits, QStringLiteral("目前押金分析"));
    addGrid(Deposits, {counted("glc", "管理处", "房间数："), text("fw_code", "房号"), text("zkhname", "客户名称"), text("fwcode", "内部编码"),
                       money("sbyj", "押金合计"), date("startdate", "合同开始日期"), date("enddate", "合同结束日期"), text("memo", "详细说明")});

    // Other income and expenses share one layout; only the captions depend on the page.
    for (const auto& [page, caption, what] : {std::tuple{OtherIncome, "其他收入分析", "收费项目"}, std::tuple{Expenses, "其他支出分析", "支出标题"}}) {
        addPage(page, QString::fromUtf8(caption));
        addDates(page, QStringLiteral("收费"));
        addChart(page);
        addGrid(page, {{QStringLiteral("name"), QString::fromUtf8(what), F::Text, Sum::Count, QStringLiteral("记录数：")},
                       text("expand2", page == OtherIncome ? "收入类型" : "支出类型"), money("expand12", "金额"),
                       date("expand9", page == OtherIncome ? "收费日期" : "支出日期"), text("expand20", "详细说明")});
    }
    // Tenants goes last, so its index is the one just below PageCount.
    buildTenantsPage();

    // This is connected only after every tab exists, so adding the tabs does not load pages while
    // they are half built.
    connect(m_tabs, &QTabWidget::currentChanged, this, &Tfrm_ylfx::pageShown);
    resize(1320, 690);
}

Tfrm_ylfx::~Tfrm_ylfx() = default;

Tfrm_ylfx::PageParts& Tfrm_ylfx::addPage(Page page, const QString& caption)
{
    // m_pages is a fixed array member, so the returned reference stays valid for the dialog's
    // lifetime.
    PageParts& parts = m_pages[page];
    parts.widget = new QWidget(m_tabs);
    parts.widget->setObjectName(QStringLiteral("page%1").arg(page));
    parts.body = new QVBoxLayout(parts.widget);
    parts.filters = new QHBoxLayout;
    parts.body->addLayout(parts.filters);
    // The datasets must exist before addGrid, which binds its model to *rows.
    parts.rows = std::make_unique<Dataset>(m_dm.db(), QStringLiteral("cdsStat2"));
    parts.points = std::make_unique<Dataset>(m_dm.db(), QStringLiteral("cdsStat1"));
    m_tabs->addTab(parts.widget, caption);
    return parts;
}

void Tfrm_ylfx::addDates(Page page, const QString& what)
{
    PageParts& parts = m_pages[page];
    parts.from = WindowParts::dateEdit(QStringLiteral("fromDate"), parts.widget);
    parts.to = WindowParts::dateEdit(QStringLiteral("toDate"), parts.widget);
    parts.filters->addWidget(new QLabel(what + QStringLiteral("开始日期："), parts.widget));
    parts.filters->addWidget(parts.from);
    parts.filters->addWidget(new QLabel(what + QStringLiteral("结束日期："), parts.widget));
    parts.filters->addWidget(parts.to);
    parts.search = new QPushButton(QStringLiteral("查询显示"), parts.widget);
    parts.search->setObjectName(QStringLiteral("search"));
    // This keeps the button from acting as the dialog's default, so Enter in a date edit does not
    // start a search.
    parts.search->setAutoDefault(false);
    connect(parts.search, &QPushButton::clicked, this, [this, page] { runDated(page); });
    parts.filters->addWidget(parts.search);
}

void Tfrm_ylfx::addChart(Page page)
{
    PageParts& parts = m_pages[page];
    parts.chart = new QChartView(new QChart, parts.widget);
    parts.chart->setObjectName(QStringLiteral("chart"));
    parts.chart->setRenderHint(QPainter::Antialiasing);
    parts.chart->setMinimumHeight(260);
    // A stretch of 3 against the grid's 2 gives the chart three fifths of the spare height.
    parts.body->addWidget(parts.chart, 3);
}

void Tfrm_ylfx::addGrid(Page page, QList<GridColumn> columns, const QString& note)
{
    PageParts& parts = m_pages[page];
    // The model is parented to the dialog. The export lambda below keeps this pointer rather than
    // going back to m_pages.
    parts.model = new DatasetModel(*parts.rows, std::move(columns), this);
    parts.grid = new DataGrid(parts.model, parts.widget);
    parts.body->addWidget(parts.grid, 2);
    if (!note.isEmpty())
        parts.body->addWidget(new QLabel(note, parts.widget));
    auto* exportButton = new QPushButton(QStringLiteral("导出"), parts.widget);
    exportButton->setObjectName(QStringLiteral("export"));
    exportButton->setAutoDefault(false);
    connect(exportButton, &QPushButton::clicked, this, [this, model = parts.model] { ExportGrid(*model, this); });
    // The stretch pushes Export to the right end of the filter row, after any search button
    // already placed there.
    parts.filters->addStretch();
    parts.filters->addWidget(exportButton);
}

void Tfrm_ylfx::buildVacancyPage()
{
    PageParts& parts = addPage(Vacancy, QStringLiteral("房屋闲置分析"));
    // The year and month boxes start at today's month. The map is built only when search is
    // pressed.
    const WindowParts::MonthBoxes month =
        WindowParts::monthBoxes(parts.filters, parts.widget, QStringLiteral("开始月份："), Clock::today(), QStringLiteral("year"),
                                QStringLiteral("month"));
    m_year = month.year;
    m_month = month.month;
    m_office = WindowParts::filterEdit(QStringLiteral("office"), parts.widget);
    parts.filters->addWidget(new QLabel(QStringLiteral("管理处："), parts.widget));
    parts.filters->addWidget(m_office);
    parts.search = new QPushButton(QStringLiteral("查询显示"), parts.widget);
    parts.search->setObjectName(QStringLiteral("search"));
    parts.search->setAutoDefault(false);
    connect(parts.search, &QPushButton::clicked, this, &Tfrm_ylfx::buildVacancyMap);
    parts.filters->addWidget(parts.search);
    QList<GridColumn> columns{counted("glc", "管理处", "房间数："), text("fw_code", "房号"),
                              {QStringLiteral("hjts"), QStringLiteral("合计闲置天数"), F::Integer, Sum::Sum}};
    for (int d = 1; d <= 31; ++d)
        columns << GridColumn{QStringLiteral("day%1").arg(d), QString::number(d), F::Integer};
    addGrid(Vacancy, columns);
    // Fixed columns 0–2 are office, room and total, so day d is column 2 + d. This runs after
    // addGrid, because the grid exists only from then on.
    for (int d = 1; d <= 31; ++d)
        parts.grid->view()->setColumnWidth(2 + d, 30);
    // Only day cells whose value is 1 are styled Vacant; every other cell gets no style.
    parts.model->setCellStyle([](const Dataset& map, int row, const QString& field) {
        return field.startsWith(QLatin1String("day")) && map.value(row, field).toInt() == 1 ? GridStyles::Vacant : GridStyles::None;
    });
}

void Tfrm_ylfx::buildTenantsPage()
{
    PageParts& parts = addPage(Tenants, QStringLiteral("企业类型分析"));
    // This replaces the chart dataset made by addPage with one on its own query name; the first
    // one is freed by the reset.
    parts.points = std::make_unique<Dataset>(m_dm.db(), QStringLiteral("cdsStat3"));
    using Which = ProfitAnalysis::Tenants;
    for (const auto& [caption, name, which] : {std::tuple{"全部企业", "allTenants", Which::All},
                                               std::tuple{"目前在租企业", "currentTenants", Which::Current},
                                               std::tuple{"已退房企业", "formerTenants", Which::Former}}) {
        auto* button = new QPushButton(QString::fromUtf8(caption), parts.widget);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        // The binding is copied into the capture, because structured bindings cannot be captured
        // directly before C++20.
        connect(button, &QPushButton::clicked, this, [this, which = which] { showTenants(which); });
        parts.filters->addWidget(button);
    }
    addChart(Tenants);
    addGrid(Tenants, {counted("name", "客户名称", "客户数："), text("unit_code", "房号"), text("dxze", "企业类型"), text("expand3", "联系人"),
                      text("expand4", "联系电话"), text("expand1", "性别"), text("expand5", "籍贯"), date("expand9", "出生日期"),
                      date("expand15", "登记时间"), text("expand2", "身份证号"), text("expand19", "银行帐号"), text("expand20", "详细说明")});
}

void Tfrm_ylfx::pageShown(int index)
{
    // The cast is valid only because tabs were added in Page order.
    const auto page = static_cast<Page>(index);
    switch (page) {
    case Vacancy:
        return;
    case Deposits:
        Reported(OpenQuery(ProfitAnalysis::currentDeposits(), *m_pages[Deposits].rows));
        return;
    case Tenants:
        showTenants(ProfitAnalysis::Tenants::All);
        return;
    default:
        // Each time a dated tab is shown, the range is reset to this month so far (e.g. shown on
        // the 17th: the 1st to the 17th), overwriting any earlier choice, and then queried.
        m_pages[page].from->setDate(QDate(Clock::today().year(), Clock::today().month(), 1));
        m_pages[page].to->setDate(Clock::today());
        runDated(page);
    }
}

void Tfrm_ylfx::buildVacancyMap()
{
    // The map for the chosen month is built first. Rows are filtered by the office text and opened
    // only if the build was reported as succeeding.
    if (!Reported(VacancyMap::build(m_dm.db(), QDate(m_year->value(), m_month->value(), 1))))
        return;
    Reported(OpenQuery(VacancyMap::rows(m_office->text()), *m_pages[Vacancy].rows));
}

void Tfrm_ylfx::runDated(Page page)
{
    PageParts& parts = m_pages[page];
    const QDate from = parts.from->date();
    const QDate to = parts.to->date();
    // A range with equal dates is allowed; only a start date after the end date is refused.
    if (from > to) {
        Messages::current().warn(QStringLiteral("开始日期不能大于结束日期"));
        return;
    }
    const Dated analysis = datedOf(page);
    // The chart data is opened first. If it fails, the details are not opened and the chart is not
    // redrawn.
    if (!Reported(OpenQuery(ProfitAnalysis::chart(analysis, from, to), *parts.points)) ||
        !Reported(OpenQuery(ProfitAnalysis::details(analysis, from, to), *parts.rows)))
        return;
    // Penalties, check-ins and check-outs draw lines; income and expenses draw pies keyed by the
    // rq column.
    switch (page) {
    case Penalties:
        drawLine(page, QStringLiteral("违约金分析"), QStringLiteral("违约金"));
        return;
    case CheckIns:
        drawLine(page, QStringLiteral("入住频率分析"), QStringLiteral("入住户数"));
        return;
    case CheckOuts:
        drawLine(page, QStringLiteral("退房频率分析"), QStringLiteral("退房户数"));
        return;
    case OtherIncome:
        drawPie(page, QStringLiteral("其他收入分析"), QStringLiteral("rq"));
        return;
    default:
        drawPie(page, QStringLiteral("其他支出分析"), QStringLiteral("rq"));
    }
}

void Tfrm_ylfx::showTenants(ProfitAnalysis::Tenants which)
{
    PageParts& parts = m_pages[Tenants];
    if (!Reported(OpenQuery(ProfitAnalysis::tenantTypes(which), *parts.points)) ||
        !Reported(OpenQuery(ProfitAnalysis::tenants(which), *parts.rows)))
        return;
    // The tenant pie is labelled by the xx column of the chart dataset.
    drawPie(Tenants, QStringLiteral("企业类型分析"), QStringLiteral("xx"));
}

void Tfrm_ylfx::drawLine(Page page, const QString& title, const QString& valueAxis)
{
    const Dataset& points = *m_pages[page].points;
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->hide();
    auto* series = new QLineSeries(chart);
    series->setPointsVisible(true);
    series->setPointLabelsVisible(true);
    series->setPointLabelsFormat(QStringLiteral("@yPoint"));
    QStringList labels;
    double top = 0;
    for (int row = 0; row < points.rowCount(); ++row) {
        const double value = points.value(row, QStringLiteral("hj")).toDouble();
        // The x value is the row index, and labels are appended in the same order, so point i sits
        // on category label i.
        series->append(row, value);
        // The day's key (yyyymmdd) as the day itself.
        const QString key = points.value(row, QStringLiteral("rq")).toString();
        const QDate day = QDate::fromString(key, QStringLiteral("yyyyMMdd"));
        // A key that does not parse as yyyyMMdd is shown as it is.
        labels << (day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : key);
        // top is the largest value, used to scale the value axis.
        top = std::max(top, value);
    }
    chart->addSeries(series);
    auto* days = new QBarCategoryAxis(chart);
    days->append(labels);
    days->setTitleText(QStringLiteral("日期"));
    auto* values = new QValueAxis(chart);
    // Check-in and check-out counts get whole-number ticks; penalties are money.
    roundTicks(values, top, page != Penalties);
    values->setTitleText(valueAxis);
    // Measured by the Chinese face itself: with the Latin face first, the turned title is measured
    // too thin for its Chinese glyphs and cut to "...".
    QFont titleFont = values->titleFont();
    titleFont.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("DejaVu Sans")});
    values->setTitleFont(titleFont);
    chart->addAxis(days, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(days);
    series->attachAxis(values);
    // setChart hands the new chart to the view and releases the old one, which must then be
    // deleted here. The empty chart from addChart is freed this way on the first draw.
    QChart* previous = m_pages[page].chart->chart();
    m_pages[page].chart->setChart(chart);
    delete previous;
}

void Tfrm_ylfx::drawPie(Page page, const QString& title, const QString& labelColumn)
{
    const Dataset& points = *m_pages[page].points;
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->setAlignment(Qt::AlignRight);
    auto* series = new QPieSeries(chart);
    for (int row = 0; row < points.rowCount(); ++row) {
        const QString label = points.value(row, labelColumn).toString();
        const double value = points.value(row, QStringLiteral("hj")).toDouble();
        // The value is added to each slice's text. An empty label shows the unclassified text,
        // e.g. an empty label with 120 becomes "（未分类） 120".
        QPieSlice* slice = series->append(QStringLiteral("%1 %2").arg(label.isEmpty() ? QStringLiteral("（未分类）") : label).arg(value), value);
        slice->setLabelVisible(true);
    }
    chart->addSeries(series);
    QChart* previous = m_pages[page].chart->chart();
    m_pages[page].chart->setChart(chart);
    delete previous;
}
