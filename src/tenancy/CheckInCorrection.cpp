/*
 * Corrects and deletes saved tenancy rows held in a Dataset, which are listed by the queries from
 * tenancies or allCurrent. edit, save and remove each require the operator's Corrections
 * permission first; edit and remove also check the record lock. save and remove change the row
 * only while it still has the money and active flag read earlier (asShown), so a change made
 * meanwhile is reported rather than overwritten. Each writes an audit entry inside its
 * transaction.
 */
#include "tenancy/CheckInCorrection.h"

#include "data/AuditTrail.h"
#include "data/DataAccess.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/RecordLocks.h"
#include "data/RecordServices.h"
#include "data/columns/BillColumns.h"
#include "data/columns/TenancyColumns.h"
#include "framework/AmountInWords.h"
#include "tenancy/RentTerms.h"
#include "tenancy/TenantLink.h"

#include <QSqlQuery>

namespace CheckInCorrection {

SqlStatement tenancies(Which which, const QString& unitCode, const QString& internalCode, const QString& tenantName)
{
    // Each filter is a contains-pattern with backslash as the escape character, and null columns
    // are compared as empty text. Rows are ordered newest check-in first.
    SqlStatement statement(QStringLiteral(
        "select * from client_into where istrue = :current and coalesce(fw_code, '') like :unit escape '\\' and coalesce(fwcode, '') "
        "like :inner escape '\\' and coalesce(zkhname, '') like :name escape '\\' order by kdrq desc, id desc"));
    statement.bind(QStringLiteral("current"), which == Which::Current)
        .bind(QStringLiteral("unit"), LikeContains(unitCode))
        .bind(QStringLiteral("inner"), LikeContains(internalCode))
        .bind(QStringLiteral("name"), LikeContains(tenantName));
    return statement;
}

namespace {
// The tenancy as the clerk's screen showed it: still current or ended as listed, with its money as
// read. A correction or deletion made at another workstation since, or a check-out, is not
// overwritten.
QString asShown(const Dataset& tenancies)
{
    using namespace TenancyColumn;
    // The returned text is appended to the post or delete condition, so only the row still showing
    // these values is changed.
    return tenancies.numbersAsRead({Received, DepositTotal, Rent, Balance}) +
           (tenancies.flag(Active) ? QStringLiteral(" and istrue = true") : QStringLiteral(" and istrue = false"));
}

QString whatFailed(const Dataset& tenancies, Database& db)
{
    return tenancies.lastError().isEmpty() ? db.lastError() : tenancies.lastError();
}
} // namespace

SqlStatement allCurrent() { return QStringLiteral("select * from client_into where istrue = true order by kdrq desc, id desc"); }

Status edit(Dataset& tenancies, const Operator& who)
{
    if (Status allowed = who.require(Permission::Corrections, QStringLiteral("不能纠正入住信息。")); !allowed)
        return allowed;
    if (tenancies.isEmpty())
        return Status::failure(QStringLiteral("没有可编辑的数据!"));
    if (Status unlocked = RecordLocks::LockCheck(tenancies, who.name()); !unlocked)
        return unlocked;
    return tenancies.edit() ? Status::success() : Status::failure({});
}

void depositsChanged(Dataset& tenancies)
{
    double total = 0;
    // Sums deposit columns yj1..yj4 into the deposit total. Unlike a new check-in, the received
    // and due amounts are not recomputed.
    for (int i = 1; i <= 4; ++i)
        total += tenancies.number(QStringLiteral("yj%1").arg(i));
    tenancies.setField(TenancyColumn::DepositTotal, total);
}

Status save(Dataset& tenancies, const Operator& who)
{
    if (Status allowed = who.require(Permission::Corrections, QStringLiteral("不能纠正入住信息。")); !allowed)
        return allowed;
    // Only the pay-day range is checked here; required fields are not checked again.
    if (!RentTerms::isValidPayDay(tenancies.integer(TenancyColumn::PayDay)))
        return Status::failure(RentTerms::PayDayOutOfRange);
    Database& db = tenancies.database();
    // Taken before any field is set below, so the condition keeps the values as they were read.
    const QString shown = asShown(tenancies);
    const QVariant unit = tenancies.value(TenancyColumn::UnitId);
    const SqlStatement linkTenant = LinkTenantToUnit(db, tenancies);
    SqlStatement company(QStringLiteral("update baseinfo set tp = :company where flag = 4 and id = :unit"));
    company.bind(QStringLiteral("company"), tenancies.text(TenancyColumn::Company)).bind(QStringLiteral("unit"), unit);
    tenancies.setField(TenancyColumn::LastReadOn, tenancies.date(TenancyColumn::Start));
    tenancies.setField(TenancyColumn::AmountInWords, AmountInWords(tenancies.number(TenancyColumn::Received)));

    Transaction transaction(db);
    const QString failed = QStringLiteral("保存失败：");
    // The audit entry, tenant link and company update come before the post. The first failure
    // stops the chain before commit.
    if (!AuditTrail::recordCorrection(db, who.name(), tenancies) || !db.execute(linkTenant) || !db.execute(company))
        return Status::failure(failed + db.lastError());
    if (!tenancies.postWhile(shown))
        return tenancies.changedMeanwhile() ? Status::changedMeanwhile(failed + tenancies.lastError())
                                            : Status::failure(failed + whatFailed(tenancies, db));
    if (!transaction.commit())
        return Status::failure(failed + db.lastError());
    return Status::success();
}

Status remove(Dataset& tenancies, const Operator& who, const Confirm& confirm)
{
    if (Status allowed = who.require(Permission::Corrections, QStringLiteral("不能删除入住信息。")); !allowed)
        return allowed;
    if (tenancies.isEmpty())
        return Status::failure(QStringLiteral("没有可删除的数据!"));
    if (Status unlocked = RecordLocks::LockCheck(tenancies, who.name()); !unlocked)
        return unlocked;
    Database& db = tenancies.database();
    const QVariant unit = tenancies.value(TenancyColumn::UnitId);
    const bool active = tenancies.flag(TenancyColumn::Active);
    SqlStatement openReading(QStringLiteral("select count(*) from cb where ") + BillColumn::Unpaid + QStringLiteral(" and fw_id = :unit"));
    openReading.bind(QStringLiteral("unit"), unit);
    // Only an active tenancy is held back by unpaid readings on its unit. Ended ones skip the
    // query.
    const auto hasOpenReading = [&] { return active && db.scalar(openReading).toInt() > 0; };
    const Status readingOpen = Status::failure(QStringLiteral("房号有抄表信息,不能删除入住,请先删除抄表或进行收费处理,再删除入住信息!"));
    if (hasOpenReading())
        return readingOpen;
    // Declining returns failure with an empty message, so nothing is reported.
    if (!confirm(QStringLiteral("是否要删除该入住信息")))
        return Status::failure({});
    Status failed = Status::success();
    {
        Transaction transaction(db);
        // A reading saved at another workstation while the question was open holds the deletion too.
        if (hasOpenReading())
            return readingOpen;
        // The unit is released only for an active tenancy. An ended one leaves the unit as it
        // stands.
        if (AuditTrail::recordDeletion(db, who.name(), tenancies) && tenancies.deleteCurrentWhile(asShown(tenancies)) &&
            (!active || ReleaseUnit(db, unit)) && transaction.commit())
            return Status::success();
        const QString message = QStringLiteral("删除失败，入住信息没有改动：") + whatFailed(tenancies, db);
        failed = tenancies.changedMeanwhile() ? Status::changedMeanwhile(message) : Status::failure(message);
    }
    // The row left the list with the delete; read the list again as the database still holds it.
    (void)ReopenQuery(tenancies);
    return failed;
}

} // namespace CheckInCorrection
