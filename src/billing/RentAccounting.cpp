/*
 * Runs the monthly rent accounting in one transaction. It takes a named lock where the engine has
 * one, then reads the due let units through BillingQueries::rentCandidates and turns each row into
 * a Candidate. It writes one cb_zj row per candidate through a BulkInsert, with the ids reserved
 * as one block, then logs the run to the audit trail and commits. setBill works out each bill's
 * money through RentBill and fills the insert by the Written indexes, whose order must match
 * writtenColumns. Every failure returns before the commit, with the same failure prefix.
 */
#include "billing/RentAccounting.h"

#include "billing/BillingQueries.h"
#include "billing/RentBill.h"
#include "data/AuditTrail.h"
#include "data/BulkInsert.h"
#include "data/Database.h"
#include "data/IdGenerator.h"
#include "data/RowCursor.h"
#include "data/SqlDialect.h"
#include "data/columns/BillColumns.h"
#include "data/columns/RentBillColumns.h"
#include "data/columns/TenancyColumns.h"
#include "data/columns/TenantColumns.h"
#include "data/columns/UnitColumns.h"
#include "framework/Clock.h"
#include "framework/Money.h"

namespace {
// A let unit due for a rent bill: its tenancy, the unit's rates and the tenant's contact, with the
// values the bill copies kept as stored.
struct Candidate {
    // The money inputs RentBill needs for the fees and the account.
    RentBill::Terms terms;
    double carried = 0; // the unit's balance
    // The pay day as a number for RentBill::account; storedPayDay keeps the raw value the bill
    // copies.
    int payDay = 0;
    // Held as the stored values, so the bill writes them back in whatever form the query returned
    // them.
    QVariant unitId, unitCode, office, tenantId, storedPayDay, heads, cycle;
    QDate start, end;
    QVariant tenant, company, phone, idNumber;
};

// The tenant's columns come with the prefix t_ beside the tenancy's and the unit's.
QString tenantColumn(QLatin1String name) { return QStringLiteral("t_") + name; }

// Looks up every column index once before reading. Rows whose unit code is empty or blank are
// skipped, so every candidate has a unit code.
QList<Candidate> readCandidates(RowCursor& rows)
{
    using namespace BillColumn;
    const int unitId = rows.column(UnitId), unitCode = rows.column(UnitCode), office = rows.column(Office),
              tenantId = rows.column(TenantId), cycle = rows.column(Cycle), payDay = rows.column(PayDay),
              heads = rows.column(TenancyColumn::Heads), start = rows.column(TenancyColumn::Start),
              end = rows.column(TenancyColumn::End), managementExempt = rows.column(TenancyColumn::ManagementFeeExempt),
              otherExempt = rows.column(TenancyColumn::OtherFeeExempt), balance = rows.column(QLatin1String("jy")),
              rent = rows.column(UnitColumn::Rent), managementFee = rows.column(UnitColumn::ManagementFee),
              otherFee = rows.column(UnitColumn::OtherFee), paidUntil = rows.column(QLatin1String("yxq")),
              tenant = rows.column(tenantColumn(TenantColumn::Name)), company = rows.column(tenantColumn(TenantColumn::Contact)),
              phone = rows.column(tenantColumn(TenantColumn::Phone)), idNumber = rows.column(tenantColumn(TenantColumn::IdNumber));
    // Indexes of the six custom fee columns, in BillColumn::CustomFees order.
    std::array<int, 6> customFees{};
    for (std::size_t i = 0; i < customFees.size(); ++i)
        customFees[i] = rows.column(CustomFees[i]);

    QList<Candidate> candidates;
    while (rows.next()) {
        if (rows.text(unitCode).trimmed().isEmpty())
            continue;
        Candidate c;
        c.terms.cycle = rows.text(cycle);
        c.terms.rent = rows.number(rent);
        c.terms.managementFee = rows.number(managementFee);
        c.terms.otherFee = rows.number(otherFee);
        c.terms.managementFeeExempt = rows.flag(managementExempt);
        c.terms.otherFeeExempt = rows.flag(otherExempt);
        c.terms.paidUntil = rows.date(paidUntil);
        for (std::size_t i = 0; i < customFees.size(); ++i)
            c.terms.customFees[i] = rows.number(customFees[i]);
        c.carried = rows.number(balance);
        // A pay day that is not a number becomes 0, which RentBill::account treats as a month-end
        // pay day.
        c.payDay = static_cast<int>(rows.value(payDay).toInt());
        c.unitId = rows.value(unitId);
        c.unitCode = rows.value(unitCode);
        c.office = rows.value(office);
        c.tenantId = rows.value(tenantId);
        c.storedPayDay = rows.value(payDay);
        c.heads = rows.value(heads);
        c.cycle = rows.value(cycle);
        c.start = rows.date(start);
        c.end = rows.date(end);
        c.tenant = rows.value(tenant);
        c.company = rows.value(company);
        c.phone = rows.value(phone);
        c.idNumber = rows.value(idNumber);
        candidates.append(std::move(c));
    }
    return candidates;
}

// The columns a rent bill is written with, in the order of the insert.
enum Written {
    // Each enumerator is a column's index in writtenColumns. Tenant starts six past CustomFee1 to
    // leave room for the six custom fees, and WrittenCount is the number of columns.
    Id, Carried, BillMonth, Billed, Current, Year, Month, UnitId, UnitCode, Office, MadeBy, Cycle, ContractStart,
    ContractEnd, NewRent, TenantId, PayDay, SettlementDay, Heads, ManagementFee, OtherFee, ManagementFeeOfCycle,
    OtherFeeOfCycle, Rent, CustomFee1, Tenant = CustomFee1 + 6, Company, Phone, IdNumber, Total, Due, Paid, InWords,
    PeriodFrom, PeriodTo, Settled, PaidUntil, WrittenCount
};

// Lists the columns in the same order as Written; the assert catches a mismatch in debug builds.
QStringList writtenColumns()
{
    namespace B = BillColumn;
    QStringList columns{B::Id, B::Carried, B::BillMonth, B::Billed, B::Current, B::Year, B::Month, B::UnitId,
                        B::UnitCode, B::Office, B::MadeBy, B::Cycle, B::ContractStart, B::ContractEnd, B::NewRent,
                        B::TenantId, B::PayDay, B::SettlementDay, B::Heads, B::ManagementFee, B::OtherFee,
                        RentBillColumn::ManagementFeeOfCycle, RentBillColumn::OtherFeeOfCycle, B::Rent};
    for (QLatin1String fee : B::CustomFees)
        columns << fee;
    columns << QStringList{B::Tenant, B::Company, B::Phone, B::IdNumber, B::Total, B::Due, B::Paid, B::AmountInWords,
                           B::PeriodFrom, B::PeriodTo, B::Settled, B::RentPaidUntil};
    Q_ASSERT(columns.size() == WrittenCount);
    return columns;
}

QVariant dateOrNull(const std::optional<QDate>& day) { return day ? QVariant(*day) : QVariant(); }

// Sets the bill's columns; its amount due.
double setBill(BulkInsert& insert, const Candidate& c, int id, int billMonth, const QString& operatorName,
              const EstateRules& rules)
{
    // The fees come first because account adds them to the carried balance.
    const RentBill::Fees fees = RentBill::feesFor(c.terms, billMonth, rules);
    const RentBill::Account bill = RentBill::account(fees, c.carried, c.terms.cycle, c.payDay, billMonth, rules);
    insert.set(Id, id);
    insert.set(Carried, c.carried);
    insert.set(BillMonth, billMonth);
    insert.set(Billed, true);
    insert.set(Current, true);
    // Year and month are written as text; 202403 gives "2024" and "3".
    insert.set(Year, QString::number(billMonth / 100));
    insert.set(Month, QString::number(billMonth % 100));
    insert.set(UnitId, c.unitId);
    insert.set(UnitCode, c.unitCode);
    insert.set(Office, c.office);
    insert.set(MadeBy, operatorName);
    insert.set(Cycle, c.cycle);
    insert.set(ContractStart, c.start);
    insert.set(ContractEnd, c.end);
    insert.set(NewRent, c.terms.rent);
    insert.set(TenantId, c.tenantId);
    insert.set(PayDay, c.storedPayDay);
    // This is the worked-out settlement day, not the stored pay day, so a pay day of 0 is stored
    // as the month's last day, such as 29 for 202402.
    insert.set(SettlementDay, QString::number(bill.settlementDay));
    insert.set(Heads, c.heads);
    insert.set(ManagementFee, fees.managementFee);
    insert.set(OtherFee, fees.otherFee);
    // The cycle's fees go both into the plain fee columns and into their per-cycle columns.
    insert.set(ManagementFeeOfCycle, fees.managementFee);
    insert.set(OtherFeeOfCycle, fees.otherFee);
    insert.set(Rent, fees.rent);
    for (int i = 0; i < 6; ++i)
        insert.set(CustomFee1 + i, fees.customFees[static_cast<std::size_t>(i)]);
    insert.set(Tenant, c.tenant);
    insert.set(Company, c.company);
    insert.set(Phone, c.phone);
    insert.set(IdNumber, c.idNumber);
    insert.set(Total, bill.total);
    insert.set(Due, bill.due);
    // The paid amount is preset to the amount due.
    insert.set(Paid, bill.due);
    insert.set(InWords, bill.inWords);
    insert.set(PeriodFrom, bill.period ? QVariant(bill.period->from) : QVariant());
    insert.set(PeriodTo, bill.period ? QVariant(bill.period->to) : QVariant());
    insert.set(Settled, bill.settled);
    insert.set(PaidUntil, dateOrNull(bill.paidUntil));
    return bill.due;
}
} // namespace

Result<RentAccounting::Made> RentAccounting::run(int billMonth, const QString& operatorName, const std::function<void(int, int)>& progress)
{
    const QString failed = QStringLiteral("每月租金核算失败，本次没有生成任何租金单：");
    // The candidate query gets the current calendar month (today's yyyymm) next to the bill month
    // the bills are stamped with.
    const QDate today = Clock::today();
    // The units still to bill are read inside the writing transaction, after any other workstation's
    // run of the month has finished: a second run bills only what the first left.
    Transaction transaction(m_db);
    // Where the engine has a named lock, runs wait on the same name. An empty lock name means no
    // lock is taken.
    if (const QString lock = SqlDialect::lockNameForTransaction(m_db.engine()); !lock.isEmpty()) {
        SqlStatement wait(lock);
        if (!m_db.execute(wait.bind(QStringLiteral("name"), QStringLiteral("rent accounting"))))
            return Result<Made>::failure(failed + m_db.lastError());
    }
    RowCursor rows(m_db);
    if (!rows.open(BillingQueries::rentCandidates(today.year() * 100 + today.month(), billMonth, m_rules.everyUnit)))
        return Result<Made>::failure(failed + m_db.lastError());
    const QList<Candidate> candidates = readCandidates(rows);
    // Checked after the loop, because next() also stops on a read error and not only at the end.
    if (rows.failed())
        return Result<Made>::failure(failed + m_db.lastError());
    // Nothing to bill is a run done: ended as one, so that a run inside a wider transaction leaves it whole.
    if (candidates.isEmpty())
        return logRun(billMonth, operatorName, {}) && transaction.commit() ? Result<Made>(Made{})
                                                                          : Result<Made>::failure(failed + m_db.lastError());

    BulkInsert insert(m_db, QStringLiteral("cb_zj"), writtenColumns());
    // Reserves one id per candidate in a single block: firstId, firstId+1, and so on. A result of
    // 0 means the reservation failed.
    const int firstId = NextIds(m_db, QStringLiteral("cb_zj"), static_cast<int>(candidates.size()));
    if (firstId == 0 || !insert.isValid())
        return Result<Made>::failure(failed + m_db.lastError());
    // The sum is kept in long double and rounded only once, at the end, not after each bill.
    long double due = 0;
    for (int i = 0; i < candidates.size(); ++i) {
        due += setBill(insert, candidates[i], firstId + i, billMonth, operatorName, m_rules);
        if (!insert.write())
            return Result<Made>::failure(failed + m_db.lastError());
        // Progress is reported after every 100th bill and after the last; 250 candidates report
        // 100, 200 and 250.
        if (progress && (i % 100 == 99 || i + 1 == candidates.size()))
            progress(i + 1, static_cast<int>(candidates.size()));
    }
    const Made made{static_cast<int>(candidates.size()), RoundMoney(static_cast<double>(due), false)};
    // The insert is finished, the run is logged and the transaction is committed, in that order. A
    // failure at any step returns without committing.
    if (!insert.finish() || !logRun(billMonth, operatorName, made) || !transaction.commit())
        return Result<Made>::failure(failed + m_db.lastError());
    return made;
}

// Adds a RentRun audit entry with the bill month, the count and the total due, both as text and as
// the amount. run calls it before committing, so it shares the bills' transaction.
bool RentAccounting::logRun(int billMonth, const QString& operatorName, const Made& made)
{
    AuditTrail::Entry logged{AuditTrail::Kind::RentRun,
                             QStringLiteral("%1月租金核算：生成租金单 %2 张，应收合计 %3").arg(billMonth).arg(made.bills).arg(AuditTrail::money(made.due))};
    logged.amount = made.due;
    return AuditTrail::append(m_db, operatorName, logged);
}
