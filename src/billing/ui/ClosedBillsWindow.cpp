/*
 * Builds the two windows that correct collected bills: utility bills from table cb (TfrmSf1) and
 * rent bills from table cb_zj (TfrmSf2). ClosedBillsWindow adds three things to CorrectionWindow:
 * a search row of room number, internal code and a year/month pair, a shared start for the input
 * box, and the search itself, which packs year and month into one number. Each subclass
 * constructor runs after the base has made m_binder and m_frame, builds its box with buildEditor,
 * then passes it to open. open lays the window out and lists the month shown. TfrmSf2 saves
 * through its own rent-bill save, while TfrmSf1 keeps the base save.
 */
#include "billing/ui/ClosedBillsWindow.h"

#include "billing/CollectedBillCorrection.h"
#include "billing/ui/RentFeeFields.h"
#include "data/Dataset.h"
#include "data/GridStyles.h"
#include "data/columns/UtilityBillColumns.h"
#include "framework/Clock.h"
#include "runtime/ModuleCodes.h"
#include "runtime/TDM.h"
#include "tenancy/RentTerms.h"
#include "widgets/FieldBinder.h"
#include "widgets/RegisterFrame.h"
#include "widgets/WindowParts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
using F = GridColumn::Format;
using Sum = GridColumn::Footer;

// The caption is read as UTF-8 because the callers pass Chinese literals; the footer sums the
// column.
GridColumn money(const char* column, const char* caption)
{
    return {QString::fromLatin1(column), QString::fromUtf8(caption), F::Money, Sum::Sum};
}

// Columns of the utility list. Only the first column's footer counts rows, shown after 记录数：; the
// two money columns sum.
QList<GridColumn> utilityColumns()
{
    return {{QStringLiteral("thismonth"), QStringLiteral("抄表月份"), F::Integer, Sum::Count, QStringLiteral("记录数：")},
            {QStringLiteral("fw_code"), QStringLiteral("房号")},
            {QStringLiteral("fwcode"), QStringLiteral("内部编码")},
            {QStringLiteral("lxr"), QStringLiteral("客户名称")},
            money("ysje", "应收金额"),
            money("ssje", "财务实收金额"),
            {QStringLiteral("cldate"), QStringLiteral("财务收费日期"), F::Date},
            {QStringLiteral("upthismonth"), QStringLiteral("上次抄表月份"), F::Integer},
            {QStringLiteral("jzlx"), QStringLiteral("收费类型")},
            {QStringLiteral("jfdate1"), QStringLiteral("结算时间")},
            {QStringLiteral("lxdh"), QStringLiteral("联系电话")},
            {QStringLiteral("istrue"), QStringLiteral("有效记录"), F::Check},
            {QStringLiteral("js_man"), QStringLiteral("加锁人")},
            {QStringLiteral("js_date"), QStringLiteral("加锁/解锁时间"), F::DateTime}};
}

// The rent list has the same shape as the utility list, plus the carried balance, the rent
// validity date and the rent, which also sums.
QList<GridColumn> rentColumns()
{
    return {{QStringLiteral("thismonth"), QStringLiteral("结算月份"), F::Integer, Sum::Count, QStringLiteral("记录数：")},
            {QStringLiteral("fw_code"), QStringLiteral("房号")},
            {QStringLiteral("fwcode"), QStringLiteral("内部编码")},
            {QStringLiteral("lxr"), QStringLiteral("客户名称")},
            money("ysje", "应收金额"),
            money("yskye", "本次结余"),
            money("ssje", "财务实收金额"),
            {QStringLiteral("cldate"), QStringLiteral("财务收费日期"), F::Date},
            {QStringLiteral("zjyxq"), QStringLiteral("租金有效期"), F::Date},
            money("fwzj", "房租"),
            {QStringLiteral("jzlx"), QStringLiteral("收费类型")},
            {QStringLiteral("jfdate1"), QStringLiteral("结算时间")},
            {QStringLiteral("lxdh"), QStringLiteral("联系电话")},
            {QStringLiteral("istrue"), QStringLiteral("有效记录"), F::Check},
            {QStringLiteral("js_man"), QStringLiteral("加锁人")},
            {QStringLiteral("js_date"), QStringLiteral("加锁/解锁时间"), F::DateTime}};
}
} // namespace

ClosedBillsWindow::ClosedBillsWindow(TDM& dataModule, const QString& table, Setup setup, QWidget* parent)
    : CorrectionWindow(dataModule, std::move(setup), parent), m_table(table)
{
    // A row whose istrue value is false gets HighlightStyle2; a valid row gets no style.
    m_model->setRowStyle([](const Dataset& bills, int row) {
        return bills.value(row, QStringLiteral("istrue")).toBool() ? GridStyles::None : GridStyles::HighlightStyle2;
    });
    // Order matters: search() reads these fields back by index, 0 for the room number and 1 for
    // the internal code.
    m_frame->addSearchField(QStringLiteral("房号"));
    m_frame->addSearchField(QStringLiteral("内部编码"));
    auto* month = new QHBoxLayout;
    // The boxes start at Clock::today(), so the search that open() runs lists the current month.
    const WindowParts::MonthBoxes boxes = WindowParts::monthBoxes(month, m_frame->searchBox(), QStringLiteral("抄表月份："), Clock::today(),
                                                                  QStringLiteral("searchYear"), QStringLiteral("searchMonth"));
    m_year = boxes.year;
    m_month = boxes.month;
    m_frame->addToSearchRow(month);
    m_frame->addSearchButton(QStringLiteral("查询显示"), QStringLiteral("search"), [this] { search(); });
    // Passes empty room and code texts and month 0 to closedBills instead of the values in the
    // search boxes.
    m_frame->addSearchButton(QStringLiteral("全部数据"), QStringLiteral("showAll"),
                             [this] { list(CollectedBillCorrection::closedBills(m_table, {}, {}, 0)); });
}

void ClosedBillsWindow::search()
{
    // Year and month become one key as year*100+month; for example, year 2000 and month 7 give
    // 200007.
    list(CollectedBillCorrection::closedBills(m_table, m_frame->searchEdit(0)->text(), m_frame->searchEdit(1)->text(),
                                              m_year->value() * 100 + m_month->value()));
}

// Adds four pairs and advances n through the reference, so the caller keeps filling the same grid
// after them.
void ClosedBillsWindow::addPaymentFields(QGridLayout* grid, int& n, QWidget* box)
{
    placePair(grid, n++, 2, QStringLiteral("应收金额："), amountBox(box, QStringLiteral("ysje")));
    placePair(grid, n++, 2, QStringLiteral("财务实收金额："), amountBox(box, QStringLiteral("ssje")));
    QDateEdit* paidOn = WindowParts::dateEdit(QStringLiteral("cldate"), box);
    m_binder->bind(paidOn, QStringLiteral("cldate"));
    placePair(grid, n++, 2, QStringLiteral("财务收费日期："), paidOn);
    // The cycle choices come from RentTerms::cycles(); the binder keeps the choice in jzlx.
    auto* cycle = new QComboBox(box);
    cycle->setObjectName(QStringLiteral("jzlx"));
    cycle->addItems(RentTerms::cycles());
    m_binder->bind(cycle, QStringLiteral("jzlx"));
    placePair(grid, n++, 2, QStringLiteral("收费类型："), cycle);
}

CorrectionWindow::Setup ClosedBillsWindow::setup(const QString& objectName, const QString& title, int module, QList<GridColumn> columns)
{
    // ssje is the amount column, so saves and deletions in these windows work on the paid amount.
    return {objectName, title, module, QStringLiteral("ssje"), CollectedBillCorrection::DeleteQuestion, std::move(columns)};
}

ClosedBillsWindow::EditorStart ClosedBillsWindow::startEditor(std::initializer_list<std::pair<const char*, const char*>> shown)
{
    // layout is filled in on the next line because it needs the box as its parent; the grid gets a
    // parent only when it is added to the layout at the end.
    EditorStart start{newEditorBox(QStringLiteral("收费信息框")), nullptr, new QGridLayout, 0};
    start.layout = new QVBoxLayout(start.box);
    for (const auto& [label, column] : shown)
        placePair(start.grid, start.next++, 2, QString::fromUtf8(label), shownBox(start.box, QString::fromLatin1(column)));
    addPaymentFields(start.grid, start.next, start.box);
    start.layout->addLayout(start.grid);
    // next points past the payment pairs. With TfrmSf2's four shown pairs, the payment fields take
    // positions 4 to 7 and next is 8, the start of row 4.
    return start;
}

void ClosedBillsWindow::open(QGroupBox* editor)
{
    // The input box is 520 wide beside the list; the search that follows uses the month boxes made
    // in the constructor.
    finish(editor, 520);
    search();
}

TfrmSf1::TfrmSf1(TDM& dataModule, QWidget* parent)
    : ClosedBillsWindow(dataModule, QStringLiteral("cb"),
                        setup(QStringLiteral("TfrmSf1"), QStringLiteral("水电数据纠正"), ModuleCode::UtilityCorrection, utilityColumns()),
                        parent)
{
    // buildEditor can use m_binder and m_frame here because the base constructors have already
    // created them.
    open(buildEditor());
}

QGroupBox* TfrmSf1::buildEditor()
{
    const EditorStart start = startEditor({{"房号：", "fw_code"}, {"客户名称：", "lxr"}, {"联系电话：", "lxdh"}, {"结算时间：", "jfdate1"},
                                           {"抄表月份：", "thismonth"}, {"加锁人：", "js_man"}});
    QGroupBox* box = start.box;
    QVBoxLayout* layout = start.layout;

    auto* fees = new QGroupBox(QStringLiteral("费用框"), box);
    fees->setObjectName(QStringLiteral("feeBox"));
    auto* feeGrid = new QGridLayout(fees);
    // Each meter slot takes two positions, usage at slot*2 and fee at slot*2+1, so with two pairs
    // to a row each meter fills one row; for example, slot 3 gives positions 6 and 7, both on row
    // 3.
    for (int slot = 0; slot < 10; ++slot) {
        const UtilityBillColumn::MeterNames& meter = UtilityBillColumn::names(slot);
        // The meter's caption is a setting read through captionKey, so labels follow the
        // configured names.
        const QString name = m_dm.setting(meter.captionKey);
        QLineEdit* usage = shownBox(fees, meter.usage);
        usage->setMaximumWidth(130);
        placePair(feeGrid, slot * 2, 2, name + QStringLiteral("用量："), usage);
        placePair(feeGrid, slot * 2 + 1, 2, name + QStringLiteral("费用："), amountBox(fees, meter.fee));
    }
    layout->addWidget(fees);
    layout->addStretch();
    return box;
}

TfrmSf2::TfrmSf2(TDM& dataModule, QWidget* parent)
    : ClosedBillsWindow(dataModule, QStringLiteral("cb_zj"),
                        setup(QStringLiteral("TfrmSf2"), QStringLiteral("收租数据纠正"), ModuleCode::RentCorrection, rentColumns()), parent)
{
    open(buildEditor());
}

Status TfrmSf2::saveCorrection(Dataset& records, const Operator& who)
{
    // Rent bills do not go through the base AuditedChanges::save with ssje; they use
    // CollectedBillCorrection::saveRentBill.
    return CollectedBillCorrection::saveRentBill(records, who);
}

QGroupBox* TfrmSf2::buildEditor()
{
    const EditorStart start = startEditor({{"房号：", "fw_code"}, {"客户名称：", "lxr"}, {"结算月份：", "thismonth"}, {"加锁人：", "js_man"}});
    QGroupBox* box = start.box;
    QVBoxLayout* layout = start.layout;
    QGridLayout* grid = start.grid;
    // Continues at position 8, after the four shown pairs and the four payment pairs.
    int n = start.next;
    QDateEdit* paidUntil = WindowParts::dateEdit(QStringLiteral("zjyxq"), box);
    m_binder->bind(paidUntil, QStringLiteral("zjyxq"));
    placePair(grid, n++, 2, QStringLiteral("租金有效期："), paidUntil);
    // The remainder follows from the amounts due and paid, and the balance carried in is history.
    placePair(grid, n++, 2, QStringLiteral("本次结余："), shownBox(box, QStringLiteral("yskye")));
    // The balance carried in is shown read-only, like 本次结余 above it.
    placePair(grid, n++, 2, QStringLiteral("上次结余："), shownBox(box, QStringLiteral("up_yskye")));
    placePair(grid, n++, 2, QStringLiteral("滞纳金："), amountBox(box, QStringLiteral("znj")));

    // A separate group holds the renewal fields: the contract end date and the new monthly rent.
    auto* renewal = new QGroupBox(QStringLiteral("续租修改项目"), box);
    renewal->setObjectName(QStringLiteral("renewalBox"));
    auto* renewalGrid = new QGridLayout(renewal);
    QDateEdit* end = WindowParts::dateEdit(QStringLiteral("enddate"), renewal);
    m_binder->bind(end, QStringLiteral("enddate"));
    placePair(renewalGrid, 0, 2, QStringLiteral("合同结束日期："), end);
    placePair(renewalGrid, 1, 2, QStringLiteral("新的每月租金："), amountBox(renewal, QStringLiteral("fwzj_new")));
    layout->addWidget(renewal);

    auto* fees = new QGroupBox(QStringLiteral("费用框"), box);
    fees->setObjectName(QStringLiteral("feeBox"));
    auto* feeGrid = new QGridLayout(fees);
    // The fee fields come as (column, caption) pairs, with rent third; they are laid two to a row.
    const QList<QPair<QString, QString>> fields = rentFeeFields(m_dm);
    for (int i = 0; i < fields.size(); ++i)
        placePair(feeGrid, i, 2, fields[i].second + QStringLiteral("："), amountBox(fees, fields[i].first));
    layout->addWidget(fees);
    layout->addStretch();
    return box;
}
