/*
 * Builds the window for correcting, deleting and reprinting check-out records on top of
 * CorrectionWindow. The grid columns and the editor box are assembled here, with meter and
 * fixed-charge captions read from the settings, so the grid's columns depend on the settings at
 * construction. Each amount box in the editor recomputes the refund when left while the record is
 * being edited. Saving goes through CheckOutCorrection::save with the office's whole-yuan rule,
 * and reprint prints the statement of the current row.
 */
#include "billing/ui/TfrmSfTf1.h"

#include "billing/CheckOut.h"
#include "billing/CheckOutCorrection.h"
#include "data/Dataset.h"
#include "data/columns/CheckOutColumns.h"
#include "data/columns/FixedChargeColumns.h"
#include "data/columns/UtilityBillColumns.h"
#include "framework/Messages.h"
#include "runtime/ModuleCodes.h"
#include "runtime/TDM.h"
#include "widgets/FieldBinder.h"
#include "widgets/Printing.h"
#include "widgets/RegisterFrame.h"
#include "widgets/WindowParts.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
using F = GridColumn::Format;
using Sum = GridColumn::Footer;
namespace Column = CheckOutColumn;
using UtilityBillColumn::Meters;

// Builds the grid's column list in display order: the unit and tenant columns, the check-out
// amounts, then the meter fees, the fixed charges, and the date and lock columns last. The first
// column's footer counts the rows under the label 退房数.
QList<GridColumn> gridColumns(const TDM& dm)
{
    QList<GridColumn> columns{{QStringLiteral("glc"), QStringLiteral("管理处"), F::Text, Sum::Count, QStringLiteral("退房数：")},
                              {QStringLiteral("fw_code"), QStringLiteral("房号")},
                              // The tenant's name, then the person typed as 联系人 at check-in (kept in qymc).
                              {QStringLiteral("lxr"), QStringLiteral("客户名称")},
                              {QStringLiteral("qymc"), QStringLiteral("联系人")},
                              {QStringLiteral("jzlx"), QStringLiteral("收费类型")},
                              {QStringLiteral("fwzj"), QStringLiteral("每月租金"), F::Money},
                              {Column::Refund, QStringLiteral("退还金额"), F::Money},
                              {Column::CheckOutDate, QStringLiteral("退房日期"), F::Date},
                              {Column::Deposit, QStringLiteral("应退押金"), F::Money},
                              {Column::Penalty, QStringLiteral("违约金"), F::Money},
                              {Column::RentDue, QStringLiteral("应收租金"), F::Money}};
    // Only meter slots 0 to 3 get a grid column, each captioned with its setting plus 费用, whereas
    // the editor box below shows a fee for every entry of Meters.
    for (int slot = 0; slot < 4; ++slot)
        columns << GridColumn{Meters[slot].fee, dm.setting(Meters[slot].captionKey) + QStringLiteral("费用"), F::Money};
    for (const FixedChargeColumn::Charge& charge : FixedChargeColumn::Charges)
        columns << GridColumn{charge.column, dm.setting(charge.captionKey), F::Money};
    columns << GridColumn{Column::RefundDate, QStringLiteral("收费日期"), F::Date}
            << GridColumn{QStringLiteral("js_man"), QStringLiteral("加锁人")}
            << GridColumn{QStringLiteral("js_date"), QStringLiteral("加锁/解锁时间"), F::DateTime};
    return columns;
}
} // namespace

// Everything CorrectionWindow needs, including the columns from gridColumns, is built before the
// body runs, so the captions come from the settings at the moment the window is opened.
TfrmSfTf1::TfrmSfTf1(TDM& dataModule, QWidget* parent)
    : CorrectionWindow(dataModule,
                       {QStringLiteral("TfrmSfTf1"), QStringLiteral("退房信息纠正"), ModuleCode::CheckOutCorrection, Column::Refund,
                        CheckOutCorrection::DeleteQuestion, gridColumns(dataModule), QStringLiteral("退房编辑"), QStringLiteral("数据导出")},
                       parent)
{
    // This is search field 0, and the 查询显示 button reads its text as the unit number to filter on.
    m_frame->addSearchField(QStringLiteral("房号"));
    m_frame->addSearchButton(QStringLiteral("查询显示"), QStringLiteral("search"),
                             [this] { list(CheckOutCorrection::checkOuts(m_frame->searchEdit(0)->text())); });
    m_frame->addSearchButton(QStringLiteral("全部数据"), QStringLiteral("showAll"), [this] { list(CheckOutCorrection::checkOuts()); });
    m_frame->addSearchButton(QStringLiteral("补打退房单"), QStringLiteral("reprint"), [this] { reprint(); });
    // The editor must exist before the first listing so that the bound editors have something to
    // show for the current row.
    finish(buildEditor(), 520);
    // The window opens showing every check-out, the same list the 全部数据 button gives.
    list(CheckOutCorrection::checkOuts());
}

// Lays out the editor as label and editor pairs, two pairs per grid row, numbered in order by n.
// Read-only fields come first, then the two dates, the refund, the deducted amounts, and a
// separate fee box.
QGroupBox* TfrmSfTf1::buildEditor()
{
    QGroupBox* box = newEditorBox(QStringLiteral("退房信息框"));
    auto* layout = new QVBoxLayout(box);
    auto* grid = new QGridLayout;
    int n = 0;
    for (const auto& [label, column] : {std::pair{"房号：", "fw_code"}, std::pair{"客户名称：", "lxr"}, std::pair{"联系人：", "qymc"}, std::pair{"收费类型：", "jzlx"},
                                        std::pair{"每月房租：", "fwzj"}, std::pair{"加锁人：", "js_man"}})
        placePair(grid, n++, 2, QString::fromUtf8(label), shownBox(box, QString::fromLatin1(column)));
    // The date editors are bound straight to the record, so changing them does not recompute the
    // refund.
    for (const auto& [label, column] : {std::pair{"财务退房日期：", Column::CheckOutDate}, std::pair{"收费日期：", Column::RefundDate}}) {
        QDateEdit* date = WindowParts::dateEdit(column, box);
        m_binder->bind(date, column);
        placePair(grid, n++, 2, QString::fromUtf8(label), date);
    }
    // The refund is what the deposit leaves after everything taken from it.
    placePair(grid, n++, 2, QStringLiteral("财务退还金额："), shownBox(box, Column::Refund));
    // Each of these four amounts is a takenBox, so leaving any of them recalculates the refund
    // from the current record.
    for (const auto& [label, column] : {std::pair{"上次结余：", Column::Balance}, std::pair{"应退押金：", Column::Deposit},
                                        std::pair{"应收房租：", Column::RentDue}, std::pair{"违约金：", Column::Penalty}})
        placePair(grid, n++, 2, QString::fromUtf8(label), takenBox(box, column));
    layout->addLayout(grid);

    auto* fees = new QGroupBox(QStringLiteral("费用框"), box);
    fees->setObjectName(QStringLiteral("feeBox"));
    auto* feeGrid = new QGridLayout(fees);
    // n starts again at 0 because the fee box has its own grid, so its first pair sits at the top
    // left.
    n = 0;
    for (const UtilityBillColumn::Meter& meter : Meters)
        placePair(feeGrid, n++, 2, m_dm.setting(meter.captionKey) + QStringLiteral("费用："), takenBox(fees, meter.fee));
    for (const FixedChargeColumn::Charge& charge : FixedChargeColumn::Charges)
        placePair(feeGrid, n++, 2, m_dm.setting(charge.captionKey) + QStringLiteral("："), takenBox(fees, charge.column));
    layout->addWidget(fees);

    // The memo is capped at 60 pixels high so the fee box above keeps its room.
    auto* memo = new QPlainTextEdit(box);
    memo->setObjectName(QStringLiteral("memo"));
    memo->setMaximumHeight(60);
    m_binder->bind(memo, QStringLiteral("memo"));
    layout->addWidget(new QLabel(QStringLiteral("详细说明："), box));
    layout->addWidget(memo);
    layout->addStretch();
    return box;
}

// Creates a 130-wide number box bound to the column. On leaving it, the refund is recomputed by
// CheckOut::refund from the whole record under the whole-yuan rule, but only while the record is
// in edit state, so merely browsing rows never writes to it.
QLineEdit* TfrmSfTf1::takenBox(QWidget* parent, const QString& column)
{
    return m_binder->numberBox(parent, column, 130, [this] {
        if (records().isEditing())
            records().setField(Column::Refund, CheckOut::refund(records(), m_dm.rules().wholeYuan));
    });
}

// The whole-yuan rule is passed to save, so a saved correction is rounded the same way as the
// refund shown while editing.
Status TfrmSfTf1::saveCorrection(Dataset& records, const Operator& who)
{
    return CheckOutCorrection::save(records, who, m_dm.rules().wholeYuan);
}

void TfrmSfTf1::reprint()
{
    // A current row without fw_id is refused as well as an empty list, because there is no unit to
    // print for.
    if (records().isEmpty() || records().value(QStringLiteral("fw_id")).isNull()) {
        Messages::current().warn(QStringLiteral("没有数据打印"));
        return;
    }
    // Prints the Check-out statement for the current row, identified by its id.
    Printing::print({QStringLiteral("Check-out"), records().integer(QStringLiteral("id")), {}}, this);
}
