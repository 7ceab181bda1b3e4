/*
 * Builds the profit-analysis statements as text with the dates bound. sourceOf() maps each Dated
 * value to a table, date column, filter and value expression. chart() groups those rows into
 * points and details() lists them raw, both over the inclusive days from..to. The two tenant
 * statements share one condition from tenantsOf(), so the type counts and the tenant list agree
 * for each Tenants value.
 */
#include "reports/ProfitAnalysis.h"

namespace ProfitAnalysis {
namespace {
struct Source {
    QString table;
    QString day;      // the date column the range applies to
    QString filter;   // the source's own condition
    QString value;    // what a chart point sums or counts
    // When set, as expand2 is for the two baseinfo analyses, the points group by this column
    // across the whole range instead of one point per day.
    QString label;    // empty: the day key
};

Source sourceOf(Dated analysis)
{
    switch (analysis) {
    case Dated::Penalties:
        return {QStringLiteral("tf"), QStringLiteral("tfdate"), QStringLiteral("coalesce(wyj, 0) > 0"), QStringLiteral("sum(wyj)"), {}};
    case Dated::CheckIns:
        return {QStringLiteral("client_into"), QStringLiteral("startdate"), QStringLiteral("true"), QStringLiteral("count(*)"), {}};
    case Dated::CheckOuts:
        return {QStringLiteral("tf"), QStringLiteral("tfdate"), QStringLiteral("true"), QStringLiteral("count(*)"), {}};
    case Dated::OtherIncome:
        return {QStringLiteral("baseinfo"), QStringLiteral("expand9"), QStringLiteral("flag = 8"), QStringLiteral("sum(expand12)"),
                QStringLiteral("expand2")};
    case Dated::Expenses:
        return {QStringLiteral("baseinfo"), QStringLiteral("expand9"), QStringLiteral("flag = 23"), QStringLiteral("sum(expand12)"),
                QStringLiteral("expand2")};
    }
    // Reached only for a value outside the enum, and gives a Source of empty strings.
    return {};
}

SqlStatement inRange(const QString& text, const QDate& from, const QDate& to)
{
    SqlStatement statement(text);
    // Both bounds are inclusive here, with :to bound to `to` itself rather than to the day after.
    return statement.bind(QStringLiteral("from"), from).bind(QStringLiteral("to"), to);
}

// The tenants' condition on the table named `alias`. A tenancy without a tenant does not hide
// every former tenant (not in over a null).
QString tenantsOf(Tenants which, const QString& alias)
{
    const QString current = QStringLiteral("(select kh_id from client_into where istrue = true and kh_id is not null)");
    switch (which) {
    case Tenants::All:
        return QStringLiteral("%1.flag = 2").arg(alias);
    case Tenants::Current:
        return QStringLiteral("%1.flag = 2 and %1.id in %2").arg(alias, current);
    case Tenants::Former:
        return QStringLiteral("%1.flag = 2 and %1.id not in %2").arg(alias, current);
    }
    return {};
}
} // namespace

SqlStatement chart(Dated analysis, const QDate& from, const QDate& to)
{
    const Source source = sourceOf(analysis);
    // Example: CheckIns has no label, so its points are count(*) per daykey(startdate), ordered by
    // that key. Expenses sums expand12 per expand2 value over the rows with flag 23.
    const QString label = source.label.isEmpty() ? QStringLiteral("daykey(%1)").arg(source.day) : source.label;
    return inRange(QStringLiteral("select %1 as hj, %2 as rq from %3 where %4 and %5 >= :from and %5 <= :to group by %2 order by %2")
                       .arg(source.value, label, source.table, source.filter, source.day),
                   from, to);
}

SqlStatement details(Dated analysis, const QDate& from, const QDate& to)
{
    const Source source = sourceOf(analysis);
    return inRange(QStringLiteral("select * from %1 where %2 and %3 >= :from and %3 <= :to order by %3, id")
                       .arg(source.table, source.filter, source.day),
                   from, to);
}

SqlStatement currentDeposits() { return QStringLiteral("select * from client_into where istrue = true order by fw_code"); }

SqlStatement tenantTypes(Tenants which)
{
    // Null and empty types fall into one '' bucket, and order by 2 sorts the buckets by that type
    // text.
    return QStringLiteral("select count(*) as hj, coalesce(t.dxze, '') as xx from baseinfo t where %1 group by coalesce(t.dxze, '') "
                          "order by 2")
        .arg(tenantsOf(which, QStringLiteral("t")));
}

SqlStatement tenants(Tenants which)
{
    // The left join keeps a tenant whose expand8 matches no flag 4 row; that tenant's unit_code is
    // null.
    return QStringLiteral("select t.*, u.code as unit_code from baseinfo t left join baseinfo u on u.flag = 4 and u.id = t.expand8 where "
                          "%1 order by t.id")
        .arg(tenantsOf(which, QStringLiteral("t")));
}

} // namespace ProfitAnalysis
