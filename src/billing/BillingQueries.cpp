/*
 * Builds the billing queries as SqlStatement objects with named parameters bound, so callers only
 * run them. Shared pieces are spliced into the text with QString::arg: the unit's billing columns
 * for the tenancy queries, and for open bills the table name, the unpaid condition and the
 * bank-account alias. The helpers withId and openBillsOf hold what several queries share. The
 * batch-reading query turns a yyyymm month into the first day of the following month, which its
 * date tests compare against.
 */
#include "billing/BillingQueries.h"

#include "data/columns/BillColumns.h"
#include "framework/Clock.h"

#include <QDate>

namespace {
// Spliced in after "select a.*," or the tenancy's own columns, so the two selects that take it
// return these unit columns too. The aliases yxq and jy give callers fixed names for the
// rent-valid-until date and the balance.
const char* const UnitBillingColumns =
    "b.expand13, b.expand14, b.expand5, b.z1, b.z2, b.z3, b.z4, b.z5, b.z6, b.z7, b.z8, b.z9, b.z10, "
    "b.shl1, b.shl2, b.shl3, b.shl4, b.shl5, b.shl6, b.shl7, b.shl8, b.shl9, b.shl10, "
    "b.sbsl1, b.sbsl2, b.sbsl3, b.sbsl4, b.sbsl5, b.sbsl6, b.sbsl7, b.sbsl8, b.sbsl9, b.sbsl10, "
    "b.bl1, b.bl2, b.bl3, b.bl4, b.bl5, b.bl6, b.bl7, b.bl8, b.bl9, b.bl10, b.zjyxq as yxq, b.yskye as jy";

// Any text passed here must hold an :id placeholder, which gets the id bound.
SqlStatement withId(const QString& text, int id)
{
    SqlStatement statement(text);
    return statement.bind(QStringLiteral("id"), id);
}
} // namespace

SqlStatement BillingQueries::tenancyWithUnitRates(int unitId)
{
    // Only the tenancy with istrue = true is joined, so a unit with no current tenancy returns no
    // row.
    return withId(QStringLiteral("select a.*, %1 from client_into a, baseinfo b where a.fw_id = b.id and "
                                 "a.istrue = true and a.fw_id = :id")
                      .arg(QString::fromLatin1(UnitBillingColumns)),
                  unitId);
}

SqlStatement BillingQueries::tenancyWithUnit(int unitId)
{
    return withId(QStringLiteral("select a.jzlx, a.isdsf, a.isswf, a.isls, a.kh_id, a.fwzj, a.jfdate, a.jznum, a.enddate, "
                                 "a.rzds, a.rzqt, b.zjyxq as yxq, b.* from client_into a, baseinfo b where a.fw_id = b.id and "
                                 "b.flag = 4 and a.istrue = true and a.fw_id = :id"),
                  unitId);
}

SqlStatement BillingQueries::openBills()
{
    // The text converts to a SqlStatement with nothing to bind. A bill with a negative fwzj gets
    // empty period texts; otherwise each period reads "start至end".
    return QStringLiteral("select *, case when fwzj < 0 then '' else cb_update || '至' || cb_thisdate end as myrq, "
                          "case when fwzj < 0 then '' else up_cbdatetime || '至' || cbdatetime end as cbrq from cb "
                          "where isover = false and iscb = true");
}

SqlStatement BillingQueries::utilityBillOfMonth(int unitId, int month)
{
    // Sorting by id descending puts the newest current bill of the month first. The month is bound
    // after the id on the same statement.
    return withId(QStringLiteral("select * from cb where istrue = true and thismonth = :month and fw_id = :id order by id desc"),
                  unitId)
        .bind(QStringLiteral("month"), month);
}

namespace {
SqlStatement openBillsOf(const QString& table, const QString& unitCode, const QString& internalCode)
{
    // %1 (the table) appears twice, in the from clause and in the correlated subquery that fetches
    // the tenant's bank account, so the subquery always reads kh_id from the bill's own table.
    SqlStatement statement(QStringLiteral("select *, (select t.expand19 from baseinfo t where t.flag = 2 and t.id = %1.kh_id) as %3 "
                                          "from %1 where %2")
                               .arg(table, BillColumn::Unpaid, BillingQueries::TenantBankAccount));
    // With both texts empty no code filter is added, and every bill matching the unpaid condition
    // is returned.
    if (unitCode.isEmpty() && internalCode.isEmpty())
        return statement.append(QStringLiteral("order by id"));
    // Backslash is the escape character for both patterns, and coalesce lets a bill with a null
    // code be tested against the pattern as an empty string.
    statement.append(QStringLiteral("and coalesce(fw_code, '') like :unit escape '\\' and coalesce(fwcode, '') like :inner "
                                    "escape '\\' order by id"));
    return statement.bind(QStringLiteral("unit"), LikeContains(unitCode)).bind(QStringLiteral("inner"), LikeContains(internalCode));
}
} // namespace

SqlStatement BillingQueries::openUtilityBills(const QString& unitCode, const QString& internalCode)
{
    return openBillsOf(QStringLiteral("cb"), unitCode, internalCode);
}

SqlStatement BillingQueries::openRentBills(const QString& unitCode, const QString& internalCode)
{
    return openBillsOf(QStringLiteral("cb_zj"), unitCode, internalCode);
}

// :after is used twice, and :month in the not-exists test, so a unit that already has a current
// bill of the month is never offered again.
SqlStatement BillingQueries::dueForBatchReading(int month, bool everyMonth)
{
    SqlStatement statement(QStringLiteral(
        "select a.fw_id, a.kh_id, a.zkhname, a.jzlx, a.jfdate, a.startdate, a.enddate, a.jznum, a.isls, a.isrs, a.isdf, "
        "a.ismq, a.cs_cb_date, a.rs, a.rs1, a.rs2, a.rs3, a.rs4, a.rs5, a.rs6, a.ls, a.df, a.mq, b.code as unit_code, b.dxze as unit_inner, b.expand30 as unit_office, b.expand6 as unit_water, "
        "b.zdb as unit_power, b.expand11, b.expand12, %1, t.name as t_name, t.expand2 as t_expand2, t.expand3 as "
        "t_expand3, t.expand4 as t_expand4 from client_into a join baseinfo b on b.id = a.fw_id and b.flag = 4 and "
        "b.expand10 = true left join baseinfo t on t.id = a.kh_id and t.flag = 2 and t.istrue = true where "
        "a.istrue = true and (a.startdate is null or a.startdate < :after) and (:every = 1 or b.zjyxq is null or "
        "b.zjyxq < :after) and not exists (select 1 from cb c where c.fw_id = a.fw_id and c.thismonth = :month and "
        "c.istrue = true) order by b.bm_id, b.code, b.id"));
    // The column list goes in only after the statement is built, by rewriting the text, because
    // the query text has no other % markers for arg to take.
    statement = SqlStatement(statement.text().arg(QString::fromLatin1(UnitBillingColumns)));
    // Takes the first day of the month after the one billed. For 202403 it gives the first of
    // April, so "startdate < :after" admits tenancies begun up to the last day of March. month %
    // 100 must be 1 to 12 for the date to be valid.
    const QDate after = QDate(month / 100, month % 100, 1).addMonths(1);
    // Binding 1 to :every makes the rent-valid-until test always true, so every let unit
    // qualifies.
    return statement.bind(QStringLiteral("after"), after)
        .bind(QStringLiteral("every"), everyMonth ? 1 : 0)
        .bind(QStringLiteral("month"), month);
}

SqlStatement BillingQueries::unitsReadInMonth(int month)
{
    SqlStatement statement(QStringLiteral("select fw_id from cb where thismonth = :month and istrue = true"));
    return statement.bind(QStringLiteral("month"), month);
}

SqlStatement BillingQueries::billState(const QString& table, const QVariant& id)
{
    SqlStatement statement(QStringLiteral("select isover, istrue, oprman_sf from %1 where id = :id").arg(table));
    return statement.bind(QStringLiteral("id"), id);
}

SqlStatement BillingQueries::utilityBillsOfMonths(const QList<int>& months)
{
    QStringList names;
    // One placeholder per month: for two months the list becomes ":m0, :m1", and each is bound to
    // its month below.
    for (int i = 0; i < months.size(); ++i)
        names << QStringLiteral(":m%1").arg(i);
    SqlStatement statement(QStringLiteral("select fw_id, thismonth, cbdatetime, rs, rs1, rs2, rs3, rs4, rs5, rs6, ls, df, mq, rsyl, "
                                          "rsyl1, rsyl2, rsyl3, rsyl4, rsyl5, rsyl6, lsyl, ydl, mqyl from cb where istrue = true "
                                          "and thismonth in (%1) order by id")
                               .arg(names.join(QStringLiteral(", "))));
    // The result of bind is not kept, so this loop relies on bind changing the statement it is
    // called on.
    for (int i = 0; i < months.size(); ++i)
        statement.bind(QStringLiteral("m%1").arg(i), months[i]);
    return statement;
}

SqlStatement BillingQueries::rentCandidates(int currentMonth, int billMonth, bool everyUnit)
{
    SqlStatement statement(QStringLiteral(
        "select a.fw_id, a.fw_code, a.glc, a.kh_id, a.jzlx, a.jfdate, a.jznum, a.startdate, a.enddate, a.isdsf, a.isswf, "
        "b.yskye as jy, b.expand5, b.expand13, b.expand14, b.field1, b.field2, b.field3, b.field4, b.field5, b.field6, "
        "b.zjyxq as yxq, t.name as t_name, t.expand2 as t_expand2, t.expand3 as t_expand3, t.expand4 as t_expand4 from "
        "client_into a join baseinfo b on b.id = a.fw_id and b.flag = 4 and b.expand10 = true left join baseinfo t on "
        "t.id = a.kh_id and t.flag = 2 and t.istrue = true where a.istrue = true and not exists (select 1 from cb_zj c "
        "where c.fw_id = a.fw_id and c.thismonth in (:current, :billed)) and (:every = 1 or monthkey(b.zjyxq) = :current) "
        "order by b.bm_id, a.id"));
    // A unit is left out if it has a rent bill of either month, the current one or the one billed.
    // With :every bound to 0, monthkey(b.zjyxq) must equal the current month.
    return statement.bind(QStringLiteral("current"), currentMonth)
        .bind(QStringLiteral("billed"), billMonth)
        .bind(QStringLiteral("every"), everyUnit ? 1 : 0);
}

SqlStatement BillingQueries::billForPrinting(int billId, const QString& operatorName)
{
    SqlStatement statement = withId(
        QStringLiteral("select a.ysje as hj1, c.expand20 as cmemo, c.expand1 as mj, b.startdate, b.enddate, a.*, "
                       "case when a.fwzj < 0 then '' else a.cb_update || '至' || a.cb_thisdate end as myrq, case when "
                       "a.fwzj < 0 then '' else a.up_cbdatetime || '至' || a.cbdatetime end as cbrq, :oper as kdr, "
                       ":now as kdrq from cb a, client_into b, baseinfo c where b.istrue = true "
                       "and a.fw_id = b.fw_id and a.isover = false and a.iscb = true and c.flag = 4 and "
                       "a.fw_id = c.id and a.id = :id"),
        billId);
    // The print time is formatted as text here from Clock::now, so kdrq is the same value for
    // every row the query returns.
    return statement.bind(QStringLiteral("oper"), operatorName)
        .bind(QStringLiteral("now"), Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}
