/*
 * Drives a new tenancy row held in a Dataset. start appends the row with defaults, takes the rent
 * and deposits from the unit's baseinfo row, and takes opening meter readings from the unit's
 * latest check-out. The change handlers then recompute entry charges, dates, the total due and the
 * balance as the clerk edits fields. The rules are held by reference and read at each recompute.
 * save validates the row, then in one transaction lets the unit only while it is still vacant,
 * links the tenant, writes an audit entry and posts the row.
 */
#include "tenancy/CheckIn.h"

#include "data/AuditTrail.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/IdGenerator.h"
#include "data/RecordServices.h"
#include "data/columns/CheckOutColumns.h"
#include "data/columns/TenancyColumns.h"
#include "data/columns/UnitColumns.h"
#include "framework/AmountInWords.h"
#include "framework/Clock.h"
#include "framework/Money.h"
#include "tenancy/EntryCharges.h"
#include "tenancy/RentTerms.h"
#include "tenancy/TenantLink.h"

#include <QSqlQuery>

namespace Column = TenancyColumn;

CheckIn::CheckIn(Dataset& tenancy, const EstateRules& rules) : m_tenancy(tenancy), m_rules(rules) {}

Status CheckIn::start(const SelectedUnit& unit)
{
    Database& db = m_tenancy.database();
    const QString cannotStart = QStringLiteral("无法开始入住登记：");
    if (!m_tenancy.open(QStringLiteral("select * from client_into where id = 0")) || !m_tenancy.append())
        return Status::failure(cannotStart + m_tenancy.lastError());
    const int id = NextId(db, QStringLiteral("client_into"));
    // A zero id is taken as failure. The appended row is cancelled so the dataset does not stay in
    // insert state.
    if (id == 0) {
        m_tenancy.cancel();
        return Status::failure(cannotStart + db.lastError());
    }
    const QDate today = Clock::today();
    m_tenancy.setField(Column::Id, id);
    m_tenancy.setField(Column::Start, today);
    m_tenancy.setField(Column::LastReadOn, today);
    // The default end is one day short of a year. For example, a start on the 15th ends on the
    // 14th of the same month next year.
    m_tenancy.setField(Column::End, RentTerms::DefaultEndDate(today));
    m_tenancy.setField(Column::PayDay, RentTerms::DefaultPayDay(m_rules.defaultPayDay, today));
    m_tenancy.setField(Column::Cycle, RentTerms::Monthly);
    m_tenancy.setField(Column::CycleAtCheckIn, RentTerms::Monthly);
    // These amounts are zeroed before the unit lookup. A unit whose baseinfo row is not found
    // therefore still gives the charge computation numeric zeros.
    for (QLatin1String column : {Column::DepositTotal, Column::Rent, Column::FurtherAmount, Column::EntryRent, Column::Balance})
        m_tenancy.setField(column, 0.0);
    m_tenancy.setField(Column::Heads, 1);
    m_tenancy.setField(Column::TermMonths, 0);
    m_tenancy.setField(Column::NewCheckIn, 1);
    m_tenancy.setField(Column::RegisteredOn, today);
    m_tenancy.setField(Column::Active, true);

    m_tenancy.setField(Column::UnitId, unit.id);
    m_tenancy.setField(Column::UnitInternalCode, unit.internalCode);
    m_tenancy.setField(Column::UnitCode, unit.code);
    m_tenancy.setField(Column::Office, unit.office);
    QSqlQuery row;
    SqlStatement unitRow(QStringLiteral("select * from baseinfo where flag = 4 and id = :id"));
    // Rent and the deposit total are read as text and converted, so a value that is not a number
    // becomes 0. EntryRent starts equal to the monthly rent until termsChanged replaces it with
    // the computed entry rent.
    if (db.run(row, unitRow.bind(QStringLiteral("id"), unit.id)) && row.next()) {
        m_tenancy.setField(Column::DepositTotal, row.value(UnitColumn::DepositTotal).toString().toDouble());
        m_tenancy.setField(Column::Rent, row.value(UnitColumn::Rent).toString().toDouble());
        m_tenancy.setField(Column::EntryRent, row.value(UnitColumn::Rent).toString().toDouble());
        for (QLatin1String deposit : Column::Deposits)
            m_tenancy.setField(deposit, row.value(deposit).toDouble());
    }
    QSqlQuery checkOut;
    SqlStatement last(QStringLiteral("select * from tf where fw_id = :id order by tfdate desc, id desc"));
    // Newest first by tfdate and then id, so next() lands on the latest check-out. With none, all
    // ten opening readings are 0.
    const bool hadTenant = db.run(checkOut, last.bind(QStringLiteral("id"), unit.id)) && checkOut.next();
    // Each meter starts from where the last check-out left it.
    for (int slot = 0; slot < 10; ++slot)
        m_tenancy.setField(Column::OpeningReadings[slot].column,
                           hadTenant ? checkOut.value(CheckOutColumn::Meters[slot].finalReading).toDouble() : 0.0);
    // Runs last because it reads the cycle, dates, pay day, rent, deposits and unit id set above.
    termsChanged();
    return Status::success();
}

void CheckIn::updateDates()
{
    const QString cycle = m_tenancy.text(Column::Cycle);
    // A daily tenancy is paid up to its end date. Other cycles take the next due date after the
    // start. When NextDueDate gives nothing (a pay day that is not a number or is out of range, or
    // an invalid start), both paid-until fields keep their values.
    if (cycle == RentTerms::Daily) {
        m_tenancy.setField(Column::RentPaidUntil, m_tenancy.date(Column::End));
        m_tenancy.setField(Column::FirstRentPaidUntil, m_tenancy.date(Column::End));
        return;
    }
    const auto due = RentTerms::NextDueDate(cycle, m_tenancy.text(Column::PayDay),
                                            m_tenancy.date(Column::Start));
    if (!due)
        return;
    m_tenancy.setField(Column::RentPaidUntil, *due);
    m_tenancy.setField(Column::FirstRentPaidUntil, *due);
}

void CheckIn::termsChanged()
{
    EntryCharges::ComputeEntryCharges(m_tenancy.text(Column::Cycle), m_tenancy, m_rules.wholeYuan);
    updateDates();
}

Status CheckIn::payDayChanged()
{
    bool number = false;
    // Text that is not a number fails with an empty message, so nothing is shown from here. A
    // number outside 0..31 gets the range message. Only a valid day triggers the recompute.
    const int day = m_tenancy.text(Column::PayDay).trimmed().toInt(&number);
    if (!number)
        return Status::failure({});
    if (!RentTerms::isValidPayDay(day))
        return Status::failure(RentTerms::PayDayOutOfRange);
    termsChanged();
    return Status::success();
}

void CheckIn::cycleChanged()
{
    const QString cycle = m_tenancy.text(Column::Cycle);
    // Daily clears the pay day and days charged and sets the end back to the start. compute then
    // sees end equal to start and charges exactly one day's rent. Other cycles only move the first
    // paid-until date; RentPaidUntil is left as it was.
    if (cycle == RentTerms::Daily) {
        m_tenancy.setField(Column::PayDay, 0);
        m_tenancy.setField(Column::DaysCharged, 0);
        m_tenancy.setField(Column::End, m_tenancy.date(Column::Start));
        m_tenancy.setField(Column::FirstRentPaidUntil, m_tenancy.date(Column::Start));
    } else if (const auto due = RentTerms::NextDueDate(cycle, m_tenancy.text(Column::PayDay),
                                                       m_tenancy.date(Column::Start))) {
        m_tenancy.setField(Column::FirstRentPaidUntil, *due);
    }
    EntryCharges::ComputeEntryCharges(cycle, m_tenancy, m_rules.wholeYuan);
}

void CheckIn::amountsChanged()
{
    // Received is set to the full amount due, so the balance stays zero until the clerk enters a
    // different amount received.
    const double due = EntryCharges::total(m_tenancy, m_rules.wholeYuan);
    m_tenancy.setField(Column::Received, due);
    m_tenancy.setField(Column::Due, due);
}

void CheckIn::depositsChanged()
{
    double deposits = 0;
    for (QLatin1String deposit : Column::Deposits)
        deposits += m_tenancy.number(deposit);
    // The new deposit total is part of the sum, so the total due is recomputed straight after.
    m_tenancy.setField(Column::DepositTotal, deposits);
    amountsChanged();
}

void CheckIn::receivedChanged()
{
    // Balance is due minus received. For example, due 1500 and received 1200 leaves 300 owed;
    // paying more than due gives a negative balance.
    m_tenancy.setField(Column::Balance,
                       RoundMoney(m_tenancy.number(Column::Due) - m_tenancy.number(Column::Received), false));
}

void CheckIn::tenantChosen(const SelectedTenant& tenant)
{
    // An id of 0 means no tenant was chosen, and the row keeps its current tenant fields.
    if (tenant.id != 0)
        TakeChosenTenant(m_tenancy, tenant);
}

bool CheckIn::unitHasMeterPrices() const
{
    // Counts the unit's row when any of z1..z4 is nonzero; null prices count as 0.
    SqlStatement prices(QStringLiteral("select count(*) from baseinfo where flag = 4 and id = :unit and (coalesce(z1, 0) <> 0 or "
                                       "coalesce(z2, 0) <> 0 or coalesce(z3, 0) <> 0 or coalesce(z4, 0) <> 0)"));
    return m_tenancy.database().scalar(prices.bind(QStringLiteral("unit"), m_tenancy.value(Column::UnitId))).toInt() > 0;
}

Status CheckIn::save(const QString& operatorName)
{
    const Status filled = CheckRequiredAll({m_tenancy.text(Column::TenantName), m_tenancy.text(Column::Cycle),
                                            m_tenancy.text(Column::PayDay)},
                                           {QStringLiteral("客户名称"), QStringLiteral("收费类型"), QStringLiteral("收费时间")});
    if (!filled)
        return filled;
    // Pay day 0 is allowed; NextDueDate reads it as the end of the month.
    if (!RentTerms::isValidPayDay(m_tenancy.integer(Column::PayDay)))
        return Status::failure(RentTerms::PayDayOutOfRange);
    if (m_tenancy.date(Column::Start) > m_tenancy.date(Column::End))
        return Status::failure(QStringLiteral("开始日期不能大于结束日期"));
    Database& db = m_tenancy.database();
    const QVariant unit = m_tenancy.value(Column::UnitId);
    // Every write from here up to commit belongs to this one transaction.
    Transaction transaction(db);
    // The unit is let only while it is still vacant: another workstation may have let it since
    // this check-in began.
    SqlStatement letUnit(QStringLiteral("update baseinfo set expand10 = true, expand5 = :rent, zjyxq = :paid, tp = :company, "
                                        "yskye = :owed where flag = 4 and id = :unit and coalesce(expand10, false) = false"));
    letUnit.bind(QStringLiteral("rent"), QString::number(m_tenancy.number(Column::Rent), 'g', 15))
        .bind(QStringLiteral("paid"), m_tenancy.date(Column::FirstRentPaidUntil))
        .bind(QStringLiteral("company"), m_tenancy.text(Column::Company))
        .bind(QStringLiteral("owed"), m_tenancy.number(Column::Balance))
        .bind(QStringLiteral("unit"), unit);
    const SqlStatement linkTenant = LinkTenantToUnit(db, m_tenancy);

    const double received = m_tenancy.number(Column::Received);
    m_tenancy.setField(Column::RegisteredBy, operatorName);
    m_tenancy.setField(Column::Operator, operatorName);
    m_tenancy.setField(Column::LastReadOn, m_tenancy.date(Column::Start));
    m_tenancy.setField(Column::ReceivedText, QString::number(received, 'g', 15));
    m_tenancy.setField(Column::AmountInWords, AmountInWords(received));
    m_tenancy.setField(Column::CycleAtCheckIn, m_tenancy.text(Column::Cycle));
    m_tenancy.setField(Column::Active, true);
    // Zero changed rows means the vacancy condition matched nothing, because the unit was let
    // elsewhere; this is reported as changed meanwhile. A negative count is handled as a failure
    // below.
    const int let = db.changedRows(letUnit);
    if (let == 0)
        return Status::changedMeanwhile(
            QStringLiteral("房号%1已经入住，不能重复入住！本次入住登记没有保存。").arg(m_tenancy.text(Column::UnitCode)));
    AuditTrail::Entry logged{AuditTrail::Kind::CheckIn, {}, m_tenancy.text(Column::UnitCode), m_tenancy.text(Column::TenantName),
                             received, QStringLiteral("client_into"), m_tenancy.value(Column::Id)};
    logged.text = QStringLiteral("入住 %1 实收 %2（押金 %3，本次结余 %4）")
                      .arg(AuditTrail::whose(logged.unit, logged.tenant), AuditTrail::money(received),
                           AuditTrail::money(m_tenancy.number(Column::DepositTotal)), AuditTrail::money(m_tenancy.number(Column::Balance)));
    // Each step runs only if the one before it succeeded. The message prefers the dataset's error
    // over the database's error.
    if (let < 0 || !db.execute(linkTenant) || !AuditTrail::append(db, operatorName, logged) || !m_tenancy.post() ||
        !transaction.commit())
        return Status::failure(QStringLiteral("入住登记保存失败，房屋、客户和入住信息都没有改动：") +
                               (m_tenancy.lastError().isEmpty() ? db.lastError() : m_tenancy.lastError()));
    return Status::success();
}
