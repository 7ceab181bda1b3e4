/*
 * Carries out a tenant's check-out in four steps, run in this order: lastReading finds the
 * readings the tenancy was last billed at, finalMeters turns the typed readings into usage and
 * fees from the unit's rates, start fills a new check-out record in the Dataset, and confirm
 * writes it. The refund is the deposit minus every charged column, and amountsChanged keeps it
 * current whenever the record's amounts are edited. confirm does all its checks and writes inside
 * one transaction: it refuses if bills are still open, if the unit's balance has changed, or if
 * the tenancy has already ended.
 */
#include "billing/CheckOut.h"

#include "premises/UnitRegister.h"

#include "billing/UtilityCharges.h"
#include "data/AuditTrail.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/IdGenerator.h"
#include "data/RecordServices.h"
#include "data/columns/BillColumns.h"
#include "data/columns/CheckOutColumns.h"
#include "data/columns/FixedChargeColumns.h"
#include "data/columns/TenancyColumns.h"
#include "data/columns/UnitColumns.h"
#include "data/columns/UtilityBillColumns.h"
#include "framework/AmountInWords.h"
#include "framework/Clock.h"
#include "framework/Money.h"
#include "framework/NumberText.h"
#include "tenancy/RentTerms.h"
#include "tenancy/TenantLink.h"

#include <QSqlQuery>

namespace {
using UtilityBillColumn::Meters;
namespace Column = CheckOutColumn;

// Takes a real date value as it is; otherwise reads the first ten characters of the text as an ISO
// date, so a "yyyy-MM-dd hh:mm:ss" timestamp yields its date. Any other text gives an invalid
// date.
QDate dateOf(const QVariant& value) { return value.toDate().isValid() ? value.toDate() : QDate::fromString(value.toString().left(10), Qt::ISODate); }

// Every amount of the record the refund takes from the deposit.
QStringList chargedColumns()
{
    // The refund and the zero-filling in confirm both use this one list, so a column added here is
    // deducted and defaulted in both places.
    QStringList columns{Column::RentDue, Column::Penalty, Column::Balance};
    for (const UtilityBillColumn::Meter& meter : Meters)
        columns << meter.fee;
    for (const FixedChargeColumn::Charge& charge : FixedChargeColumn::Charges)
        columns << charge.column;
    return columns;
}
// total is the rounded sum; each holds one "date amount元" text per payment, in date order.
struct PaidLater {
    double total = 0;
    QStringList each;
};

// The deposits the tenant paid as supplementary payments since the tenancy began.
Result<PaidLater> depositsPaidLater(Database& db, const QVariant& unit, const QVariant& tenant, const QDate& start)
{
    QSqlQuery rows;
    // coalesce(kh_id, :tenant) counts payments that have no tenant id as the tenant's own. Rows
    // whose yj is zero or null are skipped.
    SqlStatement paid(QStringLiteral("select expand9, yj from bfy where fw_id = :unit and coalesce(kh_id, :tenant) = :tenant and "
                                     "expand9 >= :start and coalesce(yj, 0) <> 0 order by expand9, id"));
    // A null tenant id binds as 0, which matches only rows with kh_id 0 or no kh_id.
    paid.bind(QStringLiteral("unit"), unit).bind(QStringLiteral("tenant"), tenant.toInt()).bind(QStringLiteral("start"), start);
    if (!db.run(rows, paid))
        return Result<PaidLater>::failure(db.lastError());
    PaidLater later;
    // Sums in long double and rounds once at the end. RoundMoney is called with false, as refund
    // calls it when wholeYuan is off.
    long double total = 0;
    while (rows.next()) {
        total += rows.value(1).toDouble();
        later.each << QStringLiteral("%1 %2元").arg(dateOf(rows.value(0)).toString(Qt::ISODate)).arg(rows.value(1).toDouble(), 0, 'f', 2);
    }
    later.total = RoundMoney(static_cast<double>(total), false);
    return later;
}
} // namespace

// Starts from the tenancy's own readings and start date. For any cycle other than
// RentTerms::Daily, the newest utility bill of this unit and tenant name (lxr), if there is one,
// replaces both.
Result<CheckOut::LastReading> CheckOut::lastReading(Database& db, int unit)
{
    QSqlQuery tenancy;
    SqlStatement current(QStringLiteral("select a.*, b.yskye as unit_balance from client_into a, baseinfo b where a.istrue = true "
                                        "and a.fw_id = b.id and b.flag = 4 and a.fw_id = :unit"));
    if (!db.run(tenancy, current.bind(QStringLiteral("unit"), unit)))
        return Result<LastReading>::failure(db.lastError());
    // A unit without a current tenancy cannot be checked out, so this is returned as a failure
    // rather than an empty reading.
    if (!tenancy.next())
        return Result<LastReading>::failure(QStringLiteral("该房号没有入住信息，不能退房，请核对!"));
    LastReading last;
    last.tenant = tenancy.value(TenancyColumn::TenantName).toString();
    last.cycle = tenancy.value(TenancyColumn::Cycle).toString();
    last.balance = tenancy.value(QStringLiteral("unit_balance")).toDouble();
    last.readOn = dateOf(tenancy.value(TenancyColumn::Start));
    for (int slot = 0; slot < MeterCount; ++slot)
        last.readings[slot] = tenancy.value(QString(Meters[slot].reading)).toDouble();
    if (last.cycle == RentTerms::Daily)
        return last;

    QSqlQuery reading;
    // Bills are matched by the tenant's name, not by tenant id. "limit 1" with id descending takes
    // only the newest one.
    SqlStatement newest(QStringLiteral("select * from cb where fw_id = :unit and lxr = :tenant order by id desc limit 1"));
    newest.bind(QStringLiteral("unit"), unit).bind(QStringLiteral("tenant"), last.tenant);
    if (!db.run(reading, newest))
        return Result<LastReading>::failure(db.lastError());
    if (!reading.next())
        return last;
    last.readOn = dateOf(reading.value(BillColumn::Settled));
    for (int slot = 0; slot < MeterCount; ++slot)
        last.readings[slot] = reading.value(QString(Meters[slot].reading)).toDouble();
    return last;
}

// Fails on the first reading that is not a number, and names the meter and whether the final or
// previous reading was wrong. A blank field counts as 0.
Result<CheckOut::FinalMeters> CheckOut::finalMeters(Database& db, int unit, const LastReading& last, const Texts& previous,
                                                    const Texts& final, const std::function<QString(int)>& meterName)
{
    std::array<UtilityCharges::MeterInput, MeterCount> inputs;
    for (int slot = 0; slot < MeterCount; ++slot) {
        // Each slot is parsed twice, once for the final reading and once for the previous one.
        // into points at the MeterInput field that receives the number.
        for (const auto& [text, label, into] : {std::tuple{&final[slot], "现刻度", &inputs[slot].reading},
                                                std::tuple{&previous[slot], "前刻度", &inputs[slot].previous}}) {
            if (text->trimmed().isEmpty()) {
                *into = 0;
                continue;
            }
            const std::optional<double> number = NumberIn(*text);
            *into = number.value_or(0);
            if (!number)
                return Result<FinalMeters>::failure(meterName(slot) + QString::fromUtf8(label) +
                                                    QStringLiteral("“%1”不是数值，请重新输入!").arg(*text));
        }
    }
    QSqlQuery row;
    SqlStatement unitRow(QStringLiteral("select * from baseinfo where flag = 4 and id = :unit"));
    if (!db.run(row, unitRow.bind(QStringLiteral("unit"), unit)))
        return Result<FinalMeters>::failure(db.lastError());
    if (!row.next())
        return Result<FinalMeters>::failure(QStringLiteral("没有找到该房号，请核对!"));
    FinalMeters meters;
    // The charge is computed from the typed previous reading, but the result records last.readings
    // as the previous reading.
    for (int slot = 0; slot < MeterCount; ++slot) {
        UtilityCharges::MeterInput& input = inputs[slot];
        input.price = row.value(UtilityBillColumn::unitPrice(slot)).toDouble();
        input.multiplier = row.value(UtilityBillColumn::multiplier(slot)).toDouble();
        input.lossRate = row.value(UtilityBillColumn::lossRate(slot)).toDouble();
        input.minimum = row.value(UtilityBillColumn::minimum(slot)).toDouble();
        const UtilityCharges::MeterCharge charge = UtilityCharges::finalCharge(input);
        meters[slot] = {last.readings[slot], input.reading, charge.usage, charge.fee};
    }
    return meters;
}

// Only references are kept: the record and the rules must outlive this object.
CheckOut::CheckOut(Dataset& record, const EstateRules& rules) : m_record(record), m_rules(rules) {}

Status CheckOut::start(const SelectedUnit& unit, const LastReading& last, const FinalMeters& meters, const QString& operatorName)
{
    Database& db = m_record.database();
    const QString cannotStart = QStringLiteral("无法开始退房：");
    // The id = 0 query opens the table's columns with no rows, so append gives a blank record to
    // fill.
    if (!m_record.open(QStringLiteral("select * from tf where id = 0")) || !m_record.append())
        return Status::failure(cannotStart + m_record.lastError());
    const QDate today = Clock::today();
    m_record.setField(Column::RefundDate, today);
    m_record.setField(Column::CheckOutDate, today);
    m_record.setField(Column::UnitId, unit.id);
    m_record.setField(Column::UnitCode, unit.code);
    m_record.setField(Column::Office, unit.office);
    m_record.setField(Column::Clerk, operatorName);
    m_record.setField(Column::Balance, last.balance);
    for (int slot = 0; slot < MeterCount; ++slot) {
        m_record.setField(Meters[slot].previous, meters[slot].previous);
        m_record.setField(Column::Meters[slot].finalReading, meters[slot].reading);
        m_record.setField(Column::Meters[slot].usage, meters[slot].usage);
        m_record.setField(Meters[slot].fee, meters[slot].fee);
    }
    // Rent due and penalty start at zero, so the first refund is the deposit minus the balance,
    // the meter fees and the fixed charges.
    for (QLatin1String column : {Column::RentDue, Column::Penalty})
        m_record.setField(column, 0.0);

    QSqlQuery tenancy;
    SqlStatement current(QStringLiteral("select a.zkhname, a.kh_id, a.qymc, a.jzlx, a.sbyj, a.startdate, a.yj1, a.yj2, a.yj3, a.yj4, "
                                        "b.expand5, b.expand13, b.expand14, b.field1, b.field2, b.field3, b.field4, b.field5, "
                                        "b.field6, c.expand4 as tenant_phone from client_into a join baseinfo b on a.fw_id = b.id "
                                        "left join baseinfo c on a.kh_id = c.id and c.flag = 2 where a.istrue = true and "
                                        "a.fw_id = :unit"));
    // Each failure after the append cancels it, so the Dataset does not keep a half-filled record.
    if (!db.run(tenancy, current.bind(QStringLiteral("unit"), unit.id))) {
        m_record.cancel();
        return Status::failure(cannotStart + db.lastError());
    }
    // Without a current tenancy the tenant, deposit and fixed-charge fields stay empty, and the
    // refund is computed from what is set.
    if (tenancy.next()) {
        m_record.setField(Column::TenantName, tenancy.value(TenancyColumn::TenantName));
        m_record.setField(Column::TenantId, tenancy.value(TenancyColumn::TenantId));
        m_record.setField(Column::Company, tenancy.value(TenancyColumn::Company));
        m_record.setField(Column::Phone, tenancy.value(QStringLiteral("tenant_phone")));
        m_record.setField(Column::Cycle, tenancy.value(TenancyColumn::Cycle));
        const Result<PaidLater> later = depositsPaidLater(db, unit.id, tenancy.value(TenancyColumn::TenantId),
                                                           dateOf(tenancy.value(TenancyColumn::Start)));
        if (!later) {
            m_record.cancel();
            return Status::failure(cannotStart + later.error());
        }
        // The deposit is the tenancy's deposit total plus every deposit paid later; the later part
        // is also kept on its own, with one text per payment.
        m_record.setField(Column::Deposit, tenancy.value(TenancyColumn::DepositTotal).toDouble() + later->total);
        m_record.setField(Column::DepositsPaidLater, later->total);
        m_record.setField(Column::DepositsPaidLaterText, later->each.join(QStringLiteral("；")));
        // The rent goes through text first, so a value that is not a number becomes 0.
        m_record.setField(Column::Rent, tenancy.value(UnitColumn::Rent).toString().toDouble());
        // The check-out record keeps the four deposits under the tenancy's names.
        for (QLatin1String deposit : TenancyColumn::Deposits)
            m_record.setField(deposit, tenancy.value(deposit).toDouble());
        for (const FixedChargeColumn::Charge& charge : FixedChargeColumn::Charges)
            m_record.setField(charge.column, tenancy.value(QString(charge.unitColumn)).toDouble());
    }
    amountsChanged();
    return Status::success();
}

// Example: deposit 2000, balance 500, one meter fee 37.50 and the rest zero leaves 1462.50 before
// RoundMoney, which gets the whole-yuan flag.
double CheckOut::refund(const Dataset& record, bool wholeYuan)
{
    long double left = record.number(Column::Deposit);
    for (const QString& column : chargedColumns())
        left -= record.number(column);
    return RoundMoney(static_cast<double>(left), wholeYuan);
}

void CheckOut::amountsChanged() { m_record.setField(Column::Refund, refund(m_record, m_rules.wholeYuan)); }

// Each refusal or failure below returns inside the transaction begun here, before PostAndCommit is
// reached.
Status CheckOut::confirm()
{
    Database& db = m_record.database();
    const QVariant unit = m_record.value(Column::UnitId);
    const QDate day = m_record.date(Column::CheckOutDate);
    if (!day.isValid())
        return Status::failure(QStringLiteral("退房日期不能为空!"));
    const QString failed = QStringLiteral("退房没有保存，房屋、入住和抄表信息都没有改动：");
    Transaction transaction(db);
    // A bill still open would be collected for a unit no longer let: it is collected first.
    const std::pair<const char*, QString> billTables[] = {
        {"cb", QStringLiteral("该房有抄表未收费的记录,请先进行收费处理或者删除抄表,再进行退房!")},
        {"cb_zj", QStringLiteral("该房有租金未收费的记录,请先进行收费处理,再进行退房!")}};
    for (const auto& [table, refusal] : billTables) {
        SqlStatement openBills(QStringLiteral("select count(*) from %1 where ").arg(QString::fromLatin1(table)) + BillColumn::Unpaid +
                               QStringLiteral(" and fw_id = :unit"));
        bool read = false;
        // read separates a failed query from a count of zero; any open bill in either table
        // refuses the check-out with that table's message.
        const int open = db.scalar(openBills.bind(QStringLiteral("unit"), unit), &read).toInt();
        if (!read)
            return Status::failure(failed + db.lastError());
        if (open > 0)
            return Status::failure(refusal);
    }
    // The statement takes the balance shown from the deposit: it holds only while the unit still
    // carries that balance, and the unit's row stays as it is until the check-out is written.
    SqlStatement sameBalance(QStringLiteral("update baseinfo set yskye = yskye where flag = 4 and id = :unit and "
                                            "coalesce(yskye, 0) = :shown"));
    const int kept = db.changedRows(sameBalance.bind(QStringLiteral("unit"), unit).bind(QStringLiteral("shown"), m_record.number(Column::Balance)));
    if (kept < 0)
        return Status::failure(failed + db.lastError());
    if (kept == 0) {
        return Status::changedMeanwhile(QStringLiteral("%1 的结余已经被其他工作站改为 %2 元，本次退房没有保存，请重新开始退房。")
                                            .arg(m_record.text(Column::UnitCode))
                                            .arg(UnitRegister::balanceOf(db, unit), 0, 'f', 2));
    }

    QStringList amounts = chargedColumns();
    amounts << Column::Deposit << Column::Refund;
    for (const CheckOutColumn::Meter& meter : Column::Meters)
        amounts << meter.usage;
    // Null amounts are written as 0 so the stored record has a number in every amount and usage
    // column, and the amount in words is made from the final refund.
    for (const QString& column : amounts)
        if (m_record.value(column).isNull())
            m_record.setField(column, 0.0);
    m_record.setField(Column::AmountInWords, AmountInWords(m_record.number(Column::Refund)));

    // The record's id is taken in the same transaction: a check-out refused or abandoned uses none.
    const int id = NextId(db, QStringLiteral("tf"));
    // NextId returns 0 when it cannot take an id.
    if (id == 0)
        return Status::failure(failed + db.lastError());
    m_record.setField(Column::Id, id);

    // A count of 0 means no current tenancy was left to end, which is reported as a repeated
    // check-out rather than as an error.
    const int ended = EndTenancy(db, unit, day);
    if (ended < 0)
        return Status::failure(failed + db.lastError());
    if (ended == 0)
        return Status::changedMeanwhile(
            QStringLiteral("房号%1已经退房，不能重复退房！本次退房没有保存。").arg(m_record.text(Column::UnitCode)));
    // Every utility bill of the unit is marked not current (istrue = false), not only those of
    // this tenant.
    SqlStatement closeReadings(QStringLiteral("update cb set istrue = false where fw_id = :unit"));
    AuditTrail::Entry logged{AuditTrail::Kind::CheckOut, {}, m_record.text(Column::UnitCode), m_record.text(Column::TenantName),
                             m_record.number(Column::Refund), QStringLiteral("tf"), id};
    logged.text = QStringLiteral("退房 %1 退房日期 %2 应退押金 %3 违约金 %4 退还 %5")
                      .arg(AuditTrail::whose(logged.unit, logged.tenant), day.toString(QStringLiteral("yyyy-MM-dd")),
                           AuditTrail::money(m_record.number(Column::Deposit)), AuditTrail::money(m_record.number(Column::Penalty)),
                           AuditTrail::money(m_record.number(Column::Refund)));
    // The clerk who started the check-out is the one who saves it.
    if (!ReleaseUnit(db, unit, day) || !db.execute(closeReadings.bind(QStringLiteral("unit"), unit)) ||
        !AuditTrail::append(db, m_record.text(Column::Clerk), logged))
        return Status::failure(failed + db.lastError());
    // PostAndCommit gets the record, the transaction and the failure prefix, and its status is
    // what confirm returns.
    return PostAndCommit(m_record, transaction, failed);
}
