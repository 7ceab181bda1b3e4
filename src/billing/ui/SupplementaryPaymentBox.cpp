/*
 * Builds the input box of a supplementary payment, binding each widget to a column of the payments
 * dataset through the box's own FieldBinder. Editable amount boxes call
 * SupplementaryPayment::amountChanged when left, and the received box calls receivedChanged
 * instead. Choosing a unit goes through the injected picker and unitChosen, after which the binder
 * refreshes every bound widget. The box keeps a reference to the payment, so the payment must
 * outlive it.
 */
#include "billing/ui/SupplementaryPaymentBox.h"

#include "billing/SupplementaryPayment.h"
#include "data/columns/FixedChargeColumns.h"
#include "data/columns/SupplementaryChargeColumns.h"
#include "data/columns/UtilityBillColumns.h"
#include "framework/Messages.h"
#include "runtime/TDM.h"
#include "widgets/FieldBinder.h"
#include "widgets/WindowParts.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Column = SupplementaryChargeColumn;

namespace {
// The n-th label and editor, two to a row.
void placePair(QGridLayout* grid, int n, const QString& label, QWidget* editor)
{
    grid->addWidget(new QLabel(label, editor->parentWidget()), n / 2, (n % 2) * 2, Qt::AlignRight);
    grid->addWidget(editor, n / 2, (n % 2) * 2 + 1);
}
} // namespace

SupplementaryPaymentBox::SupplementaryPaymentBox(TDM& dataModule, Dataset& payments, SupplementaryPayment& payment,
                                                 Pickers::UnitPicker chooseUnit, QWidget* parent)
    : QGroupBox(QStringLiteral("信息输入框"), parent), m_payment(payment), m_binder(new FieldBinder(payments, this))
{
    setObjectName(QStringLiteral("editorBox"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // Read-only boxes that only display their column through the binder.
    const auto shown = [this](const QString& column) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(column);
        edit->setReadOnly(true);
        m_binder->bind(edit, column);
        return edit;
    };
    // The unit code and the 选 button share one widget, so together they fill a single grid cell.
    auto* unitRow = new QWidget(this);
    auto* unitLayout = new QHBoxLayout(unitRow);
    unitLayout->setContentsMargins(0, 0, 0, 0);
    unitLayout->addWidget(shown(Column::UnitCode));
    auto* pick = new QPushButton(QStringLiteral("选"), unitRow);
    pick->setObjectName(QStringLiteral("chooseUnit"));
    // Keeps the button from becoming the dialog's default and reacting to Enter.
    pick->setAutoDefault(false);
    pick->setMaximumWidth(36);
    pick->setVisible(static_cast<bool>(chooseUnit));
    connect(pick, &QPushButton::clicked, this, [this, chooseUnit] {
        // The picker gets the top-level window as its parent. Nothing happens when it returns no
        // unit, and widgets refresh only if unitChosen succeeds.
        if (const auto chosen = chooseUnit(window()); chosen && Reported(m_payment.unitChosen(*chosen)))
            m_binder->refresh();
    });
    unitLayout->addWidget(pick);
    int n = 0;
    placePair(grid, n++, QStringLiteral("房号："), unitRow);
    placePair(grid, n++, QStringLiteral("客户名称："), shown(Column::Tenant));
    QDateEdit* day = WindowParts::dateEdit(Column::Paid, this);
    m_binder->bind(day, Column::Paid);
    placePair(grid, n++, QStringLiteral("收费日期："), day);
    placePair(grid, n++, QStringLiteral("加锁人："), shown(QStringLiteral("js_man")));
    // The carried-in balance is read-only and triggers no re-totalling.
    placePair(grid, n++, QStringLiteral("上次结余："), amountBox(this, Column::BalanceBefore, false));
    layout->addLayout(grid);
    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("expand20"));
    memo->setMaximumHeight(50);
    m_binder->bind(memo, Column::Details);
    auto* memoRow = new QHBoxLayout;
    memoRow->addWidget(new QLabel(QStringLiteral("详细说明："), this), 0, Qt::AlignTop);
    memoRow->addWidget(memo);
    layout->addLayout(memoRow);

    auto* fees = new QGroupBox(QStringLiteral("费用框"), this);
    fees->setObjectName(QStringLiteral("feeBox"));
    auto* feeGrid = new QGridLayout(fees);
    feeGrid->setVerticalSpacing(2);
    // The fee grid starts again at position 0. The order is deposit, rent, each meter fee, each
    // fixed charge, then the late fee, two to a row.
    n = 0;
    placePair(feeGrid, n++, QStringLiteral("押金："), amountBox(fees, Column::Deposit));
    placePair(feeGrid, n++, QStringLiteral("租金："), amountBox(fees, Column::Rent));
    for (const UtilityBillColumn::Meter& meter : UtilityBillColumn::Meters)
        placePair(feeGrid, n++, dataModule.setting(meter.captionKey) + QStringLiteral("费用："), amountBox(fees, meter.fee));
    for (const FixedChargeColumn::Charge& charge : FixedChargeColumn::Charges)
        placePair(feeGrid, n++, dataModule.setting(charge.captionKey) + QStringLiteral("："), amountBox(fees, charge.column));
    placePair(feeGrid, n++, QStringLiteral("滞纳金："), amountBox(fees, Column::LateFee));
    layout->addWidget(fees);

    auto* totals = new QGridLayout;
    // The received amount calls receivedChanged rather than amountChanged, so entering it does not
    // re-total the charges.
    QLineEdit* received = m_binder->numberBox(this, Column::Received, 120, [this] { m_payment.receivedChanged(); });
    received->setStyleSheet(QStringLiteral("QLineEdit { color: #b00000; font-weight: bold; }"));
    placePair(totals, 0, QStringLiteral("实收金额："), received);
    // The remaining balance is read-only, filled by the payment's totalling.
    placePair(totals, 1, QStringLiteral("本次结余："), amountBox(this, Column::Left, false));
    layout->addLayout(totals);
}

// The binder is also a child of this box; deleting it removes it from the children, so the base
// destructor does not delete it again.
SupplementaryPaymentBox::~SupplementaryPaymentBox() { delete m_binder; }

QWidget* SupplementaryPaymentBox::editorOf(const QString& column) const { return m_binder->editorOf(column); }

QLineEdit* SupplementaryPaymentBox::amountBox(QWidget* parent, const QString& column, bool editable)
{
    // An editable box re-totals when left; a read-only one gets an empty callback.
    QLineEdit* edit = m_binder->numberBox(parent, column, 120, editable ? std::function<void()>([this] { m_payment.amountChanged(); })
                                                                        : std::function<void()>());
    edit->setReadOnly(!editable);
    return edit;
}
