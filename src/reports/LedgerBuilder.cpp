/*
 * Turns eight money-movement tables into grouped rows of the dzday work table, and stamps the same
 * rows with a lock. Both jobs are driven by the one list that sources() returns. Each Source holds
 * a table, an optional condition, the date column that places a row on a day, and an insert
 * template. where() joins the condition to the day range, and ledgerStatement() fills in the
 * template. Because ranged() binds the same :from and :after to every statement, build(),
 * fillStatements() and BatchLock::lock() select exactly the same rows for the same from..to.
 */
#include "reports/LedgerBuilder.h"

#include "data/Database.h"
#include "data/columns/BookingDepositColumns.h"
#include "data/columns/ExpenseColumns.h"
#include "data/columns/OtherIncomeColumns.h"
#include "data/columns/SupplementaryChargeColumns.h"
#include "framework/Clock.h"

#include <QStringList>

namespace {
// Rows are placed on the day of a date column; the range test is written on the column itself
// (dates are ISO text, date-times start with the date) so that the date indexes serve it.
QString inRange(const QString& column) { return QStringLiteral("%1 >= :from and %1 < :after").arg(column); }

// A source of money movements: its rows, the ones of them that count, the date column that
// places a row on a day, and the statement that groups them into ledger rows ({fees}: the six
// fee sums, {where}: the condition with the day range; the day key, a text, goes into dzday as the
// number it keeps). The ledger and the batch lock both work through this one table.
struct Source {
    const char* name;
    QString table;
    // Either empty or a test ending in " and ", so that where() can append the range directly. For
    // example, "isover = true and " followed by "cldate >= :from and cldate < :after" for the 水电费用
    // source.
    QString condition;
    // The range test is written on this column as it stands, so a date-time column is compared
    // against the bound dates; the exclusive upper bound is what keeps the last day's times
    // inside.
    QString day;
    QString insert;

    QString where() const { return condition + inRange(day); }
    QString ledgerStatement() const
    {
        // The six fee sums shared by the five templates that contain {fees}. Both placeholders are
        // replaced on a copy, so insert stays a template for every later call.
        const QString fees = QStringLiteral("sum(field1), sum(field2), sum(field3), sum(field4), sum(field5), sum(field6)");
        return QString(insert).replace(QStringLiteral("{fees}"), fees).replace(QStringLiteral("{where}"), where());
    }
};

const QList<Source>& sources()
{
    // Built once on first use and kept for the program's life. The order of the list is the order
    // in which build() inserts and lock() updates, and its eight entries match BatchLock::Steps.
    static const QList<Source> all{
        {"入住", QStringLiteral("client_into"), QString(), QStringLiteral("kdrq"),
         QStringLiteral("insert into dzday (fw_code, czy, glc, khname, qymc, cqgf, field1, field2, field3, field4, field5, field6, "
             "yj, zj, dsf, qtf, ssje, ysje, czf, thismonth, gz, js_man, js_date, zjyxq, enddate, jzlx, fwzj_new) "
             "select fw_code, '入住★' || coalesce(memo, ''), glc, zkhname, qymc, sum(sbyj), {fees}, sum(sbyj), "
             "sum(yjfy), sum(rzds), sum(rzqt), sum(hj), sum(ysje), sum(czje), cast(daykey(kdrq) as integer), sum(yskye), js_man, "
             "js_date, zjyxq_zx, enddate, jzlx_old, sum(fwzj) from client_into where {where} group by fw_code, "
             "daykey(kdrq), jzlx_old, zjyxq_zx, enddate, js_man, js_date, memo, zkhname, qymc, glc")},
        {"其他支出", QStringLiteral("baseinfo"), QStringLiteral("flag = 23 and "), ExpenseColumn::Spent,
         QStringLiteral("insert into dzday (fw_code, czy, wh, ssje, ysje, thismonth, js_man, js_date) select name || "
                        "'/' || expand2, '其他支出★' || coalesce(expand20, ''), sum(expand12), -sum(expand12), "
                        "-sum(expand12), cast(daykey(expand9) as integer), js_man, js_date from baseinfo where {where} group "
                        "by name, daykey(expand9), js_man, js_date, expand20, expand2")},
        {"其他收入", QStringLiteral("baseinfo"), QStringLiteral("flag = 8 and "), OtherIncomeColumn::Received,
         QStringLiteral("insert into dzday (fw_code, czy, khname, qymc, glc, pcf, ssje, ysje, thismonth, js_man, "
                        "js_date) select code, '其他收入★' || coalesce(expand20, ''), expand3, tp, expand30, "
                        "sum(expand12), sum(expand12), sum(expand12), cast(daykey(expand9) as integer), js_man, js_date from baseinfo "
                        "where {where} group by code, daykey(expand9), js_man, js_date, expand20, expand3, tp, "
                        "expand30")},
        {"定金", QStringLiteral("baseinfo"), QStringLiteral("flag = 29 and "), BookingDepositColumn::Date,
         QStringLiteral("insert into dzday (fw_code, czy, glc, khname, dj, ssje, ysje, thismonth, js_man, js_date) "
                        "select code, '定金★' || coalesce(expand20, ''), expand30, name, sum(expand12), "
                        "sum(expand12), sum(expand12), cast(daykey(expand9) as integer), js_man, js_date from baseinfo where "
                        "{where} group by code, daykey(expand9), js_man, js_date, expand20, name, expand30")},
        {"退房", QStringLiteral("tf"), QString(), QStringLiteral("tfdate"),
         QStringLiteral("insert into dzday (fw_code, czy, khname, qymc, glc, cqgf, wyj, field1, field2, field3, field4, field5, "
             "field6, yj, ssje, ysje, lsf, rsf, rsf1, rsf2, rsf3, rsf4, rsf5, rsf6, df, mqf, zj, dsf, qtf, thismonth, "
             "wsfy, js_man, js_date) select fw_code, '退房★' || coalesce(memo, ''), lxr, qymc, glc, -sum(yj), "
             "sum(wyj), {fees}, 0, -sum(tfje), -sum(tfje), sum(lsfy), sum(rsfy), sum(rsfy1), sum(rsfy2), sum(rsfy3), "
             "sum(rsfy4), sum(rsfy5), sum(rsfy6), sum(ydfy), sum(mqfy), sum(thfz), sum(dsf), sum(swf), "
             "cast(daykey(tfdate) as integer), sum(yskye), js_man, js_date from tf where {where} group by fw_code, daykey(tfdate), memo, "
             "js_man, js_date, lxr, qymc, glc")},
        {"水电费用", QStringLiteral("cb"), QStringLiteral("isover = true and "), QStringLiteral("cldate"),
         QStringLiteral("insert into dzday (fw_code, czy, khname, qymc, wsfy, glc, field1, field2, field3, field4, field5, "
             "field6, ssje, ysje, lsf, rsf, rsf1, rsf2, rsf3, rsf4, rsf5, rsf6, df, mqf, zj, dsf, qtf, znj, "
             "thismonth, gz, js_man, js_date, zjyxq, enddate, jzlx, fwzj_new) select fw_code, "
             "'水电费用★正常结算时间' || coalesce(cast(cbdatetime as text), ''), lxr, qymc, sum(up_yskye), glc, {fees}, "
             "sum(ssje), sum(ysje), sum(lsfy), sum(rsfy), sum(rsfy1), sum(rsfy2), sum(rsfy3), sum(rsfy4), "
             "sum(rsfy5), sum(rsfy6), sum(ydfy), sum(mqfy), sum(fwzj), sum(dsf), sum(swf), sum(znj), cast(daykey(cldate) as integer), "
             "sum(yskye), js_man, js_date, zjyxq, enddate, jzlx, sum(fwzj_new) from cb where {where} "
             "group by fw_code, daykey(cldate), cbdatetime, jzlx, zjyxq, enddate, js_man, js_date, lxr, qymc, glc")},
        {"收取租金", QStringLiteral("cb_zj"), QStringLiteral("isover = true and "), QStringLiteral("cldate"),
         QStringLiteral("insert into dzday (fw_code, czy, khname, qymc, wsfy, glc, field1, field2, field3, field4, field5, "
             "field6, ssje, ysje, lsf, rsf, rsf1, rsf2, rsf3, rsf4, rsf5, rsf6, df, mqf, zj, dsf, qtf, znj, "
             "thismonth, gz, js_man, js_date, zjyxq, enddate, jzlx, fwzj_new) select fw_code, "
             "'收取租金★结算月份' || coalesce(cast(thismonth as text), ''), lxr, qymc, sum(up_yskye), glc, {fees}, "
             "sum(ssje), sum(ysje), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, sum(fwzj), sum(dsf), sum(swf), sum(znj), "
             "cast(daykey(cldate) as integer), sum(yskye), js_man, js_date, zjyxq, enddate, jzlx, sum(fwzj_new) from cb_zj where "
             "{where} group by fw_code, daykey(cldate), thismonth, jzlx, zjyxq, enddate, js_man, js_date, "
             "lxr, qymc, glc")},
        {"中途补费", QStringLiteral("bfy"), QString(), SupplementaryChargeColumn::Paid,
         QStringLiteral("insert into dzday (fw_code, czy, khname, qymc, glc, field1, field2, field3, field4, field5, field6, "
             "ssje, ysje, lsf, rsf, df, mqf, zj, cqgf, dsf, qtf, znj, thismonth, wsfy, gz, js_man, js_date) select "
             "code, '中途补费★' || coalesce(expand20, ''), khname, qymc, glc, {fees}, sum(hj), sum(hj), sum(lsfy), "
             "sum(rsfy), sum(ydfy), sum(mqfy), sum(fwzj), sum(yj), sum(dsf), sum(swf), sum(znj), cast(daykey(expand9) as integer), "
             "sum(up_yskye), sum(yskye), js_man, js_date from bfy where {where} group by code, daykey(expand9), js_man, "
             "js_date, expand20, khname, qymc, glc")},
    };
    return all;
}

// Binds the range that every template expects: :from is `from` itself and :after is `to` plus one
// day. From the 1st to the 31st therefore binds :after to the 1st of the next month, and the
// half-open test then still includes any time on the 31st.
SqlStatement ranged(const QString& text, const QDate& from, const QDate& to)
{
    SqlStatement statement(text);
    statement.bind(QStringLiteral("from"), from).bind(QStringLiteral("after"), to.addDays(1));
    return statement;
}

// Accepts only two valid dates with from not after to; equal dates make a one-day range. On
// rejection it writes the message through error, which must therefore not be null.
bool checkRange(const QDate& from, const QDate& to, QString* error)
{
    if (from.isValid() && to.isValid() && from <= to)
        return true;
    *error = QStringLiteral("开始日期不能大于结束日期");
    return false;
}
} // namespace

// Returns the eight statements that build() executes, in the same order. It runs nothing, does not
// delete from dzday and does not check from..to.
QList<SqlStatement> LedgerBuilder::fillStatements(const QDate& from, const QDate& to)
{
    QList<SqlStatement> statements;
    for (const Source& source : sources())
        statements << ranged(source.ledgerStatement(), from, to);
    return statements;
}

bool LedgerBuilder::build(const QDate& from, const QDate& to, QString* error)
{
    if (!checkRange(from, to, error))
        return false;
    // Opened before the delete, so emptying dzday and refilling it commit together. Every early
    // return below skips commit().
    Transaction transaction(m_db);
    if (!m_db.execute(QStringLiteral("delete from dzday"))) {
        *error = QStringLiteral("无法清空对账表：") + m_db.lastError();
        return false;
    }
    for (const Source& source : sources()) {
        // The error names the failing source by its name field, so the message says which of the
        // eight parts stopped the build.
        if (!m_db.execute(ranged(source.ledgerStatement(), from, to))) {
            *error = QStringLiteral("生成对账数据时“%1”部分出错，本次没有生成任何数据：%2")
                         .arg(QString::fromUtf8(source.name), m_db.lastError());
            return false;
        }
    }
    if (!transaction.commit()) {
        *error = QStringLiteral("保存对账数据失败：") + m_db.lastError();
        return false;
    }
    return true;
}

// Each update reuses Source::where(), so it touches exactly the rows that the ledger statements
// group for the same range. The three baseinfo sources each update only the rows of their own
// flag. progress, when set, receives 1 through 8 as each update succeeds, and is never called
// after a failed step.
bool BatchLock::lock(const QDate& from, const QDate& to, const QString& operatorName, const std::function<void(int)>& progress,
                     QString* error)
{
    if (!checkRange(from, to, error))
        return false;
    QStringList updates;
    // The texts are built before the transaction opens. %2 takes the condition and range, which
    // leaves :from, :after, :op and :today to be bound per statement.
    for (const Source& source : sources())
        updates << QStringLiteral("update %1 set js_man = :op, js_date = :today where %2").arg(source.table, source.where());
    Transaction transaction(m_db);
    for (int step = 0; step < updates.size(); ++step) {
        SqlStatement update = ranged(updates[step], from, to);
        update.bind(QStringLiteral("op"), operatorName)
            .bind(QStringLiteral("today"), Clock::today());
        if (!m_db.execute(update)) {
            *error = QStringLiteral("批量加锁失败，没有任何数据被加锁：") + m_db.lastError();
            return false;
        }
        if (progress)
            progress(step + 1);
    }
    if (!transaction.commit()) {
        *error = QStringLiteral("批量加锁失败：") + m_db.lastError();
        return false;
    }
    return true;
}
