/*
 * Defines the statement and browse windows built on QueryWindow: each constructor adds its filters
 * and tool buttons, lists its grid columns and calls finish, and each query() checks its input,
 * regenerates a work table where the report needs one, and loads the grid through fill. The
 * per-record and daily statements both rebuild the ledger with LedgerBuilder for the chosen range
 * before reading it; the yearly statement rebuilds start_month through YearStatement. The daily
 * and yearly windows open the per-record statement as their detail view, and the per-record one
 * opens the batch lock dialog, requerying once it closes.
 */
#include "reports/ui/StatementWindows.h"

#include "data/Database.h"
#include "data/Dataset.h"
#include "data/GridStyles.h"
#include "data/columns/FixedChargeColumns.h"
#include "data/columns/UtilityBillColumns.h"
#include "framework/Clock.h"
#include "framework/Messages.h"
#include "reports/LedgerBuilder.h"
#include "reports/YearStatement.h"
#include "reports/ui/Tfrm_pljs.h"
#include "runtime/TDM.h"
#include "widgets/Printing.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QSpinBox>

namespace {
using F = GridColumn::Format;
using Sum = GridColumn::Footer;

// Money-formatted column whose footer sums the column; style is passed through unchanged and
// defaults to 0.
GridColumn money(const QString& column, const QString& caption, int style = 0)
{
    return {column, caption, F::Money, Sum::Sum, QString(), style};
}

// Day one of the given day's month, used as the default start of a range.
QDate firstOfMonth(const QDate& day) { return QDate(day.year(), day.month(), 1); }

// The ledger's charge columns: rent, deposits, penalty, the meters, the fixed charges, late fee,
// other income and other expenses.
QList<GridColumn> ledgerCharges(const TDM& dm)
{
    QList<GridColumn> columns{money(QStringLiteral("zj"), QStringLiteral("租金")), money(QStringLiteral("cqgf"), QStringLiteral("押金")),
                              money(QStringLiteral("dj"), QStringLiteral("定金")), money(QStringLiteral("wyj"), QStringLiteral("违约金"))};
    // The ledger's meter columns in the bills' slot order.
    const char* const meters[] = {"rsf", "lsf", "df", "mqf", "rsf1", "rsf2", "rsf3", "rsf4", "rsf5", "rsf6"};
    // Slot i pairs the ledger's own column name with the caption of the bill meter in slot i, so
    // the names here must stay in the order of UtilityBillColumn::Meters; the meter's caption
    // setting gets 费用 appended.
    for (int slot = 0; slot < 10; ++slot)
        columns << money(QString::fromLatin1(meters[slot]), dm.setting(UtilityBillColumn::Meters[slot].captionKey) + QStringLiteral("费用"));
    // Likewise the eight fixed-charge columns follow FixedChargeColumn::Charges by position, while
    // their column names are the ledger's, not the bill's.
    const char* const fees[] = {"dsf", "qtf", "field1", "field2", "field3", "field4", "field5", "field6"};
    for (int i = 0; i < 8; ++i)
        columns << money(QString::fromLatin1(fees[i]), dm.setting(FixedChargeColumn::Charges[i].captionKey));
    columns << money(QStringLiteral("znj"), QStringLiteral("滞纳金")) << money(QStringLiteral("pcf"), QStringLiteral("其他收入"))
            << money(QStringLiteral("wh"), QStringLiteral("其他支出"));
    return columns;
}

// The utility fees of a bill or check-out (its ten meters) and its fixed charges.
QList<GridColumn> billCharges(const TDM& dm, bool meters, bool fixed)
{
    // Unlike the ledger lists, these use each meter's and charge's own column names, so they fit
    // rows that store fees under the bill's names; either group can be left out.
    QList<GridColumn> columns;
    if (meters)
        for (const UtilityBillColumn::Meter& meter : UtilityBillColumn::Meters)
            columns << money(meter.fee, dm.setting(meter.captionKey) + QStringLiteral("费用"));
    if (fixed)
        for (const FixedChargeColumn::Charge& charge : FixedChargeColumn::Charges)
            columns << money(charge.column, dm.setting(charge.captionKey));
    return columns;
}

Status refuseReversed(const QDate& from, const QDate& to, const QString& message)
{
    // Equal dates pass, so a one-day range is allowed; only a start after the end is refused, with
    // the given message.
    return from > to ? Status::failure(message) : Status::success();
}

Status buildLedger(TDM& dm, const QDate& from, const QDate& to)
{
    QString error;
    // On failure the builder's error is appended to a message saying the grid still shows the last
    // result.
    if (!LedgerBuilder(dm.db()).build(from, to, &error))
        return Status::failure(QStringLiteral("对账数据没有生成，显示的仍是上次的结果：") + error);
    return Status::success();
}

// Reads the first eight characters of the key as yyyyMMdd; text that does not fit gives an invalid
// QDate.
QDate dayOf(const QVariant& key) { return QDate::fromString(key.toString().left(8), QStringLiteral("yyyyMMdd")); }
} // namespace

TfrmStat_mx::TfrmStat_mx(TDM& dataModule, const QDate& from, const QDate& to, const QString& unitCode, QWidget* parent)
    : QueryWindow(dataModule, QStringLiteral("TfrmStat_mx"), QStringLiteral("今天情况"), parent)
{
    // The caller's range and room number seed the filters, which is how the daily and yearly
    // statements open this window on one day or on one unit's year; an empty unitCode leaves the
    // room filter blank.
    m_from = addDate(QStringLiteral("开始日期："), QStringLiteral("fromDate"), from);
    m_to = addDate(QStringLiteral("结束日期："), QStringLiteral("toDate"), to);
    m_unit = addText(QStringLiteral("房号："), QStringLiteral("unitCode"));
    m_unit->setText(unitCode);
    m_name = addText(QStringLiteral("客户名称："), QStringLiteral("tenantName"));
    // The lock dialog takes the range currently in the boxes, not the last queried one; requerying
    // afterwards brings the lock columns js_man and js_date up to date.
    addToolButton(QStringLiteral("批量数据加锁"), QStringLiteral("batchLock"), [this] {
        Tfrm_pljs(m_dm, m_from->date(), m_to->date(), this).exec();
        runQuery();
    });
    // The first column's footer counts records; the ledger charge columns follow these, and the
    // lock columns come last.
    QList<GridColumn> columns{{QStringLiteral("thismonth"), QStringLiteral("收费日期"), F::Date, Sum::Count, QStringLiteral("记录数：")},
                              {QStringLiteral("glc"), QStringLiteral("管理处")},
                              {QStringLiteral("fw_code"), QStringLiteral("房号")},
                              {QStringLiteral("khname"), QStringLiteral("客户名称")},
                              {QStringLiteral("czy"), QStringLiteral("费用项目")},
                              money(QStringLiteral("hj1"), QStringLiteral("合计金额")),
                              money(QStringLiteral("wsfy"), QStringLiteral("上次结余")),
                              money(QStringLiteral("ssje"), QStringLiteral("财务实收金额")),
                              money(QStringLiteral("gz"), QStringLiteral("本次结余")),
                              {QStringLiteral("zjyxq"), QStringLiteral("租金有效期"), F::Date},
                              {QStringLiteral("contract_end"), QStringLiteral("合同结束日期"), F::Date},
                              {QStringLiteral("jzlx"), QStringLiteral("收费类型")},
                              {QStringLiteral("fwlx"), QStringLiteral("房型")},
                              {QStringLiteral("contract_start"), QStringLiteral("合同开始日期"), F::Date}};
    columns << ledgerCharges(m_dm) << GridColumn{QStringLiteral("js_man"), QStringLiteral("加锁人")}
            << GridColumn{QStringLiteral("js_date"), QStringLiteral("加锁时间"), F::DateTime};
    finish(columns);
}

Status TfrmStat_mx::query()
{
    if (Status ordered = refuseReversed(m_from->date(), m_to->date(), QStringLiteral("开始日期不能大于结束日期")); !ordered)
        return ordered;
    // The ledger is rebuilt for the whole range on every query; the room and name filters only
    // narrow what is read from it.
    if (Status built = buildLedger(m_dm, m_from->date(), m_to->date()); !built)
        return built;
    return fill(ReportQueries::ledgerDetail(m_unit->text(), m_name->text()));
}

TfrmStat_mx1::TfrmStat_mx1(TDM& dataModule, QWidget* parent)
    : QueryWindow(dataModule, QStringLiteral("TfrmStat_mx1"), QStringLiteral("日收费报表"), parent)
{
    // Defaults to the month so far, from its first day to today.
    m_from = addDate(QStringLiteral("开始日期："), QStringLiteral("fromDate"), firstOfMonth(Clock::today()));
    m_to = addDate(QStringLiteral("结束日期："), QStringLiteral("toDate"), Clock::today());
    // Opens the per-record statement for the single day of the current row, read from its
    // thismonth key; with no rows it does nothing.
    addToolAndMenuItem(QStringLiteral("查看明细"), QStringLiteral("details"), [this] {
        if (rows().isEmpty())
            return;
        const QDate day = dayOf(rows().value(QStringLiteral("thismonth")));
        TfrmStat_mx(m_dm, day, day, {}, this).exec();
    });
    // The amount columns alternate highlight styles 1 and 2, and the difference cy gets style 3.
    QList<GridColumn> columns{{QStringLiteral("glc"), QStringLiteral("管理处"), F::Text, Sum::Count, QStringLiteral("记录数：")},
                              {QStringLiteral("thismonth"), QStringLiteral("日期"), F::Date},
                              money(QStringLiteral("ysje"), QStringLiteral("合计金额"), GridStyles::HighlightStyle1),
                              money(QStringLiteral("wsfy"), QStringLiteral("上次结余"), GridStyles::HighlightStyle2),
                              money(QStringLiteral("ssje"), QStringLiteral("财务实收金额"), GridStyles::HighlightStyle1),
                              money(QStringLiteral("gz"), QStringLiteral("本次结余"), GridStyles::HighlightStyle2),
                              money(QStringLiteral("cy"), QStringLiteral("差额"), GridStyles::HighlightStyle3)};
    finish(columns + ledgerCharges(m_dm));
}

Status TfrmStat_mx1::query()
{
    if (Status ordered = refuseReversed(m_from->date(), m_to->date(), QStringLiteral("开始日期不能大于结束日期！")); !ordered)
        return ordered;
    if (Status built = buildLedger(m_dm, m_from->date(), m_to->date()); !built)
        return built;
    // dailySummary takes no filter; it reads only the ledger just built for the range.
    return fill(ReportQueries::dailySummary());
}

TfrmStat_mx2::TfrmStat_mx2(TDM& dataModule, QWidget* parent)
    : QueryWindow(dataModule, QStringLiteral("TfrmStat_mx2"), QStringLiteral("月收费报表"), parent)
{
    // The year box starts at the current year and is held to 2000 through 2050 by addYear.
    m_year = addYear(QStringLiteral("统计年份："), QStringLiteral("year"), Clock::today().year());
    m_unit = addText(QStringLiteral("房号："), QStringLiteral("unitCode"));
    // Details open the per-record statement on the whole selected year for the current row's room
    // number; with no rows nothing happens.
    addToolAndMenuItem(QStringLiteral("查看明细"), QStringLiteral("details"), [this] {
        if (rows().isEmpty())
            return;
        const int year = m_year->value();
        TfrmStat_mx(m_dm, QDate(year, 1, 1), QDate(year, 12, 31), rows().text(QStringLiteral("fw_code")), this).exec();
    });
    QList<GridColumn> columns{{QStringLiteral("glc"), QStringLiteral("管理处"), F::Text, Sum::Count, QStringLiteral("记录数：")},
                              {QStringLiteral("fw_code"), QStringLiteral("房号")},
                              {QStringLiteral("fwzj"), QStringLiteral("每月租金"), F::Money},
                              {QStringLiteral("sbyj"), QStringLiteral("入住押金"), F::Money},
                              {QStringLiteral("qymc"), QStringLiteral("对应企业")},
                              {QStringLiteral("zkhname"), QStringLiteral("客户名称")},
                              {QStringLiteral("startdate"), QStringLiteral("合同开始日期"), F::Date},
                              {QStringLiteral("enddate"), QStringLiteral("合同结束日期"), F::Date},
                              {QStringLiteral("jzlx"), QStringLiteral("收费类型")}};
    // The twelve captions line up by index with month1 to month12, the columns YearStatement
    // writes; hj is the sum computed when the rows are read.
    const QStringList months{QStringLiteral("一月"), QStringLiteral("二月"), QStringLiteral("三月"),   QStringLiteral("四月"),
                             QStringLiteral("五月"), QStringLiteral("六月"), QStringLiteral("七月"),   QStringLiteral("八月"),
                             QStringLiteral("九月"), QStringLiteral("十月"), QStringLiteral("十一月"), QStringLiteral("十二月")};
    for (int m = 0; m < 12; ++m)
        columns << money(QStringLiteral("month%1").arg(m + 1), months[m]);
    columns << money(QStringLiteral("hj"), QStringLiteral("合计"));
    finish(columns);
}

Status TfrmStat_mx2::query()
{
    // No order check is needed since only a year is chosen; start_month is rebuilt on every query,
    // and a failure stops before anything is read.
    if (Status built = YearStatement::build(m_dm.db(), m_year->value()); !built)
        return built;
    return fill(YearStatement::rows(m_unit->text()));
}

TfrmQry_tf::TfrmQry_tf(TDM& dataModule, QWidget* parent)
    : QueryWindow(dataModule, QStringLiteral("TfrmQry_tf"), QStringLiteral("退房浏览"), parent)
{
    // Both dates default to today, so the window opens on today's check-outs.
    m_from = addDate(QStringLiteral("开始日期："), QStringLiteral("fromDate"), Clock::today());
    m_to = addDate(QStringLiteral("结束日期："), QStringLiteral("toDate"), Clock::today());
    QList<GridColumn> columns{{QStringLiteral("glc"), QStringLiteral("管理处"), F::Text, Sum::Count, QStringLiteral("退房数：")},
                              {QStringLiteral("fw_code"), QStringLiteral("房号")},
                              {QStringLiteral("lxr"), QStringLiteral("联系人")},
                              {QStringLiteral("jzlx"), QStringLiteral("收费类型")},
                              money(QStringLiteral("fwzj"), QStringLiteral("每月租金")),
                              money(QStringLiteral("tfje"), QStringLiteral("退还金额")),
                              {QStringLiteral("tfdate"), QStringLiteral("退房日期"), F::Date},
                              money(QStringLiteral("yj"), QStringLiteral("应退押金")),
                              money(QStringLiteral("thfz"), QStringLiteral("应收租金"))};
    // Check-outs carry all ten meter fees and all fixed charges under the bills' own column names,
    // then the charge date.
    columns << billCharges(m_dm, true, true) << GridColumn{QStringLiteral("cldate"), QStringLiteral("收费日期"), F::Date};
    finish(columns);
}

Status TfrmQry_tf::query() { return fill(ReportQueries::checkOuts(m_from->date(), m_to->date())); }

TfrmQry_rz::TfrmQry_rz(TDM& dataModule, QWidget* parent)
    : QueryWindow(dataModule, QStringLiteral("TfrmQry_rz"), QStringLiteral("客户入住浏览"), parent)
{
    m_from = addDate(QStringLiteral("开始日期："), QStringLiteral("fromDate"), firstOfMonth(Clock::today()));
    m_to = addDate(QStringLiteral("结束日期："), QStringLiteral("toDate"), Clock::today());
    m_unit = addText(QStringLiteral("房号："), QStringLiteral("unitCode"));
    m_internal = addText(QStringLiteral("内部编码："), QStringLiteral("internalCode"));
    QList<GridColumn> columns{{QStringLiteral("glc"), QStringLiteral("管理处"), F::Text, Sum::Count, QStringLiteral("记录数：")},
                              {QStringLiteral("fw_code"), QStringLiteral("房号")},
                              {QStringLiteral("fwcode"), QStringLiteral("内部编码")},
                              {QStringLiteral("zkhname"), QStringLiteral("客户名称")},
                              {QStringLiteral("jzlx"), QStringLiteral("收费类型")},
                              money(QStringLiteral("ysje"), QStringLiteral("应收金额")),
                              money(QStringLiteral("hj"), QStringLiteral("财务实收金额")),
                              money(QStringLiteral("sbyj"), QStringLiteral("押金")),
                              money(QStringLiteral("yjfy"), QStringLiteral("入住租金")),
                              {QStringLiteral("kdrq"), QStringLiteral("财务收费日期"), F::Date},
                              money(QStringLiteral("fwzj"), QStringLiteral("房屋租金")),
                              {QStringLiteral("zjyxq"), QStringLiteral("租金有效期"), F::Date},
                              {QStringLiteral("startdate"), QStringLiteral("合同开始日期"), F::Date},
                              {QStringLiteral("enddate"), QStringLiteral("合同结束日期"), F::Date},
                              {QStringLiteral("jznum"), QStringLiteral("居住人数"), F::Integer},
                              {QStringLiteral("jfdate"), QStringLiteral("结算时间"), F::Integer}};
    // Only the first four meter slots show their readings at check-in.
    for (int slot = 0; slot < 4; ++slot)
        columns << GridColumn{UtilityBillColumn::Meters[slot].reading, m_dm.setting(UtilityBillColumn::Meters[slot].captionKey) + QStringLiteral("刻度"),
                              F::Number};
    // The first two fixed charges use the check-in columns rzds and rzqt, while their captions
    // still come from the charge slots.
    const char* const fees[] = {"rzds", "rzqt", "field1", "field2", "field3", "field4", "field5", "field6"};
    for (int i = 0; i < 8; ++i)
        columns << money(QString::fromLatin1(fees[i]), m_dm.setting(FixedChargeColumn::Charges[i].captionKey));
    columns << GridColumn{QStringLiteral("memo"), QStringLiteral("详细说明")};
    finish(columns);
}

Status TfrmQry_rz::query()
{
    // Unlike the check-out browser, this one refuses a reversed date range before reading.
    if (Status ordered = refuseReversed(m_from->date(), m_to->date(), QStringLiteral("开始日期不能大于结束日期")); !ordered)
        return ordered;
    return fill(ReportQueries::checkIns(m_from->date(), m_to->date(), m_unit->text(), m_internal->text()));
}

TfrmQry_cb::TfrmQry_cb(TDM& dataModule, ReportQueries::Bills which, QWidget* parent)
    : QueryWindow(dataModule,
                  which == ReportQueries::Bills::Readings        ? QStringLiteral("TfrmQry_cb")
                  : which == ReportQueries::Bills::PaidUtilities ? QStringLiteral("TfrmQry_money")
                                                                 : QStringLiteral("TfrmQry_money1"),
                  which == ReportQueries::Bills::Readings        ? QStringLiteral("抄表数据浏览")
                  : which == ReportQueries::Bills::PaidUtilities ? QStringLiteral("水电收费浏览")
                                                                 : QStringLiteral("租金收费浏览"),
                  parent),
      m_which(which)
{
    // Both month pickers start at the current month and are named fromYear/fromMonth and
    // toYear/toMonth.
    m_fromMonth = addMonth(QStringLiteral("开始月份："), QStringLiteral("from"), Clock::today());
    m_toMonth = addMonth(QStringLiteral("结束月份："), QStringLiteral("to"), Clock::today());
    m_unit = addText(QStringLiteral("房号："), QStringLiteral("unitCode"));
    m_internal = addText(QStringLiteral("内部编码："), QStringLiteral("internalCode"));
    if (which != ReportQueries::Bills::Readings) {
        // Only the two payment browsers get the reprint button; the receipt kind, sd1 or zj1,
        // follows the bill kind.
        const QString receipt = which == ReportQueries::Bills::PaidUtilities ? QStringLiteral("sd1") : QStringLiteral("zj1");
        addToolButton(QStringLiteral("补收费单"), QStringLiteral("reprint"), [this, receipt] {
            if (rows().isEmpty()) {
                Messages::current().warn(QStringLiteral("没有数据打印"));
                return;
            }
            // Prints the receipt for the current row's id; with no rows it warns instead.
            Printing::print({receipt, rows().integer(QStringLiteral("id")), {}}, this);
        });
    }
    // columns() reads m_which, which the initializer list has set before the body runs.
    finish(columns());
    // The row style can only be set once finish has created m_model; paid readings (isover true)
    // get highlight style 2, the rest none.
    if (which == ReportQueries::Bills::Readings)
        m_model->setRowStyle([](const Dataset& bills, int row) {
            return bills.value(row, QStringLiteral("isover")).toBool() ? GridStyles::HighlightStyle2 : GridStyles::None;
        });
}

QList<GridColumn> TfrmQry_cb::columns() const
{
    // All three kinds start with office, room, internal code, month and customer; the month is
    // captioned as a settlement month only for rent payments.
    QList<GridColumn> columns{{QStringLiteral("glc"), QStringLiteral("管理处"), F::Text, Sum::Count, QStringLiteral("记录数：")},
                              {QStringLiteral("fw_code"), QStringLiteral("房号")},
                              {QStringLiteral("fwcode"), QStringLiteral("内部编码")},
                              {QStringLiteral("thismonth"), m_which == ReportQueries::Bills::PaidRent ? QStringLiteral("结算月份")
                                                                                                      : QStringLiteral("抄表月份")},
                              {QStringLiteral("lxr"), QStringLiteral("客户名称")}};
    // Readings then list each meter's reading and usage, the usage with a summed footer, and end
    // with the reader and a paid checkbox; no collected amount is shown.
    if (m_which == ReportQueries::Bills::Readings) {
        columns << GridColumn{QStringLiteral("upthismonth"), QStringLiteral("上次抄表月份")} << GridColumn{QStringLiteral("lx"), QStringLiteral("收费类型")}
                << money(QStringLiteral("fwzj"), QStringLiteral("房屋租金")) << GridColumn{QStringLiteral("jfdate"), QStringLiteral("结算时间"), F::Integer};
        for (const UtilityBillColumn::Meter& meter : UtilityBillColumn::Meters) {
            columns << GridColumn{meter.reading, m_dm.setting(meter.captionKey) + QStringLiteral("刻度"), F::Number}
                    << GridColumn{meter.usage, m_dm.setting(meter.captionKey) + QStringLiteral("用量"), F::Number, Sum::Sum};
        }
        return columns << GridColumn{QStringLiteral("oprman_cb"), QStringLiteral("抄表人")}
                       << GridColumn{QStringLiteral("isover"), QStringLiteral("是否缴费"), F::Check};
    }
    // Both payment kinds show the amount collected and its date; utilities add the previous
    // reading month and the ten meter fees, and rent adds the rent, the fixed charges and the late
    // fee.
    columns << money(QStringLiteral("ssje"), QStringLiteral("财务实收金额")) << GridColumn{QStringLiteral("cldate"), QStringLiteral("财务收费日期"), F::Date};
    if (m_which == ReportQueries::Bills::PaidUtilities)
        return columns << GridColumn{QStringLiteral("upthismonth"), QStringLiteral("上次抄表月份")} << billCharges(m_dm, true, false);
    return columns << money(QStringLiteral("fwzj"), QStringLiteral("房租")) << billCharges(m_dm, false, true)
                   << money(QStringLiteral("znj"), QStringLiteral("滞纳金"));
}

Status TfrmQry_cb::query()
{
    // Each month is coded as year * 100 + month, so codes compare in calendar order; month 12 of
    // year Y gives Y*100+12, which is 89 below month 1 of Y+1.
    const int from = m_fromMonth.first->value() * 100 + m_fromMonth.second->value();
    const int to = m_toMonth.first->value() * 100 + m_toMonth.second->value();
    // Equal months pass; only a start month after the end month is refused.
    if (from > to)
        return Status::failure(QStringLiteral("开始月份不能大于结束月份!"));
    return fill(ReportQueries::bills(m_which, from, to, m_unit->text(), m_internal->text()));
}
