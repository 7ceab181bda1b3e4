#pragma once

#include "data/SqlStatement.h"
#include "data/Tclass_ctr_Baseinfo.h"
#include "runtime/GroupBlacklist.h"

#include <QDate>

struct CardHolder;
class Database;
class Dataset;

// The tenant register's statements and the tenant rows other windows create.
namespace TenantRegister {

// Active tenants with the code of the unit each rents (as unitcode).
SqlStatement activeTenants();
SqlStatement search(const QString& name, const QString& idNumber);
// The enterprise types offered for a tenant.
QStringList enterpriseTypes(Database& db);

struct CardTenant {
    QString phone;
    QString company;
    QString bankAccount;
    QString enterpriseType;
};
// Registers a card's holder as a new tenant and copies the card photo into image/ (made when
// missing); one transaction. Returns the new id.
Result<int> createFromCard(Database& db, const CardHolder& holder, const CardTenant& extra, const QString& companyName,
                           const QString& appDir, const QString& photoFile);

// The active tenant with this id (no row when retired or missing).
SqlStatement activeTenant(int tenantId);

} // namespace TenantRegister

// Adding, editing, saving and retiring tenants on the register's dataset.
class TenantEditor {
public:
    using ModeSwitch = Tclass_ctr_Baseinfo::ModeSwitch;
    // `blacklist` looks a tenant up in the group's blacklist before it is saved (none without a group).
    TenantEditor(Dataset& tenants, QString companyName, ModeSwitch toggleEditMode, GroupBlacklist::Lookup blacklist = {});

    Status add();
    Status edit();
    // A tenant on the group's blacklist is saved only when the clerk confirms.
    Status save(const Confirm& confirm);
    void cancel();
    // Asks first; a retired tenant leaves every list.
    Status retire(const Confirm& confirm);
    // Leaving the identity number: native place, birth date and sex from a valid number.
    void idNumberLeft();

private:
    Dataset& m_tenants;
    QString m_company;
    ModeSwitch m_toggle;
    GroupBlacklist::Lookup m_blacklist;
};
