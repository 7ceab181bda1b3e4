/*
 * Answers the billing questions a bill form asks by reading the unit, tenancy and tenant through
 * BillingQueries and TenantRegister. It leaves the arithmetic and column layout to RentBill,
 * RentTerms, ReadingPeriod and UtilityBill. Each bill method looks rows up, turns them into column
 * values and writes them onto the bill's current row with UtilityBill::apply; none of them posts
 * the row. The held EstateRules decide how a monthly amount is scaled to a cycle.
 */
#include "billing/Tclass_ctr_CB.h"

#include "billing/BillingQueries.h"
#include "billing/RentBill.h"
#include "billing/UtilityBill.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/columns/TenancyColumns.h"
#include "data/columns/TenantColumns.h"
#include "data/columns/UnitColumns.h"
#include "premises/TenantRegister.h"
#include "tenancy/RentTerms.h"

#include <QDate>
#include <QSqlQuery>

namespace {
// True only when the statement ran and returned a row, which leaves the query on its first row; a
// failed run and an empty result both read as not found.
bool readFirst(Database& db, const SqlStatement& statement, QSqlQuery& query)
{
    return db.run(query, statement) && query.next();
}

// Takes the first ten characters, the date part of a stored date or timestamp; any other text
// gives an invalid date.
QDate dateOf(const QVariant& value) { return QDate::fromString(value.toString().left(10), Qt::ISODate); }

UtilityBill::ValueOf valuesOf(const QSqlQuery& query)
{
    // The lambda holds the query by reference, so the returned function must only be used while
    // the query is alive, as each caller here does within its own scope.
    return [&query](const QString& column) { return query.value(column); };
}
} // namespace

double Tclass_ctr_CB::ScaleFeeByCycle(bool exempt, const QString& cycle, double monthlyAmount) const
{
    // An exempt fee is 0 before any cycle is read.
    if (exempt)
        return 0;
    return ScaleFeeByCycle(cycle, monthlyAmount);
}

double Tclass_ctr_CB::ScaleFeeByCycle(const QString& cycle, double monthlyAmount) const
{
    return RentBill::scaled(cycle, monthlyAmount, m_rules);
}

double Tclass_ctr_CB::ScaleFixedWaterFee(const QString& cycle, double monthlyAmount) const
{
    // Billed every month, a month's fee is charged whatever the cycle's text says.
    if (m_rules.everyMonth)
        return monthlyAmount;
    // With a cycle of 3 months, a monthly fee of 20 becomes 60; a cycle text that RentTerms does
    // not recognise gives 0.
    const std::optional<int> months = RentTerms::cycleMonths(cycle);
    return months ? monthlyAmount * *months : 0;
}

double Tclass_ctr_CB::RentForMonth(int unitId, const QString& billMonth, const QString& cycle) const
{
    QSqlQuery tenancy;
    // No current tenancy gives a rent of 0 rather than a failure, and a billMonth that is not a
    // number reaches rentForMonth as 0, since QString::toInt returns 0 on failure.
    if (!readFirst(m_db, BillingQueries::tenancyWithUnitRates(unitId), tenancy))
        return 0;
    return RentBill::rentForMonth(tenancy.value(UnitColumn::Rent).toDouble(), dateOf(tenancy.value(QStringLiteral("yxq"))),
                                  billMonth.toInt(), cycle, m_rules);
}

bool Tclass_ctr_CB::PrepareRentBill(int unitId, const QString& billMonth, Dataset& bill) const
{
    QSqlQuery unit;
    if (!readFirst(m_db, BillingQueries::tenancyWithUnit(unitId), unit))
        return false;
    QSqlQuery tenant;
    const bool found = readFirst(m_db, TenantRegister::activeTenant(unit.value(TenancyColumn::TenantId).toInt()), tenant);
    // A missing active tenant still prepares the bill: an empty ValueOf is passed in its place,
    // and the unit and tenancy columns are filled.
    UtilityBill::apply(bill, RentBill::preparedColumns(valuesOf(unit), found ? valuesOf(tenant) : UtilityBill::ValueOf(),
                                                       billMonth.toInt(), m_rules));
    return true;
}

void Tclass_ctr_CB::FillPreviousReadings(Dataset& bill, int billMonth, int unitId, const QString& settlementDay,
                                         const QString& cycle) const
{
    if (settlementDay.trimmed().isEmpty())
        return;
    // The bill one rent cycle back is tried first, then the calendar month before. Only when
    // neither exists are the tenancy's check-in readings read, and when that lookup also fails the
    // bill is left untouched.
    const int previousMonth = ReadingPeriod::previousReadingMonth(billMonth, cycle);
    QSqlQuery previous;
    const bool found = readFirst(m_db, BillingQueries::utilityBillOfMonth(unitId, previousMonth), previous) ||
                       readFirst(m_db, BillingQueries::utilityBillOfMonth(unitId, ReadingPeriod::monthBefore(billMonth)), previous);
    QSqlQuery tenancy;
    if (!found && !readFirst(m_db, BillingQueries::tenancyWithUnitRates(unitId), tenancy))
        return;
    // When a previous bill was found the tenancy query never ran; its function is passed but is
    // only read when no previous bill exists.
    UtilityBill::apply(bill, UtilityBill::previousReadingColumns(found ? valuesOf(previous) : UtilityBill::ValueOf(),
                                                                 valuesOf(tenancy), previousMonth,
                                                                 ReadingPeriod::covered(billMonth, settlementDay, cycle)));
}

double Tclass_ctr_CB::FixedWaterFee(bool perHead, bool notCharged, const QString& cycle, double amount) const
{
    if (!perHead || notCharged)
        return 0;
    return ScaleFixedWaterFee(cycle, amount);
}

void Tclass_ctr_CB::CopyTenantContact(Dataset& bill, int tenantId) const
{
    QSqlQuery tenant;
    if (readFirst(m_db, TenantRegister::activeTenant(tenantId), tenant))
        UtilityBill::apply(bill, UtilityBill::contactColumns(valuesOf(tenant)));
}

Status Tclass_ctr_CB::ComputeUtilityCharges(Dataset& bill, double fixedWaterFee) const
{
    QSqlQuery unit;
    // The unit is taken from the bill's fw_id column, so that column must be set before this is
    // called.
    if (!readFirst(m_db, BillingQueries::tenancyWithUnitRates(bill.integer(QStringLiteral("fw_id"))), unit))
        return Status::failure(QStringLiteral("该房间还未出租,不能进行抄表处理!"));
    const auto inputs = UtilityBill::chargeInputs(UtilityBill::valuesOf(bill), valuesOf(unit), m_rules, fixedWaterFee);
    // Both steps can fail, and the bill is written only after both succeed, so a failure leaves
    // every charge column as it was.
    if (!inputs)
        return Status::failureOf(inputs);
    const auto columns = UtilityBill::chargeColumns(*inputs, m_rules);
    if (!columns)
        return Status::failureOf(columns);
    UtilityBill::apply(bill, *columns);
    return Status::success();
}

Status Tclass_ctr_CB::PrepareUtilityBill(Dataset& bill, int unitId, int billMonth) const
{
    QSqlQuery unit;
    if (!readFirst(m_db, BillingQueries::tenancyWithUnit(unitId), unit))
        return Status::failure(QStringLiteral("该房间还未出租,不能进行抄表处理!"));
    UtilityBill::apply(bill, UtilityBill::termsColumns(valuesOf(unit), billMonth));
    // The fixed fee is heads times the per-head cold-water rate; 3 heads at 10 give 30 a month
    // before it is scaled to the cycle.
    const double fixedWaterFee =
        FixedWaterFee(unit.value(UnitColumn::SharedColdWater).toBool(), unit.value(TenancyColumn::ColdWaterFeeExempt).toBool(),
                      unit.value(TenancyColumn::Cycle).toString(),
                      unit.value(TenancyColumn::Heads).toDouble() * unit.value(UnitColumn::ColdWaterPerHead).toDouble());
    // The terms and contact columns are already written by the time ComputeUtilityCharges runs, so
    // they stay written even when it fails.
    CopyTenantContact(bill, unit.value(TenancyColumn::TenantId).toInt());
    return ComputeUtilityCharges(bill, fixedWaterFee);
}
