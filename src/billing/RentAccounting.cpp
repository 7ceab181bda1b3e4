#include "billing/RentAccounting.h"

#include "billing/BillingQueries.h"
#include "billing/RentBill.h"
#include "data/BulkInsert.h"
#include "data/Database.h"
#include "data/IdGenerator.h"
#include "framework/Clock.h"
#include "runtime/Settings.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {
QVariantHash rowOf(const QSqlQuery& query, const QSqlRecord& record)
{
    QVariantHash row;
    for (int i = 0; i < record.count(); ++i)
        row.insert(record.fieldName(i).toLower(), query.value(i));
    return row;
}
} // namespace

Result<int> RentAccounting::run(int billMonth, const QString& operatorName, const std::function<void(int, int)>& progress)
{
    const QString failed = QStringLiteral("每月租金核算失败，本次没有生成任何租金单：");
    const QDate today = Clock::today();
    QSqlQuery candidates;
    if (!m_db.run(candidates, BillingQueries::rentCandidates(today.year() * 100 + today.month(),
                                                             m_settings.value(QStringLiteral("sf_zj")) == QLatin1String("0"))))
        return Result<int>::failure(failed + m_db.lastError());
    const QSqlRecord record = candidates.record();
    QList<QVariantHash> tenancies;
    while (candidates.next()) {
        QVariantHash tenancy = rowOf(candidates, record);
        if (!tenancy.value(QStringLiteral("fw_code")).toString().trimmed().isEmpty())
            tenancies.append(std::move(tenancy));
    }

    QList<QVariantHash> bills;
    for (const QVariantHash& tenancy : tenancies) {
        const auto rates = [&tenancy](const QString& column) { return tenancy.value(column); };
        QVariantHash bill{{QStringLiteral("up_yskye"), tenancy.value(QStringLiteral("jy")).toDouble()},
                          {QStringLiteral("thismonth"), billMonth},
                          {QStringLiteral("iscb"), true},
                          {QStringLiteral("istrue"), true},
                          {QStringLiteral("cb_year"), QString::number(billMonth / 100)},
                          {QStringLiteral("cb_month"), QString::number(billMonth % 100)},
                          {QStringLiteral("fw_id"), tenancy.value(QStringLiteral("fw_id"))},
                          {QStringLiteral("fw_code"), tenancy.value(QStringLiteral("fw_code"))},
                          {QStringLiteral("glc"), tenancy.value(QStringLiteral("glc"))},
                          {QStringLiteral("oprman_cb"), operatorName},
                          {QStringLiteral("jzlx"), tenancy.value(QStringLiteral("jzlx"))},
                          {QStringLiteral("zfdate"), QDate::fromString(tenancy.value(QStringLiteral("startdate")).toString().left(10), Qt::ISODate)}};
        bill.insert(RentBill::preparedColumns(
            rates, [&tenancy](const QString& column) { return tenancy.value(QStringLiteral("t_") + column); }, billMonth, m_settings));
        bill.insert(RentBill::accountedColumns(bill, billMonth, m_settings));
        bill.insert(QStringLiteral("id"), QVariant());
        bills.append(std::move(bill));
    }
    if (bills.isEmpty())
        return 0;

    // Every bill carries the same columns.
    QStringList ordered = bills.first().keys();
    ordered.sort();
    BulkInsert insert(m_db, QStringLiteral("cb_zj"), ordered);
    Transaction transaction(m_db);
    const int firstId = NextIds(m_db, QStringLiteral("cb_zj"), static_cast<int>(bills.size()));
    if (firstId == 0 || !insert.isValid())
        return Result<int>::failure(failed + m_db.lastError());
    QVariantList values;
    for (int i = 0; i < bills.size(); ++i) {
        bills[i].insert(QStringLiteral("id"), firstId + i);
        values.clear();
        for (const QString& column : ordered)
            values.append(bills[i].value(column));
        if (!insert.insert(values))
            return Result<int>::failure(failed + m_db.lastError());
        if (progress && (i % 100 == 99 || i + 1 == bills.size()))
            progress(i + 1, static_cast<int>(bills.size()));
    }
    if (!transaction.commit())
        return Result<int>::failure(failed + m_db.lastError());
    return static_cast<int>(bills.size());
}
