/*
 * Builds the statements for the ledger, check-ins, check-outs and monthly bills, binding every
 * filter as a parameter instead of splicing it into the text. Each text filter goes through
 * LikeContains() and is compared against coalesce(column, '') with backslash as LIKE's escape
 * character. dailySummary() takes no parameters and uses sums() to repeat one aggregate over its
 * 28 fee columns.
 */
#include "reports/ReportQueries.h"

namespace ReportQueries {
namespace {
// Turns each column into a sum that keeps the column's name: {zj, dj} gives "sum(zj) as zj,
// sum(dj) as dj".
QString sums(const QStringList& columns)
{
    QStringList parts;
    for (const QString& column : columns)
        parts << QStringLiteral("sum(%1) as %1").arg(column);
    return parts.join(QStringLiteral(", "));
}
} // namespace

SqlStatement ledgerDetail(const QString& unitCode, const QString& tenantName)
{
    // hj1 counts missing amounts as 0, so ysje 100 with a null wsfy gives 100. The joins attach
    // the flag 4 unit row and the current tenancy that share the ledger row's fw_code; their
    // columns are null when there is none.
    SqlStatement statement(QStringLiteral(
        "select d.*, coalesce(d.ysje, 0) - coalesce(d.wsfy, 0) as hj1, u.fwlx, c.startdate as contract_start, c.enddate as contract_end from dzday d left join "
        "baseinfo u on u.flag = 4 and u.code = d.fw_code left join client_into c on c.istrue = true and c.fw_code = d.fw_code where "
        "coalesce(d.fw_code, '') like :unit escape '\\' and coalesce(d.khname, '') like :name escape '\\' order by d.thismonth"));
    return statement.bind(QStringLiteral("unit"), LikeContains(unitCode)).bind(QStringLiteral("name"), LikeContains(tenantName));
}

SqlStatement dailySummary()
{
    const QStringList fees{QStringLiteral("zj"),     QStringLiteral("cqgf"),   QStringLiteral("dj"),     QStringLiteral("wyj"),
                           QStringLiteral("rsf"),    QStringLiteral("rsf1"),   QStringLiteral("rsf2"),   QStringLiteral("rsf3"),
                           QStringLiteral("rsf4"),   QStringLiteral("rsf5"),   QStringLiteral("rsf6"),   QStringLiteral("lsf"),
                           QStringLiteral("df"),     QStringLiteral("mqf"),    QStringLiteral("dsf"),    QStringLiteral("qtf"),
                           QStringLiteral("field1"), QStringLiteral("field2"), QStringLiteral("field3"), QStringLiteral("field4"),
                           QStringLiteral("field5"), QStringLiteral("field6"), QStringLiteral("znj"),    QStringLiteral("pcf"),
                           QStringLiteral("wh"),     QStringLiteral("wsfy"),   QStringLiteral("gz"),     QStringLiteral("ssje")};
    // The ysje column here is not the plain sum of ysje but the sum of ysje less wsfy, and cy is
    // gz less wsfy, with nulls counting as 0. Each output row is one glc and thismonth pair.
    return QStringLiteral("select glc, thismonth, %1, sum(coalesce(ysje, 0) - coalesce(wsfy, 0)) as ysje, sum(coalesce(gz, 0) - "
                          "coalesce(wsfy, 0)) as cy from dzday group by glc, "
                          "thismonth order by thismonth, glc")
        .arg(sums(fees));
}

SqlStatement checkOuts(const QDate& from, const QDate& to)
{
    SqlStatement statement(QStringLiteral("select * from tf where tfdate >= :from and tfdate <= :to order by tfdate, id"));
    return statement.bind(QStringLiteral("from"), from).bind(QStringLiteral("to"), to);
}

SqlStatement checkIns(const QDate& from, const QDate& to, const QString& unitCode, const QString& internalCode)
{
    SqlStatement statement(QStringLiteral("select * from client_into where kdrq >= :from and kdrq <= :to and coalesce(fwcode, '') like "
                                          ":inner escape '\\' and coalesce(fw_code, '') like :unit escape '\\' order by kdrq desc, id desc"));
    return statement.bind(QStringLiteral("from"), from)
        .bind(QStringLiteral("to"), to)
        .bind(QStringLiteral("inner"), LikeContains(internalCode))
        .bind(QStringLiteral("unit"), LikeContains(unitCode));
}

SqlStatement bills(Bills which, int fromMonth, int toMonth, const QString& unitCode, const QString& internalCode)
{
    // Readings reads every cb row and adds jzlx as lx, while the two paid kinds keep only rows
    // with isover true. The "where true" lets the shared tail always start with " and".
    const QString source = which == Bills::Readings        ? QStringLiteral("select *, jzlx as lx from cb where true")
                           : which == Bills::PaidUtilities ? QStringLiteral("select * from cb where isover = true")
                                                           : QStringLiteral("select * from cb_zj where isover = true");
    SqlStatement statement(source + QStringLiteral(" and thismonth >= :from and thismonth <= :to and coalesce(fwcode, '') like :inner "
                                                   "escape '\\' and coalesce(fw_code, '') like :unit escape '\\' order by thismonth, fw_code"));
    // The months are bound as the integers given and compared with thismonth, both ends inclusive.
    return statement.bind(QStringLiteral("from"), fromMonth)
        .bind(QStringLiteral("to"), toMonth)
        .bind(QStringLiteral("inner"), LikeContains(internalCode))
        .bind(QStringLiteral("unit"), LikeContains(unitCode));
}

} // namespace ReportQueries
