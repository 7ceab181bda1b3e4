/*
 * Drives one utility bill in the cb dataset from start to save: it lists or starts a row, takes a
 * unit, fills the row from the unit's active tenancy and previous readings, previews the charges
 * and saves. The computation, previous readings and rules come from the shared Tclass_ctr_CB, and
 * the column values come from UtilityBill. A save runs in a fixed order: checks, computation, two
 * confirmations, the saved columns, then one transaction. m_new records whether the row was
 * started here or opened for edit.
 */
#include "billing/UtilityBillEntry.h"

#include "billing/BillingQueries.h"
#include "billing/Tclass_ctr_CB.h"
#include "billing/UtilityBill.h"
#include "data/CodeTableRules.h"
#include "data/DataAccess.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/IdGenerator.h"
#include "data/RecordLocks.h"
#include "data/RecordServices.h"
#include "data/columns/BillColumns.h"
#include "data/columns/TenancyColumns.h"
#include "data/columns/UtilityBillColumns.h"
#include "framework/Clock.h"

#include <QSqlQuery>

#include <cmath>

namespace {
namespace Bill = BillColumn;

// Shown when the unit has no tenancy row; checkBeforeSave puts 房号 in front of it for the vacancy
// refusal.
const QString NotLet = QStringLiteral("该房间还未出租,不能进行抄表处理!");

// The bill's prices become the unit's, for its next bill, when the clerk says so.
SqlStatement pricesToUnit(const Dataset& bill)
{
    // The ten bound values go to z1..z10 in slot order, p0 to z1 through p9 to z10. changedPrices
    // reads them back in the same order. Only the unit row with flag 4 whose id is the bill's
    // fw_id is touched.
    SqlStatement statement(QStringLiteral("update baseinfo set z1 = :p0, z2 = :p1, z3 = :p2, z4 = :p3, z5 = :p4, z6 = :p5, z7 = :p6, "
                                          "z8 = :p7, z9 = :p8, z10 = :p9 where flag = 4 and id = :id"));
    for (int slot = 0; slot < 10; ++slot)
        statement.bind(QStringLiteral("p%1").arg(slot), bill.number(UtilityBillColumn::Meters[slot].price));
    return statement.bind(QStringLiteral("id"), bill.value(QStringLiteral("fw_id")));
}
} // namespace

// Holds references only, so the dataset and the billing object must outlive the entry.
UtilityBillEntry::UtilityBillEntry(Dataset& bills, const Tclass_ctr_CB& billing) : m_bills(bills), m_billing(billing)
{
}

Status UtilityBillEntry::list(const QString& unitCode, const QString& internalCode)
{
    // Set before every open so that a later post writes to table cb.
    m_bills.setUpdateTable(QStringLiteral("cb"));
    return OpenQuery(BillingQueries::openUtilityBills(unitCode, internalCode), m_bills);
}

Status UtilityBillEntry::startNew()
{
    Database& db = m_bills.database();
    const QString cannotStart = QStringLiteral("无法开始抄表：");
    // A closed dataset is first opened with no filter; if that fails, no bill is started.
    if (!m_bills.isActive() && !list())
        return Status::failure(cannotStart + m_bills.lastError());
    // NextId gives 0 when it cannot supply an id, and nothing is appended then.
    const int id = NextId(db, QStringLiteral("cb"));
    if (id == 0)
        return Status::failure(cannotStart + db.lastError());
    if (!m_bills.append())
        return Status::failure(cannotStart + m_bills.lastError());
    const QDate today = Clock::today();
    m_bills.setField(Bill::Id, id);
    // Year and month are written as plain numbers, so the seventh month is "7" and not "07";
    // month() parses them back.
    m_bills.setField(Bill::Year, QString::number(today.year()));
    m_bills.setField(Bill::Month, QString::number(today.month()));
    m_bills.setField(Bill::Settled, today);
    m_new = true;
    return Status::success();
}

Status UtilityBillEntry::edit(const QString& operatorName)
{
    // Refused when there is no current row, before the lock check, so no lock is asked for on an
    // empty list.
    if (m_bills.isEmpty() || m_bills.currentRow() < 0)
        return Status::failure(QStringLiteral("没有可以编辑的抄表信息!"));
    if (Status unlocked = RecordLocks::LockCheck(m_bills, operatorName); !unlocked)
        return unlocked;
    if (!m_bills.edit())
        return Status::failure(QStringLiteral("没有可以编辑的抄表信息!"));
    // Cleared so that isNew reports an edit of an existing bill.
    m_new = false;
    return Status::success();
}

Status UtilityBillEntry::unitChosen(const SelectedUnit& unit)
{
    m_bills.setField(Bill::UnitId, unit.id);
    m_bills.setField(Bill::UnitCode, unit.code);
    m_bills.setField(Bill::UnitInternalCode, unit.internalCode);
    m_bills.setField(Bill::Office, unit.office);
    m_bills.setField(Bill::WaterMasterMeter, unit.waterMeter);
    m_bills.setField(Bill::PowerMasterMeter, unit.powerMeter);
    // The unit fields are written first because unitOrMonthChanged reads fw_id back from the row.
    return unitOrMonthChanged();
}

int UtilityBillEntry::month() const
{
    bool yearOk = false;
    bool monthOk = false;
    const int year = m_bills.text(Bill::Year).toInt(&yearOk);
    const int month = m_bills.text(Bill::Month).toInt(&monthOk);
    // Yields year*100+month, so month text "7" gives year*100+7. Non-numeric text, a year below
    // 1900 or a month outside 1..12 gives 0, which callers take as no month.
    if (!yearOk || !monthOk || year < 1900 || month < 1 || month > 12)
        return 0;
    return year * 100 + month;
}

Status UtilityBillEntry::unitOrMonthChanged()
{
    const int billMonth = month();
    const int unitId = m_bills.integer(Bill::UnitId);
    // Nothing to fetch yet. It returns success, so a unit and a month can be entered in either
    // order without an error.
    if (!m_bills.isEditing() || unitId == 0 || billMonth == 0)
        return Status::success();
    Database& db = m_bills.database();
    SqlStatement ofUnit(QStringLiteral("where istrue = true and fw_id = :id"));
    const Result<QString> cycle = RentCycleOf(db, ofUnit.bind(QStringLiteral("id"), unitId));
    // Without a rent cycle for an active tenancy, the unit columns are cleared, so the bill no
    // longer names a unit it cannot be filled for.
    if (!cycle) {
        for (const char* column : {"fw_id", "fw_code", "fwcode", "glc"})
            m_bills.setField(QString::fromLatin1(column), QVariant());
        return Status::failureOf(cycle);
    }
    QSqlQuery tenancy;
    // Only the first tenancy row is used; having no row means the unit is not let.
    if (!db.run(tenancy, BillingQueries::tenancyWithUnitRates(unitId)) || !tenancy.next())
        return Status::failure(NotLet);
    UtilityBill::apply(m_bills, UtilityBill::tenancyColumns([&tenancy](const QString& column) { return tenancy.value(column); },
                                                            *cycle));
    // Previous readings are filled after the tenancy columns, using the tenancy's pay day and the
    // cycle found above.
    m_billing.FillPreviousReadings(m_bills, billMonth, unitId, tenancy.value(TenancyColumn::PayDay).toString(), *cycle);
    return Status::success();
}

// Runs the whole refresh, so the tenancy's prices and terms are taken again along with the
// previous readings.
Status UtilityBillEntry::fetchPreviousAgain() { return unitOrMonthChanged(); }

bool UtilityBillEntry::billExists(int unitId, int billMonth) const
{
    QSqlQuery bill;
    // Only the first bill of the unit and month is looked at. It counts only when its id differs
    // from this row's, so an edited bill is not its own duplicate. A failed query counts as no
    // bill.
    return m_bills.database().run(bill, BillingQueries::utilityBillOfMonth(unitId, billMonth)) && bill.next() &&
           bill.value(Bill::Id).toInt() != m_bills.integer(Bill::Id);
}

Status UtilityBillEntry::checkBeforeSave(int unitId, int billMonth) const
{
    if (unitId == 0)
        return Status::failure(QStringLiteral("请选择房号!"));
    if (billMonth == 0)
        return Status::failure(QStringLiteral("请输入处理日期!"));
    Database& db = m_bills.database();
    // Vacancy and the tenancy start are checked only for an inserted row; the duplicate check
    // below applies to inserts and edits alike.
    if (m_bills.state() == Dataset::State::Insert) {
        if (IsUnitVacant(db, unitId))
            return Status::failure(QStringLiteral("房号") + NotLet);
        QSqlQuery tenancy;
        if (db.run(tenancy, BillingQueries::tenancyWithUnitRates(unitId)) && tenancy.next()) {
            // The first ten characters of the start are read as an ISO date. A start in month 5 of
            // year Y refuses any bill month below Y*100+5. An invalid or missing start skips this
            // check.
            const QDate start = QDate::fromString(tenancy.value(TenancyColumn::Start).toString().left(10), Qt::ISODate);
            if (start.isValid() && billMonth < start.year() * 100 + start.month())
                return Status::failure(QStringLiteral("抄表月份不能小于入住开始月份!"));
        }
    }
    if (billExists(unitId, billMonth))
        return Status::failure(OneReadingPerMonth);
    return Status::success();
}

Status UtilityBillEntry::preview()
{
    const int unitId = m_bills.integer(Bill::UnitId);
    // The message is empty because there is nothing to preview yet and nothing to report.
    if (!m_bills.isEditing() || unitId == 0)
        return Status::failure({});
    if (Status computed = m_billing.PrepareUtilityBill(m_bills, unitId, month()); !computed) {
        // Blanks the amount due so that a figure from earlier readings does not stay on screen.
        m_bills.setField(Bill::Due, QVariant());
        return computed;
    }
    return Status::success();
}

QStringList UtilityBillEntry::changedPrices() const
{
    QSqlQuery unit;
    SqlStatement prices(QStringLiteral("select z1, z2, z3, z4, z5, z6, z7, z8, z9, z10 from baseinfo where flag = 4 and id = :id"));
    // A failed query or a missing unit row gives no changes, so save asks nothing about prices.
    if (!m_bills.database().run(unit, prices.bind(QStringLiteral("id"), m_bills.value(Bill::UnitId))) || !unit.next())
        return {};
    QStringList changed;
    for (int slot = 0; slot < 10; ++slot) {
        const double before = unit.value(slot).toDouble();
        const double now = m_bills.number(UtilityBillColumn::Meters[slot].price);
        // Differences below 1e-9 count as equal, so stored and typed prices that differ only by
        // rounding are not reported.
        if (std::abs(before - now) >= 1e-9)
            changed << QStringLiteral("%1 %2 → %3")
                           .arg(m_billing.rules().meterCaptions[slot])
                           .arg(QString::number(before, 'g', 12), QString::number(now, 'g', 12));
    }
    return changed;
}

Status UtilityBillEntry::save(const Confirm& confirm, const QString& operatorName)
{
    const int unitId = m_bills.integer(Bill::UnitId);
    const int billMonth = month();
    if (Status checked = checkBeforeSave(unitId, billMonth); !checked)
        return checked;
    // Computed again at save, whatever preview showed, so the saved columns follow the readings as
    // they stand now.
    if (Status computed = m_billing.PrepareUtilityBill(m_bills, unitId, billMonth); !computed)
        return computed;
    const QStringList abnormal = UtilityBill::abnormalUsages(UtilityBill::valuesOf(m_bills), m_billing.rules());
    if (!abnormal.isEmpty() &&
        !confirm(QStringLiteral("%1的本月用量与上月用量相差超过设定的异常值，请核对刻度。是否仍然保存？").arg(abnormal.join(QStringLiteral("、")))))
        return Status::failure({});

    const QStringList prices = changedPrices();
    // Asked only when some price differs. Declining still saves the bill, just without updating
    // the unit.
    const bool newPrices = !prices.isEmpty() &&
                           confirm(QStringLiteral("单价已改动：%1。是否把新单价作为该房间以后抄表的单价？").arg(prices.join(QStringLiteral("，"))));

    UtilityBill::SaveInputs saving;
    saving.month = billMonth;
    saving.settlementDay = m_bills.integer(Bill::PayDay);
    // A bill with no maker yet counts as a first save; this is read before savedColumns is applied
    // to the row.
    saving.firstSave = m_bills.text(Bill::MadeBy).isEmpty();
    saving.from = m_bills.date(Bill::PeriodFrom);
    saving.to = m_bills.date(Bill::PeriodTo);
    saving.settlementUsed = m_bills.text(Bill::SettlementDay);
    saving.paid = m_bills.number(Bill::Paid);
    saving.operatorName = operatorName;
    UtilityBill::apply(m_bills, UtilityBill::savedColumns(saving));

    Database& db = m_bills.database();
    QString reason;
    {
        Transaction transaction(db);
        // The unit's prices are updated first, and only when confirmed. A failed update skips the
        // post, and a failed post skips the commit.
        if ((!newPrices || db.execute(pricesToUnit(m_bills))) && m_bills.post() && transaction.commit())
            return Status::success();
        // The reason is taken inside the block, preferring the dataset's error and falling back to
        // the database's.
        reason = m_bills.lastError().isEmpty() ? db.lastError() : m_bills.lastError();
    }
    // Another workstation may have saved this unit's month meanwhile.
    if (billExists(unitId, billMonth))
        return Status::failure(OneReadingPerMonth);
    // Any other failure reports the reason collected inside the transaction block.
    return Status::failure(QStringLiteral("抄表保存失败，账单和房屋单价都没有改动：") + reason);
}

// Discards the pending insert or edit of the current row.
void UtilityBillEntry::cancel() { m_bills.cancel(); }

Status UtilityBillEntry::remove(const Confirm& confirm, const QString& operatorName)
{
    if (Status deleted = ConfirmDelete(m_bills, QStringLiteral("抄表信息"), confirm, operatorName); !deleted)
        return deleted;
    // Reopened so the list no longer shows the deleted row.
    return ReopenQuery(m_bills);
}
