/*
 * Runs the check-out settlement for one let unit over a "tf" Dataset driven by a CheckOut object.
 * The constructor first starts the check-out with the unit, its last reading and its final meters.
 * It then builds editors bound through a FieldBinder, and editable amount boxes call
 * amountsChanged. Confirm checks the typed numbers, asks CheckOut to confirm, prints the statement
 * when required, and then accepts. If starting failed, confirm does nothing and only cancel closes
 * the dialog.
 */
#include "billing/ui/TfrmSfTf.h"

#include "data/Dataset.h"
#include "data/columns/CheckOutColumns.h"
#include "data/columns/FixedChargeColumns.h"
#include "data/columns/UtilityBillColumns.h"
#include "framework/Messages.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"
#include "widgets/FieldBinder.h"
#include "widgets/Printing.h"
#include "widgets/WindowParts.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
namespace Column = CheckOutColumn;
using UtilityBillColumn::Meters;
} // namespace

TfrmSfTf::TfrmSfTf(TDM& dataModule, const SelectedUnit& unit, const CheckOut::LastReading& last, const CheckOut::FinalMeters& meters,
                   QWidget* parent)
    : QDialog(parent), m_dm(dataModule), m_record(std::make_unique<Dataset>(dataModule.db(), QStringLiteral("tf"))),
      m_checkOut(*m_record, dataModule.rules())
{
    setObjectName(QStringLiteral("TfrmSfTf"));
    setWindowTitle(QStringLiteral("退房处理"));
    // The start runs before any editor is bound, and its success is kept in m_started because
    // confirm refuses to act without it.
    m_started = Reported(m_checkOut.start(unit, last, meters, ProgramValues::current().CurrentOperator.name()));
    m_binder = new FieldBinder(*m_record, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WindowParts::titleLabel(QStringLiteral("退房结算"), 6, this));

    auto* tenancy = new QGroupBox(QStringLiteral("退房信息"), this);
    tenancy->setObjectName(QStringLiteral("tenancyBox"));
    auto* tenancyGrid = new QGridLayout(tenancy);
    // n counts placed fields within one box and is reset to 0 before each new box; this box puts
    // three pairs per row.
    int n = 0;
    for (const auto& [label, column] : {std::pair{"房号：", "fw_code"}, std::pair{"客户名称：", "lxr"}, std::pair{"联系人：", "qymc"},
                                        std::pair{"联系电话：", "lxdh"}, std::pair{"收费类型：", "jzlx"}}) {
        auto* shown = new QLineEdit(tenancy);
        shown->setObjectName(QString::fromLatin1(column));
        shown->setReadOnly(true);
        m_binder->bind(shown, QString::fromLatin1(column));
        placePair(tenancyGrid, n++, 3, QString::fromUtf8(label), shown);
    }
    placePair(tenancyGrid, n++, 3, QStringLiteral("每月房租："), amountBox(tenancy, QStringLiteral("fwzj"), false));
    for (const auto& [label, column] : {std::pair{"退房日期：", Column::CheckOutDate}, std::pair{"财务退费日期：", Column::RefundDate}}) {
        QDateEdit* date = WindowParts::dateEdit(column, tenancy);
        m_binder->bind(date, column);
        placePair(tenancyGrid, n++, 3, QString::fromUtf8(label), date);
    }
    placePair(tenancyGrid, n++, 3, QStringLiteral("上次结余："), amountBox(tenancy, Column::Balance, false));
    layout->addWidget(tenancy);

    auto* utilities = new QGroupBox(QStringLiteral("水电费用"), this);
    utilities->setObjectName(QStringLiteral("meterBox"));
    auto* meterGrid = new QGridLayout(utilities);
    meterGrid->setVerticalSpacing(2);
    // Five slots per column block, each block eight grid columns wide (four label and editor
    // pairs). For example, slot 7 goes to row 2 with base 8, so its labels sit in columns 8, 10,
    // 12 and 14.
    for (int slot = 0; slot < CheckOut::MeterCount; ++slot) {
        const QString name = m_dm.setting(Meters[slot].captionKey);
        const int row = slot % 5;
        const int base = (slot / 5) * 8;
        // The previous reading and fee columns come from UtilityBillColumn::Meters, while the
        // final reading and usage columns come from CheckOutColumn::Meters.
        const std::pair<QString, QWidget*> cells[] = {
            {name + QStringLiteral("前刻度："), amountBox(utilities, Meters[slot].previous, false)},
            {QStringLiteral("现刻度："), amountBox(utilities, Column::Meters[slot].finalReading, false)},
            {QStringLiteral("用量："), amountBox(utilities, Column::Meters[slot].usage, true)},
            {QStringLiteral("费用："), amountBox(utilities, Meters[slot].fee, true)}};
        for (int c = 0; c < 4; ++c) {
            meterGrid->addWidget(new QLabel(cells[c].first, utilities), row, base + c * 2, Qt::AlignRight);
            meterGrid->addWidget(cells[c].second, row, base + c * 2 + 1);
        }
    }
    layout->addWidget(utilities);

    auto* fixed = new QGroupBox(QStringLiteral("其它费用"), this);
    fixed->setObjectName(QStringLiteral("feeBox"));
    auto* fixedGrid = new QGridLayout(fixed);
    n = 0;
    for (const FixedChargeColumn::Charge& charge : FixedChargeColumn::Charges)
        placePair(fixedGrid, n++, 4, m_dm.setting(charge.captionKey) + QStringLiteral("："), amountBox(fixed, charge.column, true));
    layout->addWidget(fixed);

    auto* settlement = new QGroupBox(QStringLiteral("押金结算"), this);
    settlement->setObjectName(QStringLiteral("settlementBox"));
    auto* settlementGrid = new QGridLayout(settlement);
    n = 0;
    placePair(settlementGrid, n++, 4, QStringLiteral("应退押金："), amountBox(settlement, Column::Deposit, true));
    placePair(settlementGrid, n++, 4, QStringLiteral("应收房租："), amountBox(settlement, Column::RentDue, true));
    placePair(settlementGrid, n++, 4, QStringLiteral("违约金："), amountBox(settlement, Column::Penalty, true));
    // A typed refund stands until another amount is left.
    QLineEdit* refund = amountBox(settlement, Column::Refund, false);
    refund->setReadOnly(false);
    refund->setStyleSheet(QStringLiteral("QLineEdit { color: #b00000; font-weight: bold; }"));
    placePair(settlementGrid, n++, 4, QStringLiteral("财务退还金额："), refund);
    placePair(settlementGrid, n++, 4, QStringLiteral("其中中途补交押金："), amountBox(settlement, Column::DepositsPaidLater, false));
    auto* memo = new QPlainTextEdit(settlement);
    memo->setObjectName(QStringLiteral("memo"));
    memo->setMaximumHeight(56);
    m_binder->bind(memo, QStringLiteral("memo"));
    // With four pairs per row, the five settlement fields fill rows 0 and 1, so the memo starts on
    // row 2 and spans seven columns.
    settlementGrid->addWidget(new QLabel(QStringLiteral("详细说明："), settlement), 2, 0, Qt::AlignRight | Qt::AlignTop);
    settlementGrid->addWidget(memo, 2, 1, 1, 7);
    layout->addWidget(settlement);

    QList<QPushButton*> buttons;
    layout->addLayout(WindowParts::buttonRow(this, {QStringLiteral("确定"), QStringLiteral("取消")}, &buttons));
    m_confirm = buttons[0];
    m_confirm->setObjectName(QStringLiteral("ok"));
    buttons[1]->setObjectName(QStringLiteral("cancel"));
    connect(m_confirm, &QPushButton::clicked, this, &TfrmSfTf::confirm);
    connect(buttons[1], &QPushButton::clicked, this, &QDialog::reject);
    // Refresh runs after every editor is bound, so all of them show the values the started
    // check-out put in the record.
    m_binder->refresh();
    // Focus goes to the rent-due amount if an editor is bound to that column.
    if (QWidget* rentDue = editorOf(Column::RentDue))
        rentDue->setFocus();
    resize(1180, 640);
}

TfrmSfTf::~TfrmSfTf() { delete m_binder; }

QWidget* TfrmSfTf::editorOf(const QString& column) const { return m_binder->editorOf(column); }

QLineEdit* TfrmSfTf::amountBox(QWidget* parent, const QString& column, bool editable)
{
    // Editable boxes pass a callback that calls amountsChanged; read-only boxes pass an empty
    // function.
    QLineEdit* edit = m_binder->numberBox(parent, column, 100, editable ? std::function<void()>([this] { m_checkOut.amountsChanged(); })
                                                                       : std::function<void()>());
    edit->setReadOnly(!editable);
    return edit;
}

void TfrmSfTf::placePair(QGridLayout* grid, int n, int perRow, const QString& label, QWidget* editor)
{
    // Example with perRow 3: n=4 goes to row 1, with the label in column 2 and the editor in
    // column 3.
    grid->addWidget(new QLabel(label, editor->parentWidget()), n / perRow, (n % perRow) * 2, Qt::AlignRight);
    grid->addWidget(editor, n / perRow, (n % perRow) * 2 + 1);
}

void TfrmSfTf::confirm()
{
    // Checks short-circuit in order: a failed start, bad numbers or a refused confirm each stop
    // the process before anything is printed or accepted.
    if (!m_started || !Reported(m_binder->checkNumbers()) || !Reported(m_checkOut.confirm()))
        return;
    // The statement is printed with the record's id only when the check-out asks for it; the
    // dialog is accepted either way.
    if (m_checkOut.printsStatement())
        Printing::print({QStringLiteral("Check-out"), m_record->integer(QStringLiteral("id")), {}}, this);
    accept();
}
