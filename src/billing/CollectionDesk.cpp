/*
 * Drives one collection page over a Dataset bound to cb_zj for rent or cb for utilities: listing
 * open bills, editing, posting, deleting, late fees and collection. Posting and deletion only go
 * through while BillColumn::Unpaid still holds. A bill collected, voided or deleted on another
 * workstation is therefore refused, and changedMeanwhile says which of these happened. Late fees
 * go through lateFeeOfCurrent, either for one bill with its audit entry in the same transaction or
 * for the whole list in one transaction. Collection starts with startCollecting, which keeps the
 * offered amount for paidChanged, and ends with collect.
 */
#include "billing/CollectionDesk.h"

#include "billing/BillingQueries.h"
#include "billing/Collection.h"
#include "billing/UtilityBill.h"
#include "data/AuditTrail.h"
#include "data/DataAccess.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/RecordServices.h"
#include "data/columns/BillColumns.h"
#include "data/columns/RentBillColumns.h"
#include "framework/AmountInWords.h"
#include "framework/Money.h"

#include <QSqlQuery>

CollectionDesk::CollectionDesk(Dataset& bills, Page page, const EstateRules& rules)
    : m_bills(bills), m_page(page), m_rules(rules)
{
}

Status CollectionDesk::list(const QString& unitCode, const QString& internalCode)
{
    // The update table is set before the query is opened, so edits, deletions and the claim in
    // Collection::collect go to this page's table.
    m_bills.setUpdateTable(m_page == Page::Rent ? QStringLiteral("cb_zj") : QStringLiteral("cb"));
    return OpenQuery(m_page == Page::Rent ? BillingQueries::openRentBills(unitCode, internalCode)
                                          : BillingQueries::openUtilityBills(unitCode, internalCode),
                     m_bills);
}

Status CollectionDesk::edit()
{
    // A list not showing a row (closed, or being saved) has nothing the clerk could edit either.
    if (m_bills.isEmpty() || !m_bills.edit())
        return Status::failure(NothingToEdit);
    return Status::success();
}

QString CollectionDesk::changedMeanwhile(const QString& notDone) const
{
    QSqlQuery state;
    const QString unit = m_bills.text(BillColumn::UnitCode);
    // billState's row is read by position: column 0 tells whether the bill was collected, column 2
    // names the operator; no row means the bill was deleted.
    if (!m_bills.database().run(state, BillingQueries::billState(m_bills.updateTable(), m_bills.value(BillColumn::Id))) ||
        !state.next())
        return QStringLiteral("%1 的这张账单已经被其他工作站删除，%2。").arg(unit, notDone);
    if (state.value(0).toBool())
        return QStringLiteral("%1 的这张账单已经由操作员%2收费，%3。").arg(unit, state.value(2).toString(), notDone);
    // Neither deleted nor collected, so the remaining case is reported as voided.
    return QStringLiteral("%1 的这张账单已经作废，%2。").arg(unit, notDone);
}

Status CollectionDesk::save()
{
    // save always overwrites the paid amount and its words with the amount due before posting.
    m_bills.setField(BillColumn::Paid, m_bills.number(BillColumn::Due));
    m_bills.setField(BillColumn::AmountInWords, AmountInWords(m_bills.number(BillColumn::Due)));
    // Posts only while the bill is still unpaid; a failed post is then told apart as a change made
    // elsewhere or a plain error.
    if (m_bills.postWhile(BillColumn::Unpaid))
        return Status::success();
    if (m_bills.changedMeanwhile())
        return Status::changedMeanwhile(changedMeanwhile(QStringLiteral("本次修改没有保存")));
    return Status::failure(QStringLiteral("保存失败：") + m_bills.lastError());
}

Status CollectionDesk::remove(const Confirm& confirm, const QString& operatorName)
{
    const QString noun = m_page == Page::Rent ? QStringLiteral("收租信息") : QStringLiteral("抄表信息");
    // An empty list or a declined confirmation returns a failure with no message and deletes
    // nothing.
    if (m_bills.isEmpty() || !confirm(QStringLiteral("是否要删除该") + noun))
        return Status::failure({});
    Database& db = m_bills.database();
    bool deleted = false;
    {
        Transaction transaction(db);
        // The audit record is written first and the delete only goes through while the bill is
        // unpaid; the && chain stops at the first false, leaving the transaction uncommitted.
        deleted = AuditTrail::recordDeletion(db, operatorName, m_bills) && m_bills.deleteCurrentWhile(BillColumn::Unpaid) &&
                  transaction.commit();
    }
    if (!deleted) {
        if (m_bills.changedMeanwhile())
            return Status::changedMeanwhile(changedMeanwhile(QStringLiteral("本次删除没有完成")));
        return Status::failure(QStringLiteral("删除失败：") + m_bills.lastError());
    }
    // After a deletion the list is read again, unlike collect, which only drops the paid row.
    return ReopenQuery(m_bills);
}

void CollectionDesk::cancel() { m_bills.cancel(); }

void CollectionDesk::feeChanged()
{
    if (!m_bills.isEditing())
        return;
    // The total is recomputed from the row's values and written to zj, ysje and ssje alike.
    const UtilityBill::ValueOf bill = UtilityBill::valuesOf(m_bills);
    const double total = m_page == Page::Rent ? Collection::rentBillTotal(bill, m_rules.wholeYuan)
                                              : Collection::utilityBillTotal(bill, m_rules.wholeYuan);
    for (const char* column : {"zj", "ysje", "ssje"})
        m_bills.setField(QString::fromLatin1(column), total);
}

bool CollectionDesk::lateFeeOfCurrent(const QDate& today, const std::function<bool()>& beforeSaving)
{
    // Enters edit state if needed; a row that cannot be edited returns false with nothing written.
    if (!m_bills.isEditing() && !m_bills.edit())
        return false;
    const Collection::LateFee fee = Collection::lateFee(UtilityBill::valuesOf(m_bills), today, m_rules.lateFee, m_rules.wholeYuan);
    m_bills.setField(RentBillColumn::DaysOverdue, fee.daysInArrears);
    m_bills.setField(BillColumn::LateFee, fee.fee);
    m_bills.setField(BillColumn::Due, fee.due);
    m_bills.setField(BillColumn::Paid, fee.due);
    m_bills.setField(BillColumn::AmountInWords, AmountInWords(fee.due));
    // beforeSaving runs after the fee fields are set; a false from it skips the post, and the post
    // succeeds only while the bill is still unpaid.
    return (!beforeSaving || beforeSaving()) && m_bills.postWhile(BillColumn::Unpaid);
}

Status CollectionDesk::applyLateFee(const QDate& today, const QString& operatorName)
{
    if (m_bills.isEmpty())
        return Status::failure({});
    Database& db = m_bills.database();
    {
        Transaction transaction(db);
        // The entry reads the fee, days overdue and amount due that lateFeeOfCurrent has just set,
        // which is why it runs as its beforeSaving step.
        const auto logged = [&] {
            AuditTrail::Entry entry{AuditTrail::Kind::LateFee, {}, m_bills.text(BillColumn::UnitCode), m_bills.text(BillColumn::Tenant),
                                    m_bills.number(BillColumn::LateFee), m_bills.updateTable(), m_bills.value(BillColumn::Id)};
            entry.text = QStringLiteral("计算滞纳金 %1 %2 欠费 %3 天，滞纳金 %4，应收 %5")
                             .arg(AuditTrail::whose(entry.unit, entry.tenant), m_bills.text(BillColumn::BillMonth))
                             .arg(m_bills.integer(RentBillColumn::DaysOverdue))
                             .arg(AuditTrail::money(m_bills.number(BillColumn::LateFee)), AuditTrail::money(m_bills.number(BillColumn::Due)));
            return AuditTrail::append(db, operatorName, entry);
        };
        // On success the commit happens here; any failure falls through once the transaction's
        // scope has ended.
        if (lateFeeOfCurrent(today, logged) && transaction.commit())
            return Status::success(QStringLiteral("计算滞纳金处理完毕！"));
    }
    if (!m_bills.changedMeanwhile()) {
        // The dataset's error is preferred; when it is empty, the database's error is shown
        // instead.
        const QString error = m_bills.lastError().isEmpty() ? db.lastError() : m_bills.lastError();
        m_bills.cancel();
        return Status::failure(QStringLiteral("滞纳金没有保存：") + error);
    }
    // The refusal is worded before cancel, while the row still holds the unit code and id that
    // changedMeanwhile reads.
    const QString refusal = changedMeanwhile(QStringLiteral("滞纳金没有保存"));
    m_bills.cancel();
    return Status::changedMeanwhile(refusal);
}

Status CollectionDesk::lateFeesOfList(const QDate& today, const QString& operatorName, QStringList& leftAlone)
{
    const QString failed = QStringLiteral("批量滞纳金没有保存，所有账单都没有改动：");
    Transaction transaction(m_bills.database());
    int charged = 0;
    double fees = 0;
    // Each row is made current in turn; a plain error aborts the batch before the commit, while a
    // bill changed elsewhere is only skipped and named.
    for (int row = 0; row < m_bills.rowCount(); ++row) {
        m_bills.setCurrentRow(row);
        if (lateFeeOfCurrent(today, {})) {
            ++charged;
            fees += m_bills.number(BillColumn::LateFee);
            continue;
        }
        if (!m_bills.changedMeanwhile()) {
            const QString error = m_bills.lastError();
            m_bills.cancel();
            return Status::failure(failed + error);
        }
        leftAlone << m_bills.text(BillColumn::UnitCode);
        m_bills.cancel();
    }
    // One summary entry covers the batch: three bills charged 2.5, 4 and 0 log 3 bills with a
    // total of 6.5.
    AuditTrail::Entry logged{AuditTrail::Kind::LateFee, QStringLiteral("批量计算滞纳金：%1 张账单，滞纳金合计 %2").arg(charged).arg(AuditTrail::money(fees))};
    logged.amount = fees;
    if (!AuditTrail::append(m_bills.database(), operatorName, logged) || !transaction.commit())
        return Status::failure(failed + m_bills.database().lastError());
    return Status::success();
}

Status CollectionDesk::applyLateFees(const QDate& today, const QString& operatorName)
{
    if (m_bills.isEmpty())
        return Status::failure({});
    QStringList leftAlone;
    if (const Status applied = lateFeesOfList(today, operatorName, leftAlone); !applied) {
        // The list shows fees the rolled-back transaction took back.
        ReopenQuery(m_bills);
        return applied;
    }
    if (leftAlone.isEmpty())
        return Status::success(QStringLiteral("批量计算滞纳金处理完毕！"));
    return Status::success(QStringLiteral("批量计算滞纳金处理完毕！以下账单已经由其他工作站收费、作废或删除，没有计算滞纳金：%1")
                               .arg(leftAlone.join(QStringLiteral("、"))));
}

Status CollectionDesk::startCollecting(const QDate& today)
{
    // Enters edit state if needed, then stamps the collection date on the row.
    if (m_bills.isEmpty() || (!m_bills.isEditing() && !m_bills.edit()))
        return Status::failure(NothingToCollect);
    m_bills.setField(BillColumn::CollectedOn, today);
    // The paid amount at the moment the dialog opens is kept as the sum offered.
    m_offered = m_bills.number(BillColumn::Paid);
    return Status::success();
}

void CollectionDesk::paidChanged()
{
    if (m_bills.isEditing() && m_page == Page::Rent)
        m_bills.setField(BillColumn::Balance, RoundMoney(m_offered - m_bills.number(BillColumn::Paid), false));
}

Result<int> CollectionDesk::collect(const QString& operatorName)
{
    // The id is read first, because on success the row is dropped from the list.
    const int id = m_bills.integer(BillColumn::Id);
    if (m_page == Page::Utility)
        m_bills.setField(BillColumn::Paid, m_bills.number(BillColumn::Due));
    if (Status collected = Collection::collect(m_bills, operatorName); !collected) {
        // Collected by another workstation meanwhile: show the list as it now is.
        if (collected.reason() == Reason::ChangedMeanwhile) {
            // Only on a change made elsewhere is the edit cancelled and the list read again; other
            // failures leave the row in edit state.
            m_bills.cancel();
            (void)ReopenQuery(m_bills);
        }
        return Result<int>::failure(collected.error());
    }
    // The paid bill leaves the list; the other open bills are as they were read.
    m_bills.dropCurrentRow();
    return id;
}
