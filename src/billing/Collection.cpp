/*
 * Works out a rent bill's late fee and the totals of rent and utility bills from column values
 * read through a UtilityBill::ValueOf accessor, and collects an open bill. collect stamps the
 * edited row and opens a Transaction. Within it, collect claims the bill with an update that holds
 * only while it is unpaid. For a rent bill with rent it then renews the running tenancy and,
 * through UnitRegister, the unit. It then appends an audit entry and finishes with PostAndCommit.
 * Any failure returns before PostAndCommit, so nothing is committed.
 */
#include "billing/Collection.h"

#include "data/AuditTrail.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/RecordServices.h"
#include "data/columns/BillColumns.h"
#include "framework/AmountInWords.h"
#include "framework/Money.h"
#include "premises/UnitRegister.h"
#include "tenancy/RentTerms.h"

namespace Collection {
namespace {
namespace Bill = BillColumn;

double sumOf(const UtilityBill::ValueOf& bill, std::initializer_list<const char*> columns)
{
    double total = 0;
    for (const char* column : columns)
        total += bill(QString::fromLatin1(column)).toDouble();
    return total;
}

} // namespace

LateFee lateFee(const UtilityBill::ValueOf& rentBill, const QDate& today, const EstateRules::LateFee& rates, bool wholeYuan)
{
    // Only the first ten characters are parsed, so a date with a time of day after it reads as the
    // date alone; an empty or unparsable value gives 0 days.
    const QDate settled = QDate::fromString(rentBill(BillColumn::Settled).toString().left(10), Qt::ISODate);
    const int days = settled.isValid() ? static_cast<int>(settled.daysTo(today)) : 0;
    const double rent = rentBill(BillColumn::Rent).toDouble();
    // charges sums the listed fee columns; the rent is taken back out of it in the second term of
    // the fee.
    const double charges = sumOf(rentBill, {"dsf", "fwzj", "swf", "field1", "field2", "field3", "field4", "field5", "field6"});
    LateFee result;
    // Left negative when the bill is still inside its rent-free days; unlike the fee, it is not
    // clamped.
    result.daysInArrears = days - static_cast<int>(rates.rentFreeDays);
    // One sum, clamped as a whole: a negative rent term reduces the other charges' term.
    const double fee = (days - rates.rentFreeDays) * rent * rates.rentRate +
                       (charges - rent) * (days - rates.chargeFreeDays) * rates.chargeRate;
    // With 10 days, 2 rent-free days, rent 1000 at 0.001, the rent term is 8; charges 1300 with 5
    // charge-free days at 0.001 add 300×5×0.001 = 1.5, so the fee is 9.5.
    result.fee = fee < 0 ? 0 : fee;
    // The fee comes on top of everything the bill asks for, the arrears or credit it carries in included:
    // leaving them out would forgive the arrears (or drop the credit) once the bill is paid.
    result.due = RoundMoney(charges + rentBill(BillColumn::Carried).toDouble() + result.fee, wholeYuan);
    return result;
}

// Rounded sum of the rent bill's fee columns, up_yskye and znj included, so a changed late fee or
// carried amount moves the total.
double rentBillTotal(const UtilityBill::ValueOf& rentBill, bool wholeYuan)
{
    return RoundMoney(sumOf(rentBill, {"fwzj", "field1", "field2", "field3", "field4", "field5", "field6", "dsf", "swf",
                                       "up_yskye", "znj"}),
                      wholeYuan);
}

// The same sum for a utility bill, with its meter fee columns (rsfy1 to rsfy6, lsfy, rsfy, ydfy,
// mqfy) added.
double utilityBillTotal(const UtilityBill::ValueOf& bill, bool wholeYuan)
{
    return RoundMoney(sumOf(bill, {"fwzj", "rsfy1", "rsfy2", "rsfy3", "rsfy4", "rsfy5", "rsfy6", "lsfy", "rsfy", "ydfy",
                                   "field1", "field2", "field3", "field4", "field5", "field6", "dsf", "swf", "mqfy",
                                   "up_yskye", "znj"}),
                      wholeYuan);
}

namespace {
// A rent collection logs the carried amount and the remainder besides the amount paid; a utility
// collection logs only the amount paid.
AuditTrail::Entry collectionEntry(const Dataset& bills, bool rent)
{
    AuditTrail::Entry entry{AuditTrail::Kind::Collection, {}, bills.text(Bill::UnitCode), bills.text(Bill::Tenant),
                            bills.number(Bill::Paid), bills.updateTable(), bills.value(Bill::Id)};
    const QString who = AuditTrail::whose(entry.unit, entry.tenant);
    if (rent)
        entry.text = QStringLiteral("收租金 %1 %2 实收 %3（上次结余 %4，本次结余 %5）")
                         .arg(who, bills.text(BillColumn::BillMonth), AuditTrail::money(bills.number(Bill::Paid)),
                              AuditTrail::money(bills.number(Bill::Carried)), AuditTrail::money(bills.number(Bill::Balance)));
    else
        entry.text = QStringLiteral("收水电费 %1 %2 实收 %3").arg(who, bills.text(BillColumn::BillMonth), AuditTrail::money(bills.number(Bill::Paid)));
    return entry;
}
} // namespace

Status collect(Dataset& bills, const QString& operatorName)
{
    // Only a bill in edit state is collected; the stamps below are edits of that row, posted at
    // the end by PostAndCommit.
    if (!bills.isEditing())
        return Status::failure(QStringLiteral("没有正在收费的单据!"));
    Database& db = bills.database();
    const QString table = bills.updateTable();
    // The table decides the kind: only cb_zj is treated as a rent bill, any other table as a
    // utility bill.
    const bool rent = table == QLatin1String("cb_zj");
    const QVariant id = bills.value(Bill::Id);
    bills.setField(Bill::CollectedBy, operatorName);
    bills.setField(Bill::Collected, true);
    bills.setField(Bill::AmountInWords, AmountInWords(bills.number(Bill::Paid)));
    // Writes the remainder back as number() reads it, so for a rent bill an empty remainder is
    // stored as 0.
    if (rent)
        bills.setField(Bill::Balance, bills.number(Bill::Balance));

    const QString failed = QStringLiteral("收费没有完成，单据、房屋和入住信息都没有改动：");
    Transaction transaction(db);
    // The bill is collected only while it is still open: another workstation may have collected it.
    SqlStatement claim(QStringLiteral("update %1 set isover = true where id = :id and ").arg(table) + BillColumn::Unpaid);
    // changedRows gives the number of updated rows: 0 means the unpaid condition no longer held,
    // and a negative value means the update failed.
    const int claimed = db.changedRows(claim.bind(QStringLiteral("id"), id));
    if (claimed == 0)
        return Status::changedMeanwhile(AlreadyCollected);
    if (claimed < 0)
        return Status::failure(failed + db.lastError());
    // A rent bill whose Rent is 0 skips the tenancy and unit updates but is still closed and
    // logged.
    if (rent && bills.number(Bill::Rent) != 0) {
        const QVariant unit = bills.value(Bill::UnitId);
        // A daily bill has no rent-valid-until date: the unit keeps its own.
        const bool daily = bills.text(Bill::Cycle) == RentTerms::Daily;
        const std::optional<QDate> paidUntil = daily ? std::nullopt : std::optional(bills.date(Bill::RentPaidUntil));
        SqlStatement tenancyUpdate(
            QStringLiteral("update client_into set jzlx = :cycle, enddate = :end where istrue = true and fw_id = :unit"));
        tenancyUpdate.bind(QStringLiteral("cycle"), bills.text(Bill::Cycle))
            .bind(QStringLiteral("end"), bills.date(BillColumn::ContractEnd))
            .bind(QStringLiteral("unit"), unit);
        // The rent renews a tenancy still running: a unit checked out meanwhile keeps no rent date.
        const int renewed = db.changedRows(tenancyUpdate);
        if (renewed < 0)
            return Status::failure(failed + db.lastError());
        // No running tenancy of the unit matched, so collect returns before committing and the
        // clerk is told the unit was checked out.
        if (renewed == 0)
            return Status::changedMeanwhile(QStringLiteral("房号%1已经退房，这张租金单不能再收费，本次收费没有保存。")
                                                .arg(bills.text(Bill::UnitCode)));
        // The unit gets paidUntil (nullopt for a daily cycle), the carried amount, the remainder
        // and the new rent; a false return fails the whole collection.
        if (!UnitRegister::renewAfterPayment(db, unit, paidUntil, bills.number(Bill::Carried), bills.number(Bill::Balance),
                                             bills.number(Bill::NewRent)))
            return Status::failure(failed + db.lastError());
    }
    // The audit entry is appended inside the same transaction, before the bill is posted and
    // committed.
    if (!AuditTrail::append(db, operatorName, collectionEntry(bills, rent)))
        return Status::failure(failed + db.lastError());
    return PostAndCommit(bills, transaction, failed);
}

} // namespace Collection
