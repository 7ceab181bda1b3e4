/*
 * Builds the tenant file's statements as SqlStatement values with their parameters bound by name;
 * running them is left to the caller.
 */
#include "premises/TenantFile.h"

namespace TenantFile {

SqlStatement tenancies(const QString& tenantName, const QString& unitCode)
{
    // Only client_into rows with istrue set are listed. The left join keeps tenancies whose fw_id
    // matches no baseinfo row, with unitbalance NULL. coalesce turns a NULL unit code or name into
    // '', which can still be compared by LIKE, and the doubled backslash in C++ gives escape '\'
    // in SQL.
    SqlStatement statement(QStringLiteral(
        "select c.*, u.yskye as unitbalance from client_into c left join baseinfo u on u.id = c.fw_id where c.istrue "
        "= true and coalesce(c.fw_code, '') like :unit escape '\\' and coalesce(c.zkhname, '') like :name escape '\\' order by c.fw_code"));
    statement.bind(QStringLiteral("unit"), LikeContains(unitCode))
        .bind(QStringLiteral("name"), LikeContains(tenantName));
    return statement;
}

SqlStatement unit(int unitId)
{
    // The address comes from the flag-16 row whose expand4 equals the unit's expand7. The left
    // join still returns the unit with addr NULL when none matches, and one row per match when
    // several do.
    SqlStatement statement(QStringLiteral("select u.*, b.code as addr from baseinfo u left join baseinfo b on b.flag = "
                                          "16 and b.expand4 = u.expand7 where u.flag = 4 and u.id = :id"));
    return statement.bind(QStringLiteral("id"), unitId);
}

SqlStatement tenant(int tenantId)
{
    SqlStatement statement(QStringLiteral("select * from baseinfo where flag = 2 and id = :id"));
    return statement.bind(QStringLiteral("id"), tenantId);
}

SqlStatement billHistory(int unitId, const QString& tenantName)
{
    // Bills are matched on the exact unit id and tenant name and ordered by thismonth.
    SqlStatement statement(QStringLiteral(
        "select * from cb where istrue = true and fw_id = :unit and lxr = :name order by thismonth"));
    return statement.bind(QStringLiteral("unit"), unitId).bind(QStringLiteral("name"), tenantName);
}

} // namespace TenantFile
