/*
 * Builds the query that lists collected bills of cb or cb_zj by room number, internal code and
 * month, and saves a corrected rent bill. saveRentBill recomputes the bill's Balance from Due less
 * Paid. Inside the audited save it then runs shiftForRentBill, which reads the stored bill and
 * hands the stored and edited yskye to BalanceCorrection::shiftUnitBalance, together with the
 * month of any later rent bill of the unit.
 */
#include "billing/CollectedBillCorrection.h"

#include "billing/BalanceCorrection.h"
#include "data/AuditedChanges.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/RecordServices.h"
#include "data/columns/BillColumns.h"
#include "framework/Money.h"

#include <QSqlQuery>

#include <cmath>

namespace CollectedBillCorrection {

SqlStatement closedBills(const QString& table, const QString& unitCode, const QString& internalCode, int month)
{
    // The table name is spliced in with arg rather than bound; the room number and internal code
    // filters are bound parameters.
    SqlStatement statement(QStringLiteral("select * from %1 where isover = true and coalesce(fw_code, '') like :unit escape '\\' "
                                          "and coalesce(fwcode, '') like :inner escape '\\'")
                               .arg(table));
    statement.bind(QStringLiteral("unit"), LikeContains(unitCode)).bind(QStringLiteral("inner"), LikeContains(internalCode));
    // A month of 0 adds no month condition, so closed bills of every month are listed.
    if (month != 0) {
        SqlStatement ofMonth(QStringLiteral("and thismonth = :month"));
        statement.append(ofMonth.bind(QStringLiteral("month"), month));
    }
    return statement.append(QStringLiteral("order by id"));
}

namespace {
namespace Bill = BillColumn;

// The stored bill the correction starts from, and the first rent bill of the unit made after it.
Status shiftForRentBill(Database& db, const Dataset& bills)
{
    QSqlQuery stored;
    // The bill's tenancy is still running while its unit is let to the bill's tenant.
    SqlStatement asStored(QStringLiteral("select yskye, istrue and exists (select 1 from client_into t where t.istrue = true and "
                                         "t.fw_id = b.fw_id and coalesce(t.kh_id, 0) = coalesce(b.kh_id, 0)), fwzj, (select "
                                         "min(thismonth) from cb_zj later where later.fw_id = b.fw_id and later.id > b.id) from "
                                         "cb_zj b where id = :id"));
    // A failed query or a missing row refuses the correction with BalanceCorrection's not-saved
    // text followed by the database error.
    if (!db.run(stored, asStored.bind(QStringLiteral("id"), bills.value(Bill::Id))) || !stored.next())
        return Status::failure(BalanceCorrection::NotSaved + db.lastError());
    // The change carries the unit's id and code, a label for the messages, the yskye as stored
    // (column 0) and the Balance just recomputed on the edited row.
    const BalanceCorrection::Change change{bills.value(Bill::UnitId), bills.text(Bill::UnitCode), QStringLiteral("这张租金单"),
                                           stored.value(0).toDouble(), bills.number(Bill::Balance)};
    // A bill without rent left the unit's balance alone when it was collected.
    if (stored.value(2).toDouble() == 0)
        return Status::success();
    // Column 1 is false once no running tenancy links this unit to this bill's tenant; a
    // difference of a cent or more (100.00 against 99.99) is then refused, and under 0.005 it is
    // treated as no change.
    if (!stored.value(1).toBool() && std::abs(change.newLeft - change.storedLeft) >= 0.005)
        return Status::failure(QStringLiteral("纠正没有保存：这张租金单的租户已经退房，结余已在退房时结算。请在退房信息纠正中修改退还金额。"));
    // A null minimum means no later rent bill exists and an empty label is passed; otherwise month
    // 202405 becomes "202405月的租金单".
    const QString later = stored.value(3).isNull() ? QString() : QStringLiteral("%1月的租金单").arg(stored.value(3).toString());
    return BalanceCorrection::shiftUnitBalance(db, change, later);
}
} // namespace

Status saveRentBill(Dataset& bills, const Operator& who)
{
    // Rounded to cents whatever the whole-yuan rule, since false is passed: Due 500 and Paid 480
    // leave 20.
    bills.setField(Bill::Balance, RoundMoney(bills.number(Bill::Due) - bills.number(Bill::Paid), false));
    // The balance shift is handed to the audited save as a callback that receives the Database;
    // bills is captured by reference, so the callback sees the Balance set just above.
    return AuditedChanges::save(bills, who, Bill::Paid, [&bills](Database& db) { return shiftForRentBill(db, bills); });
}

} // namespace CollectedBillCorrection
