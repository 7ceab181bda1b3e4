/*
 * Builds two dialogs over a "bfy" dataset wrapped by a SupplementaryPayment. TfrmBfy lists the
 * payments of a date range in a grid with a footer count and money sums. It switches between
 * browsing and an entry box for new or corrected payments, and the grid menu and the buttons both
 * call the same search, startNew, edit, save, cancel and print handlers. TfrmBfy1 opens straight
 * on one new payment for a given unit, and after a good save it prints the voucher and closes.
 * Both report each step through Reported and stay as they are when a step fails.
 */
#include "billing/ui/TfrmBfy.h"

#include "billing/ui/SupplementaryPaymentBox.h"
#include "data/AuditedChanges.h"
#include "data/Dataset.h"
#include "data/columns/SupplementaryChargeColumns.h"
#include "data/DatasetModel.h"
#include "data/RecordLocks.h"
#include "data/columns/FixedChargeColumns.h"
#include "data/columns/UtilityBillColumns.h"
#include "framework/Clock.h"
#include "framework/Messages.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"
#include "widgets/DataGrid.h"
#include "widgets/FieldBinder.h"
#include "widgets/GridExport.h"
#include "widgets/Printing.h"
#include "widgets/RegisterFrame.h"
#include "widgets/WindowParts.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace Column = SupplementaryChargeColumn;

namespace {
using F = GridColumn::Format;
using Sum = GridColumn::Footer;

// The operator handed to remove, edit and save, and whose name is given to the record locks.
const Operator& who() { return ProgramValues::current().CurrentOperator; }
QString operatorName() { return who().name(); }

// A money column with a sum in the grid footer, used for every amount column below.
GridColumn money(const QString& column, const QString& caption) { return {column, caption, F::Money, Sum::Sum}; }
} // namespace

TfrmBfy::TfrmBfy(TDM& dataModule, Pickers::UnitPicker chooseUnit, QWidget* parent)
    : QDialog(parent), m_dm(dataModule), m_payments(std::make_unique<Dataset>(dataModule.db(), QStringLiteral("bfy"))),
      m_payment(*m_payments)
{
    setObjectName(QStringLiteral("TfrmBfy"));
    setWindowTitle(QStringLiteral("中途补交费用"));
    QList<GridColumn> columns{{Column::Paid, QStringLiteral("收费日期"), F::Date, Sum::Count, QStringLiteral("记录数：")},
                              {Column::Office, QStringLiteral("管理处")},
                              {Column::UnitCode, QStringLiteral("房号")},
                              {Column::Company, QStringLiteral("对应企业")},
                              {Column::Tenant, QStringLiteral("客户名称")},
                              money(Column::BalanceBefore, QStringLiteral("上次结余")),
                              money(Column::Received, QStringLiteral("实收金额")),
                              money(Column::Left, QStringLiteral("本次结余")),
                              money(Column::Deposit, QStringLiteral("押金")),
                              money(Column::Rent, QStringLiteral("租金"))};
    // Columns 0 to 9 are the ten fixed ones above, so the four meter fee columns land at indices
    // 10 to 13.
    for (int slot = 0; slot < 4; ++slot)
        columns << money(UtilityBillColumn::Meters[slot].fee, dataModule.setting(UtilityBillColumn::Meters[slot].captionKey) + QStringLiteral("费用"));
    // One money column per fixed charge, captioned from the data module's settings.
    for (const FixedChargeColumn::Charge& charge : FixedChargeColumn::Charges)
        columns << money(charge.column, dataModule.setting(charge.captionKey));
    columns << money(Column::LateFee, QStringLiteral("滞纳金")) << GridColumn{Column::Details, QStringLiteral("详细说明")}
            << GridColumn{QStringLiteral("js_man"), QStringLiteral("加锁人")}
            << GridColumn{QStringLiteral("js_date"), QStringLiteral("加锁/解锁时间"), F::DateTime};
    m_model = new DatasetModel(*m_payments, columns, this);
    m_grid = new DataGrid(m_model, this);
    // Hides the four meter fee columns at indices 10 to 13. A column inserted before them would
    // shift this, and the wrong ones would be hidden.
    for (int slot = 0; slot < 4; ++slot)
        m_grid->view()->setColumnHidden(10 + slot, true);

    m_frame = new RegisterFrame(this, 0);
    m_frame->searchBox()->setTitle(QStringLiteral("查询条件"));
    auto* dates = new QHBoxLayout;
    m_from = WindowParts::dateEdit(QStringLiteral("fromDate"), m_frame->searchBox());
    m_to = WindowParts::dateEdit(QStringLiteral("toDate"), m_frame->searchBox());
    // Both dates start at today, so the first search covers only today's payments.
    m_from->setDate(Clock::today());
    m_to->setDate(Clock::today());
    dates->addWidget(new QLabel(QStringLiteral("开始日期："), m_frame->searchBox()));
    dates->addWidget(m_from);
    dates->addWidget(new QLabel(QStringLiteral("结束日期："), m_frame->searchBox()));
    dates->addWidget(m_to);
    m_frame->addToSearchRow(dates);
    // The order of these two fields fixes their indices: search() reads the unit code from
    // searchEdit(0) and the tenant from searchEdit(1).
    m_frame->addSearchField(QStringLiteral("房号"));
    m_frame->addSearchField(QStringLiteral("客户名称"));
    m_frame->addSearchButton(QStringLiteral("查询显示"), QStringLiteral("search"), [this] { search(); });

    // Created without a parent and given references to the dataset and the payment; it stays
    // disabled until setEditing(true), and the destructor deletes it explicitly.
    m_box = new SupplementaryPaymentBox(dataModule, *m_payments, m_payment, std::move(chooseUnit));
    m_box->setEnabled(false);

    const auto exportList = [this] { ExportGrid(*m_model, this); };
    m_frame->addButton(QStringLiteral("导出"), QStringLiteral("export"), exportList);
    m_frame->addButton(QStringLiteral("入住收据"), QStringLiteral("printReceipt"), [this] { print(QStringLiteral("receipt")); });
    m_frame->addButton(QStringLiteral("普通收费单"), QStringLiteral("printVoucher"), [this] { print(QStringLiteral("bfy")); });
    m_frame->addStretch();
    m_frame->addButton(QStringLiteral("新增"), QStringLiteral("add"), [this] { startNew(); });
    m_frame->addButton(QStringLiteral("编辑"), QStringLiteral("edit"), [this] { edit(); });
    m_frame->addButton(QStringLiteral("删除"), QStringLiteral("delete"),
                       [this] { Reported(m_payment.remove(who(), Messages::asker())); });
    // 保存 and 取消 start disabled; only setEditing(true) enables them.
    m_frame->addButton(QStringLiteral("保存"), QStringLiteral("save"), [this] { save(); })->setEnabled(false);
    m_frame->addButton(QStringLiteral("取消"), QStringLiteral("cancel"), [this] { cancel(); })->setEnabled(false);

    m_menu = new QMenu(this);
    // Each menu entry clicks the button with the same caption, so the menu runs exactly the
    // button's handler.
    for (const auto& [text, caption] : {std::pair{"新增", "新增"}, std::pair{"编辑", "编辑"}, std::pair{"删除", "删除"}})
        connect(m_menu->addAction(QString::fromUtf8(text)), &QAction::triggered, button(QString::fromUtf8(caption)), &QPushButton::click);
    connect(m_menu->addAction(QStringLiteral("用Excel导出数据")), &QAction::triggered, this, exportList);
    m_menu->addSeparator();
    connect(m_menu->addAction(QStringLiteral("数据加锁,只许本人操作")), &QAction::triggered, this,
            [this] { Reported(RecordLocks::Lock(*m_payments, operatorName())); });
    connect(m_menu->addAction(QStringLiteral("数据解锁,大家可修改数据")), &QAction::triggered, this,
            [this] { Reported(RecordLocks::Unlock(*m_payments, operatorName())); });
    m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu pops up at the click point, mapped from viewport coordinates to the screen.
    connect(m_grid->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_grid->view()->viewport()->mapToGlobal(at)); });

    auto* note = new QLabel(QStringLiteral("备注：如有上次结余的数据，进行修改或删除，记的到【房屋信息强行变更】功能里手工纠正结余。"), this);
    note->setObjectName(QStringLiteral("note"));
    note->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_frame->place(m_grid, m_box, RegisterFrame::EntryPlace::Beside, 470);
    // The cast takes the dialog's layout to be a QVBoxLayout once place has run; index 0 puts the
    // red note above everything else.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, note);
    m_frame->guardUnsavedChanges(*m_payments);
    // The first search runs with the default dates, after the unsaved-changes guard is attached to
    // the payment dataset.
    search();
    resize(1320, 690);
}

// The box holds references to m_payment and *m_payments. Members are destroyed before QDialog's
// destructor deletes child widgets, so deleting it here removes it while both still exist.
TfrmBfy::~TfrmBfy() { delete m_box; }

QPushButton* TfrmBfy::button(const QString& caption) const { return m_frame->button(caption); }

void TfrmBfy::search()
{
    Reported(m_payment.search(m_frame->searchEdit(0)->text(), m_frame->searchEdit(1)->text(), m_from->date(), m_to->date()));
}

// While a payment is entered only the input box, 保存 and 取消 take input.
void TfrmBfy::setEditing(bool editing)
{
    for (QWidget* browsing : {static_cast<QWidget*>(m_frame->searchBox()), static_cast<QWidget*>(m_grid)})
        browsing->setEnabled(!editing);
    for (const char* caption : {"导出", "新增", "编辑", "删除"})
        button(QString::fromUtf8(caption))->setEnabled(!editing);
    // The menu actions are switched too, since they click the list buttons and lock or unlock
    // records.
    for (QAction* action : m_menu->actions())
        action->setEnabled(!editing);
    m_box->setEnabled(editing);
    button(QStringLiteral("保存"))->setEnabled(editing);
    button(QStringLiteral("取消"))->setEnabled(editing);
}

void TfrmBfy::startNew()
{
    // A refused start is reported and leaves the dialog browsing; on success editing begins with
    // focus in the deposit field.
    if (!Reported(m_payment.startNew(Clock::today())))
        return;
    setEditing(true);
    m_box->editorOf(Column::Deposit)->setFocus();
}

void TfrmBfy::edit()
{
    // Edit is given the current operator; a refusal keeps the dialog browsing.
    if (!Reported(m_payment.edit(who())))
        return;
    setEditing(true);
    m_box->editorOf(Column::Deposit)->setFocus();
}

void TfrmBfy::save()
{
    // Focus moves to the details editor first, so whichever editor held it loses focus before the
    // numbers are checked.
    m_box->editorOf(Column::Details)->setFocus();
    if (!Reported(m_box->binder().checkNumbers()))
        return;
    // State Edit means an existing payment is being changed, and only that case asks the
    // correction question; a No keeps the box open with the typed values, while payments in any
    // other state go straight to save.
    const bool correction = m_payments->state() == Dataset::State::Edit;
    if (correction && !Messages::current().ask(AuditedChanges::correctionQuestion(*m_payments)))
        return;
    // A failed save stays in editing mode so the input can be corrected.
    if (!Reported(m_payment.save(who())))
        return;
    setEditing(false);
}

void TfrmBfy::cancel()
{
    // Cancel always leaves editing mode, whatever cancel did with the record.
    m_payment.cancel();
    setEditing(false);
}

void TfrmBfy::print(const QString& document)
{
    if (m_payments->isEmpty()) {
        Messages::current().warn(QStringLiteral("没有数据打印"));
        return;
    }
    // The receipt is printed for the payment's unit and every other document for the payment
    // itself: print("receipt") passes UnitId, print("bfy") passes Id, both read from the current
    // row.
    const int id = m_payments->integer(document == QLatin1String("receipt") ? Column::UnitId : Column::Id);
    Printing::print({document, id, {}}, this);
}

TfrmBfy1::TfrmBfy1(TDM& dataModule, const SelectedUnit& unit, QWidget* parent)
    : QDialog(parent), m_payments(std::make_unique<Dataset>(dataModule.db(), QStringLiteral("bfy"))), m_payment(*m_payments)
{
    setObjectName(QStringLiteral("TfrmBfy1"));
    setWindowTitle(QStringLiteral("中途补交费用"));
    auto* layout = new QVBoxLayout(this);
    // Here the box gets no unit picker and is parented to the dialog, because the unit comes from
    // the constructor.
    m_box = new SupplementaryPaymentBox(dataModule, *m_payments, m_payment, {}, this);
    layout->addWidget(m_box);
    QList<QPushButton*> buttons;
    layout->addLayout(WindowParts::buttonRow(this, {QStringLiteral("保存")}, &buttons));
    m_save = buttons[0];
    m_save->setObjectName(QStringLiteral("save"));
    connect(m_save, &QPushButton::clicked, this, &TfrmBfy1::save);
    // The unit is applied only when the new record started; either way the binder refresh shows
    // the record's values before focus goes to the deposit.
    if (Reported(m_payment.startNew(Clock::today())))
        Reported(m_payment.unitChosen(unit));
    m_box->binder().refresh();
    m_box->editorOf(Column::Deposit)->setFocus();
}

// Deleted here for the same reason as in TfrmBfy: the box refers to m_payment and *m_payments,
// which are destroyed before QDialog deletes its children.
TfrmBfy1::~TfrmBfy1() { delete m_box; }

void TfrmBfy1::save()
{
    m_box->editorOf(Column::Details)->setFocus();
    // A bad number stops before the save. Only after a good save is the voucher printed with the
    // new payment's Id and the dialog accepted; any failure leaves it open.
    if (!Reported(m_box->binder().checkNumbers()) || !Reported(m_payment.save(who())))
        return;
    Printing::print({QStringLiteral("bfy"), m_payments->integer(Column::Id), {}}, this);
    accept();
}
