#include "billing/CollectedBillCorrection.h"

#include "data/AuditTrail.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/RecordServices.h"
#include "data/RecordLocks.h"
#include "framework/AmountInWords.h"

namespace CollectedBillCorrection {

SqlStatement closedBills(const QString& table, const QString& unitCode, const QString& internalCode, int month)
{
    SqlStatement statement(QStringLiteral("select * from %1 where isover = true and coalesce(fw_code, '') like :unit escape '\\' "
                                          "and coalesce(fwcode, '') like :inner escape '\\'")
                               .arg(table));
    statement.bind(QStringLiteral("unit"), LikeContains(unitCode)).bind(QStringLiteral("inner"), LikeContains(internalCode));
    if (month != 0) {
        SqlStatement ofMonth(QStringLiteral("and thismonth = :month"));
        statement.append(ofMonth.bind(QStringLiteral("month"), month));
    }
    return statement.append(QStringLiteral("order by id"));
}

Status edit(Dataset& bills, const QString& operatorName)
{
    if (bills.isEmpty())
        return Status::failure(QStringLiteral("没有可编辑的数据!"));
    if (Status free = RecordLocks::LockCheck(bills, operatorName); !free)
        return free;
    return bills.edit() ? Status::success() : Status::failure(bills.lastError());
}

Status save(Dataset& bills, const QString& operatorName)
{
    bills.setField(QStringLiteral("dxze"), AmountInWords(bills.number(QStringLiteral("ssje"))));
    Database& db = bills.database();
    const QString failed = QStringLiteral("纠正没有保存，单据没有改动：");
    Transaction transaction(db);
    if (!AuditTrail::recordCorrection(db, operatorName, bills))
        return Status::failure(failed + db.lastError());
    return PostAndCommit(bills, transaction, failed);
}

Status remove(Dataset& bills, const QString& operatorName, const Confirm& confirm)
{
    if (bills.isEmpty())
        return Status::failure(QStringLiteral("没有可删除的数据!"));
    if (Status free = RecordLocks::LockCheck(bills, operatorName); !free)
        return free;
    if (!confirm(QStringLiteral("是否要删除该收费信息")))
        return Status::failure({});
    Database& db = bills.database();
    const QString failed = QStringLiteral("删除没有完成，单据仍然保留：");
    Transaction transaction(db);
    if (!AuditTrail::recordDeletion(db, operatorName, bills) || !bills.deleteCurrent())
        return Status::failure(failed + (bills.lastError().isEmpty() ? db.lastError() : bills.lastError()));
    if (!transaction.commit())
        return Status::failure(failed + db.lastError());
    return Status::success();
}

} // namespace CollectedBillCorrection
