/*
 * Builds the tenant payment dialog, with one CollectionPage tab for rent and one for utility
 * bills. Each page owns a Dataset of open bills (cdsCb_zj for rent, cdsCb for utilities) and a
 * CollectionDesk over it. The page's buttons call the desk for listing, editing, saving, late fees
 * and collecting. A FieldBinder ties every editor in the entry box to a dataset column, and
 * editable amounts call the desk's feeChanged when the editor is left. Collecting runs in a fixed
 * order: startCollecting, then the injected payment dialog, then collect, and finally the receipt
 * is printed with the id that collect returns. The dialog reloads a page each time its tab is
 * chosen. It also guards each page against leaving with unsaved edits by clicking that page's own
 * save or cancel button.
 */
#include "billing/ui/TfrmSf.h"

#include "billing/BillingQueries.h"
#include "billing/ui/RentFeeFields.h"

#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/columns/FixedChargeColumns.h"
#include "data/columns/UtilityBillColumns.h"
#include "framework/Clock.h"
#include "framework/Messages.h"
#include "runtime/ModuleCodes.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"
#include "tenancy/RentTerms.h"
#include "widgets/DataGrid.h"
#include "widgets/EditMode.h"
#include "widgets/FieldBinder.h"
#include "widgets/GridExport.h"
#include "widgets/Printing.h"
#include "widgets/RegisterFrame.h"
#include "widgets/UnsavedChangesGuard.h"
#include "widgets/WindowParts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
using F = GridColumn::Format;
using Sum = GridColumn::Footer;
// The same module code tags the grid, the register frame and both editor boxes.
constexpr int Module = ModuleCode::Collection;
constexpr int EditorWidth = 150;
// The label and editor of the n-th field, two fields to a row.
void placeInPairs(QGridLayout* grid, int n, const QString& label, QWidget* editor)
{
    editor->setMaximumWidth(EditorWidth);
    grid->addWidget(new QLabel(label, editor->parentWidget()), n / 2, (n % 2) * 2);
    grid->addWidget(editor, n / 2, (n % 2) * 2 + 1);
}
} // namespace

CollectionPage::CollectionPage(TDM& dataModule, CollectionDesk::Page page, PaymentDialog pay, QWidget* parent)
    : QWidget(parent), m_dm(dataModule),
      m_bills(std::make_unique<Dataset>(dataModule.db(), page == CollectionDesk::Page::Rent ? QStringLiteral("cdsCb_zj")
                                                                                          : QStringLiteral("cdsCb"))),
      m_desk(*m_bills, page, dataModule.rules()), m_pay(std::move(pay))
{
    const bool rent = page == CollectionDesk::Page::Rent;
    setObjectName(rent ? QStringLiteral("rentPage") : QStringLiteral("utilityPage"));
    // The first column's footer counts the rows under the caption 记录数; the money columns marked
    // Sum::Sum show totals.
    QList<GridColumn> columns{
        {QStringLiteral("thismonth"), rent ? QStringLiteral("结算月份") : QStringLiteral("抄表月份"), F::Integer, Sum::Count,
         QStringLiteral("记录数：")},
        {QStringLiteral("glc"), QStringLiteral("管理处")},
        {QStringLiteral("fw_code"), QStringLiteral("房号")},
        {QStringLiteral("lxr"), QStringLiteral("客户名称")},
        {QStringLiteral("fwcode"), QStringLiteral("内部编码")},
        {BillingQueries::TenantBankAccount, QStringLiteral("银行帐号")},
        {QStringLiteral("ysje"), QStringLiteral("应收金额"), F::Money, Sum::Sum}};
    if (rent) {
        columns << GridColumn{QStringLiteral("zjyxq"), QStringLiteral("租金有效期"), F::Date}
                << GridColumn{QStringLiteral("jzlx"), QStringLiteral("收费类型")}
                << GridColumn{QStringLiteral("lxdh"), QStringLiteral("联系电话")}
                << GridColumn{QStringLiteral("fwzj"), QStringLiteral("房租"), F::Money, Sum::Sum}
                << GridColumn{QStringLiteral("znj"), QStringLiteral("滞纳金"), F::Money, Sum::Sum}
                << GridColumn{QStringLiteral("up_yskye"), QStringLiteral("上次结余"), F::Money, Sum::Sum};
    } else {
        columns << GridColumn{QStringLiteral("upthismonth"), QStringLiteral("上次抄表月份"), F::Integer}
                << GridColumn{QStringLiteral("jzlx"), QStringLiteral("收费类型")}
                << GridColumn{QStringLiteral("jfdate1"), QStringLiteral("结算时间")}
                << GridColumn{QStringLiteral("lxdh"), QStringLiteral("联系电话")};
        // The captions of the fixed charges come from settings, so the column headings follow
        // whatever names are configured.
        for (const FixedChargeColumn::Charge& charge : FixedChargeColumn::Charges)
            columns << GridColumn{charge.column, m_dm.setting(charge.captionKey), F::Money, Sum::Sum};
        // The grid shows fee columns for meter slots 0 to 3 only, while the utility editor box
        // lists all ten slots.
        for (int slot = 0; slot < 4; ++slot) {
            const UtilityBillColumn::MeterNames& meter = UtilityBillColumn::names(slot);
            columns << GridColumn{meter.fee, m_dm.setting(meter.captionKey) + QStringLiteral("费用"), F::Money, Sum::Sum};
        }
    }
    m_model = new DatasetModel(*m_bills, columns, this);
    m_grid = new DataGrid(m_model, this);
    EditMode::setTag(m_grid, Module);
    // The binder must exist before buildRentEditor or buildUtilityEditor runs, because every
    // editor they create is bound through m_binder.
    m_binder = new FieldBinder(*m_bills, this);

    m_frame = new RegisterFrame(this, Module);
    m_frame->addSearchField(QStringLiteral("房号"));
    m_frame->addSearchField(QStringLiteral("内部编码"));
    // The search lists bills by the two typed search fields, in order house number then internal
    // code.
    m_frame->addSearchButton(QStringLiteral("查询显示"), QStringLiteral("search"),
                             [this] { Reported(m_desk.list(m_frame->searchEdit(0)->text(), m_frame->searchEdit(1)->text())); });
    m_frame->addSearchButton(QStringLiteral("全部数据"), QStringLiteral("showAll"), [this] { reload(); });
    m_box = rent ? buildRentEditor() : buildUtilityEditor();

    m_frame->addButton(QStringLiteral("导出"), QStringLiteral("export"), [this] { ExportGrid(*m_model, this); });
    // Captured by value, so the notice button's lambda keeps the document name ("zj" for rent,
    // "sd" for utilities) after the constructor returns.
    const QString notice = rent ? QStringLiteral("zj") : QStringLiteral("sd");
    if (rent) {
        // Both late-fee actions pass today's date and the current operator's name to the desk;
        // only the rent page gets these buttons.
        m_frame->addButton(QStringLiteral("批量滞纳金"), QStringLiteral("lateFees"), [this] { Reported(m_desk.applyLateFees(Clock::today(), ProgramValues::current().CurrentOperator.name())); });
        m_frame->addButton(QStringLiteral("单个滞纳金"), QStringLiteral("lateFee"), [this] { Reported(m_desk.applyLateFee(Clock::today(), ProgramValues::current().CurrentOperator.name())); });
    }
    m_frame->addButton(rent ? QStringLiteral("租金通知单") : QStringLiteral("水电通知单"), QStringLiteral("notice"), [this, notice] {
        // With no rows there is no current id to print, so the button warns and stops instead.
        if (m_bills->isEmpty()) {
            Messages::current().warn(QStringLiteral("没有数据打印"));
            return;
        }
        print(notice, m_bills->integer(QStringLiteral("id")));
    });
    m_frame->addStretch();
    m_frame->addButton(QStringLiteral("编辑"), QStringLiteral("edit"), [this] {
        // Edit mode is entered only when the desk reports success.
        if (Reported(m_desk.edit()))
            setEditing(true);
    });
    m_frame->addButton(QStringLiteral("删除"), QStringLiteral("delete"), [this] { Reported(m_desk.remove(Messages::asker(), ProgramValues::current().CurrentOperator.name())); });
    m_frame->addButton(QStringLiteral("保存"), QStringLiteral("save"), [this] {
        // Short-circuit order: when checkNumbers fails, desk.save is never called, and edit mode
        // is left only when both succeed.
        if (Reported(m_binder->checkNumbers()) && Reported(m_desk.save()))
            setEditing(false);
    })->setEnabled(false);
    m_frame->addButton(QStringLiteral("取消"), QStringLiteral("cancel"), [this] {
        m_desk.cancel();
        setEditing(false);
    })->setEnabled(false);
    m_frame->addButton(QStringLiteral("收费"), QStringLiteral("collect"), [this] { collect(); });
    m_frame->place(m_grid, m_box, RegisterFrame::EntryPlace::Beside, 560);
    // The initial list loads as soon as the page is built, so each tab opens already filled.
    reload();
}

// The binder is deleted in the body, so it goes before m_desk and m_bills, which are destroyed
// only after the destructor body finishes.
CollectionPage::~CollectionPage() { delete m_binder; }

QPushButton* CollectionPage::button(const QString& caption) const { return m_frame->button(caption); }

QWidget* CollectionPage::editorOf(const QString& column) const { return m_binder->editorOf(column); }

void CollectionPage::reload() { Reported(m_desk.list()); }

// Every amount editor is bound as a number. Only editable ones report a change to the desk through
// feeChanged, and they do so when the editor is left; read-only amounts such as ysje never do.
QWidget* CollectionPage::amountBox(QWidget* parent, const QString& column, bool editable)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(column);
    edit->setReadOnly(!editable);
    edit->setMaximumWidth(EditorWidth);
    m_binder->bindNumber(edit, column);
    if (editable)
        m_binder->onLeave(column, [this] { m_desk.feeChanged(); });
    return edit;
}

QGroupBox* CollectionPage::buildRentEditor()
{
    QGroupBox* box = WindowParts::editorBox(QStringLiteral("收费信息框"), Module);
    auto* layout = new QVBoxLayout(box);
    auto* note = new QLabel(QStringLiteral("说明：续租修改项目里如果改合同结束日期则入住里的合同结束日期跟随变化，如改新的每月租金则房屋信息里的租金跟随"
                                           "变化【点收费后才变化】。"),
                            box);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* grid = new QGridLayout;
    int row = 0;
    // row is captured by reference and incremented on each call, so the fields fill the grid two
    // per row in the order they are placed.
    const auto place = [&](const QString& label, QWidget* editor) { placeInPairs(grid, row++, label, editor); };
    // Shown fields are read-only line edits bound to their column; they display the record but
    // cannot change it.
    const auto shown = [&](const QString& column) {
        auto* edit = new QLineEdit(box);
        edit->setObjectName(column);
        edit->setReadOnly(true);
        m_binder->bind(edit, column);
        return edit;
    };
    place(QStringLiteral("房号："), shown(QStringLiteral("fw_code")));
    place(QStringLiteral("客户名称："), shown(QStringLiteral("lxr")));
    place(QStringLiteral("联系电话："), shown(QStringLiteral("lxdh")));
    place(QStringLiteral("结算月份："), shown(QStringLiteral("thismonth")));
    place(QStringLiteral("应收金额："), amountBox(box, QStringLiteral("ysje"), false));
    auto* cycle = new QComboBox(box);
    cycle->setObjectName(QStringLiteral("jzlx"));
    cycle->addItems(RentTerms::cycles());
    m_binder->bind(cycle, QStringLiteral("jzlx"));
    place(QStringLiteral("收费类型："), cycle);
    QDateEdit* paidUntil = WindowParts::dateEdit(QStringLiteral("zjyxq"), box);
    m_binder->bind(paidUntil, QStringLiteral("zjyxq"));
    place(QStringLiteral("租金有效期："), paidUntil);
    place(QStringLiteral("滞纳金："), amountBox(box, QStringLiteral("znj"), true));
    // qfday is disabled as well as read-only, so it stays greyed even when the box is enabled for
    // editing.
    QWidget* days = shown(QStringLiteral("qfday"));
    days->setEnabled(false);
    place(QStringLiteral("租金欠费天数："), days);
    place(QStringLiteral("上次结余："), amountBox(box, QStringLiteral("up_yskye"), true));
    layout->addLayout(grid);

    auto* fees = new QGroupBox(QStringLiteral("费用框"), box);
    fees->setObjectName(QStringLiteral("feeBox"));
    auto* feeGrid = new QGridLayout(fees);
    // Each fee takes three cells: label, editor and a 元 label. For example, i=3 goes to row 1,
    // columns 3, 4 and 5.
    const QList<QPair<QString, QString>> fields = rentFeeFields(m_dm);
    for (int i = 0; i < fields.size(); ++i) {
        feeGrid->addWidget(new QLabel(fields[i].second + QStringLiteral("："), fees), i / 2, (i % 2) * 3);
        feeGrid->addWidget(amountBox(fees, fields[i].first, true), i / 2, (i % 2) * 3 + 1);
        feeGrid->addWidget(new QLabel(QStringLiteral("（元）"), fees), i / 2, (i % 2) * 3 + 2);
    }
    layout->addWidget(fees);

    auto* renewal = new QGroupBox(QStringLiteral("续租修改项目"), box);
    renewal->setObjectName(QStringLiteral("renewalBox"));
    auto* renewalGrid = new QGridLayout(renewal);
    QDateEdit* end = WindowParts::dateEdit(QStringLiteral("enddate"), renewal);
    end->setMaximumWidth(EditorWidth);
    m_binder->bind(end, QStringLiteral("enddate"));
    renewalGrid->addWidget(new QLabel(QStringLiteral("合同结束日期："), renewal), 0, 0);
    renewalGrid->addWidget(end, 0, 1);
    auto* newRent = new QLineEdit(renewal);
    newRent->setObjectName(QStringLiteral("fwzj_new"));
    newRent->setMaximumWidth(EditorWidth);
    m_binder->bindNumber(newRent, QStringLiteral("fwzj_new"));
    renewalGrid->addWidget(new QLabel(QStringLiteral("新的每月租金："), renewal), 1, 0);
    renewalGrid->addWidget(newRent, 1, 1);
    layout->addWidget(renewal);
    layout->addStretch();
    // The box stays disabled until edit mode enables it, so the current bill cannot be changed by
    // accident.
    box->setEnabled(false);
    return box;
}

QGroupBox* CollectionPage::buildUtilityEditor()
{
    QGroupBox* box = WindowParts::editorBox(QStringLiteral("收费信息框"), Module);
    auto* layout = new QVBoxLayout(box);
    auto* grid = new QGridLayout;
    int row = 0;
    const auto place = [&](const QString& label, QWidget* editor) { placeInPairs(grid, row++, label, editor); };
    // Labels are converted from UTF-8 and column names from Latin-1, matching the characters each
    // string holds.
    for (const auto& [label, column] : {std::pair{"房号：", "fw_code"}, std::pair{"客户名称：", "lxr"}, std::pair{"联系电话：", "lxdh"},
                                        std::pair{"结算时间：", "jfdate1"}, std::pair{"抄表月份：", "thismonth"}}) {
        auto* edit = new QLineEdit(box);
        edit->setObjectName(QString::fromLatin1(column));
        edit->setReadOnly(true);
        m_binder->bind(edit, QString::fromLatin1(column));
        place(QString::fromUtf8(label), edit);
    }
    place(QStringLiteral("应收金额："), amountBox(box, QStringLiteral("ysje"), false));
    auto* cycle = new QComboBox(box);
    cycle->setObjectName(QStringLiteral("jzlx"));
    cycle->addItems(RentTerms::cycles());
    m_binder->bind(cycle, QStringLiteral("jzlx"));
    place(QStringLiteral("收费类型："), cycle);
    layout->addLayout(grid);

    auto* fees = new QGroupBox(QStringLiteral("费用框"), box);
    fees->setObjectName(QStringLiteral("feeBox"));
    auto* feeGrid = new QGridLayout(fees);
    feeGrid->addWidget(new QLabel(QStringLiteral("用量"), fees), 0, 1);
    feeGrid->addWidget(new QLabel(QStringLiteral("单价"), fees), 0, 2);
    feeGrid->addWidget(new QLabel(QStringLiteral("倍率"), fees), 0, 3);
    feeGrid->addWidget(new QLabel(QStringLiteral("费用（元）"), fees), 0, 4);
    // Row 0 holds the headings, and slot k fills row k+1. Only the fee cell is editable; usage,
    // price and multiplier are shown read-only.
    for (int slot = 0; slot < 10; ++slot) {
        const UtilityBillColumn::MeterNames& meter = UtilityBillColumn::names(slot);
        feeGrid->addWidget(new QLabel(m_dm.setting(meter.captionKey) + QStringLiteral("用量："), fees), slot + 1, 0);
        feeGrid->addWidget(amountBox(fees, meter.usage, false), slot + 1, 1);
        feeGrid->addWidget(amountBox(fees, meter.price, false), slot + 1, 2);
        feeGrid->addWidget(amountBox(fees, meter.multiplier, false), slot + 1, 3);
        feeGrid->addWidget(amountBox(fees, meter.fee, true), slot + 1, 4);
    }
    layout->addWidget(fees);
    layout->addStretch();
    box->setEnabled(false);
    return box;
}

void CollectionPage::setEditing(bool editing)
{
    // Returns early when the save button's state already matches the requested one, so
    // ToggleEditMode is called only on a real change; repeated calls such as cancel after a failed
    // edit do nothing.
    if (m_frame->button(QStringLiteral("保存"))->isEnabled() == editing)
        return;
    ToggleEditMode(this, true);
}

// The print request carries the document name and record id with an empty third part.
void CollectionPage::print(const QString& document, int id) { Printing::print({document, id, {}}, this); }

void CollectionPage::collect()
{
    // Each step must succeed before the next one runs; a declined payment dialog stops the process
    // before collect is called.
    if (!Reported(m_desk.startCollecting(Clock::today())))
        return;
    if (!m_pay(*m_bills, m_desk, this))
        return;
    // The page kind is read before collect so the receipt name can be chosen afterwards.
    const bool rent = m_desk.page() == CollectionDesk::Page::Rent;
    const Result<int> collected = m_desk.collect(ProgramValues::current().CurrentOperator.name());
    if (!Reported(collected))
        return;
    setEditing(false);
    // The receipt uses the id returned by collect rather than the current row's id; zj1 is printed
    // for rent and sd1 for utilities.
    print(rent ? QStringLiteral("zj1") : QStringLiteral("sd1"), *collected);
}

TfrmSf::TfrmSf(TDM& dataModule, CollectionPage::PaymentDialog pay, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmSf"));
    setWindowTitle(QStringLiteral("租户交钱"));
    auto* layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_rent = new CollectionPage(dataModule, CollectionDesk::Page::Rent, pay, m_pages);
    m_utility = new CollectionPage(dataModule, CollectionDesk::Page::Utility, pay, m_pages);
    m_pages->addTab(m_rent, QStringLiteral("收取租金"));
    m_pages->addTab(m_utility, QStringLiteral("收水电费"));
    // Tab index 0 is the rent page and any other index is the utility page; a page re-lists its
    // bills on each switch to it.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) { (index == 0 ? m_rent : m_utility)->reload(); });
    layout->addWidget(m_pages);
    for (CollectionPage* page : {m_rent, m_utility}) {
        // Each page gets its own guard over its dataset. Saving and cancelling go through the
        // page's buttons, so the same checks and edit-mode changes apply as for a click.
        new UnsavedChangesGuard(
            this, page->bills(),
            [page] {
                page->button(QStringLiteral("保存"))->click();
                // The guard is told the save worked only when the dataset is no longer editing
                // after the click.
                return !page->bills().isEditing();
            },
            [page] { page->button(QStringLiteral("取消"))->click(); });
    }
    resize(1320, 690);
}
