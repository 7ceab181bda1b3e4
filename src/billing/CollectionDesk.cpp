#include "billing/CollectionDesk.h"

#include "billing/BillingQueries.h"
#include "billing/Collection.h"
#include "billing/UtilityBill.h"
#include "data/DataAccess.h"
#include "data/Dataset.h"
#include "data/RecordServices.h"
#include "framework/AmountInWords.h"
#include "framework/Money.h"
#include "runtime/Settings.h"

CollectionDesk::CollectionDesk(Dataset& bills, Page page, const Settings& settings)
    : m_bills(bills), m_page(page), m_settings(settings)
{
}

Status CollectionDesk::list(const QString& unitCode, const QString& internalCode)
{
    return OpenQuery(m_page == Page::Rent ? BillingQueries::openRentBills(unitCode, internalCode)
                                          : BillingQueries::openUtilityBills(unitCode, internalCode),
                     m_bills);
}

Status CollectionDesk::edit()
{
    if (m_bills.isEmpty())
        return Status::failure(NothingToEdit);
    return m_bills.edit() ? Status::success() : Status::failure(m_bills.lastError());
}

Status CollectionDesk::save()
{
    m_bills.setField(QStringLiteral("ssje"), m_bills.number(QStringLiteral("ysje")));
    m_bills.setField(QStringLiteral("dxze"), AmountInWords(m_bills.number(QStringLiteral("ysje"))));
    return PostRow(m_bills);
}

Status CollectionDesk::remove(const Confirm& confirm)
{
    const QString noun = m_page == Page::Rent ? QStringLiteral("收租信息") : QStringLiteral("抄表信息");
    if (Status deleted = ConfirmDelete(m_bills, noun, confirm); !deleted)
        return deleted;
    return ReopenQuery(m_bills);
}

void CollectionDesk::cancel() { m_bills.cancel(); }

void CollectionDesk::feeChanged()
{
    if (!m_bills.isEditing())
        return;
    const UtilityBill::ValueOf bill = UtilityBill::valuesOf(m_bills);
    const double total = m_page == Page::Rent ? Collection::rentBillTotal(bill, m_settings)
                                              : Collection::utilityBillTotal(bill, m_settings);
    for (const char* column : {"zj", "ysje", "ssje"})
        m_bills.setField(QString::fromLatin1(column), total);
}

bool CollectionDesk::lateFeeOfCurrent(const QDate& today)
{
    if (!m_bills.isEditing() && !m_bills.edit())
        return false;
    const Collection::LateFee fee = Collection::lateFee(UtilityBill::valuesOf(m_bills), today, m_settings);
    m_bills.setField(QStringLiteral("qfday"), fee.daysInArrears);
    m_bills.setField(QStringLiteral("znj"), fee.fee);
    m_bills.setField(QStringLiteral("ysje"), fee.due);
    m_bills.setField(QStringLiteral("ssje"), fee.due);
    m_bills.setField(QStringLiteral("dxze"), AmountInWords(fee.due));
    return m_bills.post();
}

Status CollectionDesk::applyLateFee(const QDate& today)
{
    if (m_bills.isEmpty())
        return Status::failure({});
    if (!lateFeeOfCurrent(today))
        return Status::failure(QStringLiteral("滞纳金没有保存：") + m_bills.lastError());
    return Status::success(QStringLiteral("计算滞纳金处理完毕！"));
}

Status CollectionDesk::applyLateFees(const QDate& today)
{
    if (m_bills.isEmpty())
        return Status::failure({});
    for (int row = 0; row < m_bills.rowCount(); ++row) {
        m_bills.setCurrentRow(row);
        if (!lateFeeOfCurrent(today))
            return Status::failure(QStringLiteral("滞纳金没有保存：") + m_bills.lastError());
    }
    return Status::success(QStringLiteral("批量计算滞纳金处理完毕！"));
}

Status CollectionDesk::startCollecting(const QDate& today)
{
    if (m_bills.isEmpty())
        return Status::failure(NothingToCollect);
    if (!m_bills.isEditing() && !m_bills.edit())
        return Status::failure(m_bills.lastError());
    m_bills.setField(QStringLiteral("cldate"), today);
    m_offered = m_bills.number(QStringLiteral("ssje"));
    return Status::success();
}

void CollectionDesk::paidChanged()
{
    if (m_bills.isEditing() && m_page == Page::Rent)
        m_bills.setField(QStringLiteral("yskye"), RoundMoney(m_offered - m_bills.number(QStringLiteral("ssje")), false));
}

Result<int> CollectionDesk::collect(const QString& operatorName)
{
    const int id = m_bills.integer(QStringLiteral("id"));
    if (m_page == Page::Utility)
        m_bills.setField(QStringLiteral("ssje"), m_bills.number(QStringLiteral("ysje")));
    if (Status collected = Collection::collect(m_bills, operatorName); !collected) {
        // Collected by another workstation meanwhile: show the list as it now is.
        if (collected.reason() == Reason::ChangedMeanwhile) {
            m_bills.cancel();
            (void)ReopenQuery(m_bills);
        }
        return Result<int>::failure(collected.error());
    }
    // The paid bill leaves the list; the other open bills are as they were read.
    m_bills.dropCurrentRow();
    return id;
}
