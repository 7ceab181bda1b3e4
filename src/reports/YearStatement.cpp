/*
 * Fills the start_month work table with one row per management office and unit, holding that
 * unit's takings for each month of a year, and supplies the query that shows it. takings() unions
 * seven sources into (glc, fw_code, m, amount); build wraps that in one grouped insert, and rows
 * reads the table back with the unit's rent and current tenancy joined on.
 */
#include "reports/YearStatement.h"

#include "data/Database.h"

#include <QDate>
#include <QRegularExpression>

namespace YearStatement {
namespace {
// Every taking of the year as (glc, fw_code, month, amount).
const char* const Takings =
    "select glc, fw_code, {month(startdate)} as m, hj as amount from client_into where startdate between :from and :to "
    "union all select null, '其他支出', {month(expand9)}, -expand12 from baseinfo where flag = 23 and expand9 between :from and :to "
    "union all select expand30, code, {month(expand9)}, expand12 from baseinfo where flag in (8, 29) and expand9 between :from and :to "
    "union all select glc, fw_code, {month(tfdate)}, -tfje from tf where tfdate between :from and :to "
    "union all select glc, fw_code, {month(cldate)}, ssje from cb where isover = true and cldate between :from and :to "
    "union all select glc, fw_code, {month(cldate)}, ssje from cb_zj where isover = true and cldate between :from and :to "
    "union all select glc, code, {month(expand9)}, hj from bfy where expand9 between :from and :to";

// Expands each {month(col)} marker into cast(substr(daykey(col), 5, 2) as integer), so
// {month(cldate)} becomes characters five and six of daykey(cldate) read as a number; the pattern
// is static and compiled once.
QString takings()
{
    QString text = QString::fromUtf8(Takings);
    static const QRegularExpression month(QStringLiteral("\\{month\\((\\w+)\\)\\}"));
    return text.replace(month, QStringLiteral("cast(substr(daykey(\\1), 5, 2) as integer)"));
}
} // namespace

Status build(Database& db, int year)
{
    // Each of the twelve sums takes only one month's amounts and counts a null amount as zero, so
    // a taking whose m falls outside 1..12 lands in no column. Grouping by glc and fw_code merges
    // all expense rows, which share a null glc and one code, into a single row.
    QString months;
    for (int m = 1; m <= 12; ++m)
        months += QStringLiteral(", sum(case when m = %1 then coalesce(amount, 0) else 0 end)").arg(m);
    QString columns;
    for (int m = 1; m <= 12; ++m)
        columns += QStringLiteral(", month%1").arg(m);
    SqlStatement fill(QStringLiteral("insert into start_month (glc, fw_code%1) select glc, fw_code%2 from (%3) t group by glc, fw_code")
                          .arg(columns, months, takings()));
    fill.bind(QStringLiteral("from"), QDate(year, 1, 1)).bind(QStringLiteral("to"), QDate(year, 12, 31));
    const QString failed = QStringLiteral("月收费报表没有完成，显示的仍是上次的结果：");
    Transaction transaction(db);
    // Because of the short-circuit, commit is reached only when both the delete and the insert
    // succeeded.
    if (!db.execute(QStringLiteral("delete from start_month")) || !db.execute(fill) || !transaction.commit())
        return Status::failure(failed + db.lastError());
    return Status::success();
}

SqlStatement rows(const QString& unitCode)
{
    QString months;
    QString total;
    // total becomes s.month1 + s.month2 + ... + s.month12, with the empty separator on m = 1
    // avoiding a leading plus.
    for (int m = 1; m <= 12; ++m) {
        months += QStringLiteral("s.month%1, ").arg(m);
        total += QStringLiteral("%1s.month%2").arg(m == 1 ? QString() : QStringLiteral(" + ")).arg(m);
    }
    // The coalesce tests a null room number as empty text instead of comparing the pattern against
    // null; the escape clause makes backslash the escape character of the bound pattern.
    SqlStatement statement(QStringLiteral("select s.glc, s.fw_code, u.expand5 as fwzj, c.sbyj, c.qymc, c.zkhname, c.startdate, c.enddate, "
                                          "c.jzlx, %1%2 as hj from start_month s left join baseinfo u on u.flag = 4 and u.code = s.fw_code "
                                          "left join client_into c on c.istrue = true and c.fw_code = s.fw_code where coalesce(s.fw_code, "
                                          "'') like :unit escape '\\' order by s.fw_code, s.glc")
                               .arg(months, total));
    return statement.bind(QStringLiteral("unit"), LikeContains(unitCode));
}

} // namespace YearStatement
