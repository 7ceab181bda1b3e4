/*
 * Writes that tie a tenant to a unit, and undo that tie at check-out, each keyed by the unit's id.
 * EndTenancy and ReleaseUnit execute at once. LinkTenantToUnit runs only its address lookup and
 * hands back the update for the caller to execute. None of them opens a transaction.
 */
#include "tenancy/TenantLink.h"

#include "data/Database.h"
#include "data/Dataset.h"
#include "data/columns/TenancyColumns.h"

SqlStatement LinkTenantToUnit(Database& db, const Dataset& tenancy)
{
    const QVariant unit = tenancy.value(TenancyColumn::UnitId);
    // Run now rather than inside the returned update: the building row (flag 16) whose expand4
    // matches the unit's expand7.
    SqlStatement address(QStringLiteral("select b.code from baseinfo a, baseinfo b where a.flag = 4 and b.flag = 16 and "
                                        "a.expand7 = b.expand4 and a.id = :unit"));
    address.bind(QStringLiteral("unit"), unit);
    SqlStatement link(QStringLiteral("update baseinfo set expand8 = :unit, zdb = :code, expand6 = :address where flag = "
                                     "2 and id = :tenant"));
    // The tenant row (flag 2) gets the unit's id in expand8, its code in zdb and the building
    // address in expand6.
    link.bind(QStringLiteral("unit"), unit)
        .bind(QStringLiteral("code"), tenancy.text(TenancyColumn::UnitCode))
        .bind(QStringLiteral("address"), db.scalar(address).toString())
        .bind(QStringLiteral("tenant"), tenancy.value(TenancyColumn::TenantId));
    return link;
}

int EndTenancy(Database& db, const QVariant& unit, const QDate& day)
{
    // Only rows still active are touched, so a second run ends nothing and yields 0.
    SqlStatement end(QStringLiteral("update client_into set istrue = false, tfdate = :day where fw_id = :unit and istrue = true"));
    return db.changedRows(end.bind(QStringLiteral("day"), day).bind(QStringLiteral("unit"), unit));
}

bool ReleaseUnit(Database& db, const QVariant& unit, const std::optional<QDate>& vacantSince)
{
    // There are two texts because :since may only be bound when a vacancy day is given.
    SqlStatement vacate(vacantSince ? QStringLiteral("update baseinfo set expand10 = false, zjyxq = null, tp = '', expand9 = :since "
                                                     "where flag = 4 and id = :unit")
                                    : QStringLiteral("update baseinfo set expand10 = false, zjyxq = null, tp = '' where flag = 4 "
                                                     "and id = :unit"));
    if (vacantSince)
        vacate.bind(QStringLiteral("since"), *vacantSince);
    SqlStatement unlink(QStringLiteral("update baseinfo set expand8 = 0 where flag = 2 and expand8 = :unit"));
    SqlStatement charges(QStringLiteral("delete from baseinfo where expand8 = :unit and flag = 14"));
    // Runs vacate, unlink and charges in that order, binding :unit into each; the first failure
    // returns false at once and leaves the earlier writes to the caller's transaction.
    for (SqlStatement* statement : {&vacate, &unlink, &charges}) {
        if (!db.execute(statement->bind(QStringLiteral("unit"), unit)))
            return false;
    }
    return true;
}

void TakeChosenTenant(Dataset& tenancy, const SelectedTenant& tenant)
{
    // The chosen tenant's contact goes into the Company column.
    tenancy.setField(TenancyColumn::TenantId, tenant.id);
    tenancy.setField(TenancyColumn::TenantName, tenant.name);
    tenancy.setField(TenancyColumn::Company, tenant.contact);
    tenancy.setField(TenancyColumn::Phone, tenant.phone);
    tenancy.setField(TenancyColumn::IdNumber, tenant.idNumber);
}
