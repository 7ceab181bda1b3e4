/*
 * Repairs the copies that units, tenancies, tenants and unpaid bills keep of each other through
 * nine ordered steps of SQL updates. `run` executes every statement of every step in one
 * transaction, counts the rows each step changed, reports progress after each step and writes one
 * operation-log row listing the counts before committing. A failing statement returns before the
 * commit, so the run changes nothing unless it completes. `describe` turns the report into the
 * lines the window shows.
 */
#include "admin/ConsistencyConsole.h"

#include "data/AuditTrail.h"
#include "data/Database.h"
#include "data/columns/BillColumns.h"

namespace ConsistencyConsole {
namespace {
// A tenant's column by id: the tenancy's or bill's own kh_id.
QString tenantColumn(const char* column, const char* table)
{
    // Gives an empty string when the tenant row is missing, so the comparisons below never compare
    // against null.
    return QStringLiteral("coalesce((select t.%1 from baseinfo t where t.flag = 2 and t.id = %2.kh_id), '')")
        .arg(QString::fromLatin1(column), QString::fromLatin1(table));
}

// The shared condition for unpaid bills from BillColumn.
const QString& UnpaidBill = BillColumn::Unpaid;

struct Step {
    QString caption;
    QStringList statements;
};

QList<Step> steps()
{
    const QString tenantName = tenantColumn("name", "client_into");
    const QString tenantPhone = tenantColumn("expand4", "client_into");
    const QString billName = tenantColumn("name", "cb");
    const QString billPhone = tenantColumn("expand4", "cb");
    const QString tenancyCompany = tenantColumn("expand3", "client_into");
    const QString billCompany = tenantColumn("expand3", "cb");
    // With several tenants pointing at the unit, the lowest id wins.
    const QString occupantCompany = QStringLiteral(
        "coalesce((select t.expand3 from baseinfo t where t.flag = 2 and t.expand8 = baseinfo.id order by t.id limit 1), '')");
    // The contract end of the current tenancy with the bill's unit code, the lowest tenancy id
    // when there are several.
    const QString contractEnd = QStringLiteral(
        "(select c.enddate from client_into c where c.istrue = true and c.fw_code = cb.fw_code order by c.id limit 1)");
    // A blank expand5 counts as 0, and a unit missing for the code also gives 0.
    const QString newRent = QStringLiteral("coalesce((select cast(coalesce(nullif(trim(u.expand5), ''), '0') as numeric) from baseinfo u "
                                           "where u.flag = 4 and u.code = cb.fw_code order by u.id limit 1), 0)");
    const auto unitColumn = [](const char* column, const char* table) {
        return QStringLiteral("(select u.%1 from baseinfo u where u.flag = 4 and u.id = %2.fw_id)")
            .arg(QString::fromLatin1(column), QString::fromLatin1(table));
    };
    // Copies a unit's code, inner code and office into the rows matched by `which`; rows whose
    // unit no longer exists are skipped, and only rows that differ are updated, so the changed
    // counts are true repairs.
    const auto unitCodes = [&unitColumn](const char* table, const QString& which) {
        const QString code = unitColumn("code", table), inner = unitColumn("dxze", table), office = unitColumn("expand30", table);
        return QStringLiteral("update %1 set fw_code = %2, fwcode = %3, glc = %4 where %5 and exists (select 1 from baseinfo u where "
                              "u.flag = 4 and u.id = %1.fw_id) and (fw_code is distinct from %2 or fwcode is distinct from %3 or glc "
                              "is distinct from %4)")
            .arg(QString::fromLatin1(table), code, inner, office, which);
    };
    // Unit codes first: the steps after them find a bill's tenancy and unit by the code, which must be
    // the unit's code now, or one run would leave a renamed unit's bills to a second.
    return {
        {QStringLiteral("房号、内部编码和管理处"),
         {unitCodes("client_into", QStringLiteral("istrue = true")), unitCodes("cb", UnpaidBill)}},
        {QStringLiteral("房屋入住标记"),
         {QStringLiteral("update baseinfo set expand10 = true where flag = 4 and coalesce(expand10, false) = false and id in (select "
                         "fw_id from client_into where istrue = true)"),
          QStringLiteral("update baseinfo set expand10 = false where flag = 4 and coalesce(expand10, false) = true and id not in "
                         "(select fw_id from client_into where istrue = true and fw_id is not null)")}},
        {QStringLiteral("入住的客户名称和电话"),
         {QStringLiteral("update client_into set zkhname = %1, lxdh = %2 where istrue = true and (coalesce(zkhname, '') <> %1 or "
                         "coalesce(lxdh, '') <> %2)")
              .arg(tenantName, tenantPhone)}},
        {QStringLiteral("未收费抄表的客户名称和电话"),
         {QStringLiteral("update cb set lxr = %1, lxdh = %2 where %3 and (coalesce(lxr, '') <> %1 or coalesce(lxdh, '') <> %2)")
              .arg(billName, billPhone, UnpaidBill)}},
        {QStringLiteral("入住的对应企业"),
         {QStringLiteral("update client_into set qymc = %1 where istrue = true and coalesce(qymc, '') = '' and %1 <> ''").arg(tenancyCompany)}},
        {QStringLiteral("已入住房屋的对应企业"),
         {QStringLiteral("update baseinfo set tp = %1 where flag = 4 and expand10 = true and coalesce(tp, '') <> %1").arg(occupantCompany)}},
        {QStringLiteral("未收费抄表的对应企业"),
         {QStringLiteral("update cb set qymc = %1 where %2 and coalesce(qymc, '') = '' and %1 <> ''").arg(billCompany, UnpaidBill)}},
        {QStringLiteral("未收费抄表的合同结束日期"),
         {QStringLiteral("update cb set enddate = %1 where %2 and enddate is distinct from %1").arg(contractEnd, UnpaidBill)}},
        {QStringLiteral("未收费抄表的新的每月租金"),
         {QStringLiteral("update cb set fwzj_new = %1 where %2 and fwzj_new is distinct from %1").arg(newRent, UnpaidBill)}},
    };
}
} // namespace

Result<Report> run(Database& db, const QString& operatorName, const std::function<void(int)>& progress)
{
    Report report;
    Transaction transaction(db);
    int done = 0;
    for (const Step& step : steps()) {
        int changed = 0;
        for (const QString& statement : step.statements) {
            // changedRows gives a negative count on failure; returning there leaves the
            // transaction uncommitted.
            const int rows = db.changedRows(statement);
            if (rows < 0)
                return Result<Report>::failure(QStringLiteral("数据整理没有完成（%1），数据没有改动：").arg(step.caption) + db.lastError());
            changed += rows;
        }
        report.append({step.caption, changed});
        // `progress` gets the number of steps finished, 1 through 9.
        if (progress)
            progress(++done);
    }
    QStringList repaired;
    // The log row lists every step, zero counts included, for example "房屋入住标记 2 条".
    for (const auto& [caption, rows] : std::as_const(report))
        repaired << QStringLiteral("%1 %2 条").arg(caption).arg(rows);
    const AuditTrail::Entry logged{AuditTrail::Kind::Console, QStringLiteral("数据整理：") + repaired.join(QStringLiteral("，"))};
    // The log row is written inside the same transaction, so a logged run is always a committed
    // run.
    if (!AuditTrail::append(db, operatorName, logged) || !transaction.commit())
        return Result<Report>::failure(QStringLiteral("数据整理没有完成，数据没有改动：") + db.lastError());
    return report;
}

QString describe(const Report& report)
{
    QStringList lines{QStringLiteral("数据整理完成!")};
    for (const auto& [caption, rows] : report)
        lines << QStringLiteral("%1：%2 条").arg(caption).arg(rows);
    return lines.join(QLatin1Char('\n'));
}

} // namespace ConsistencyConsole
