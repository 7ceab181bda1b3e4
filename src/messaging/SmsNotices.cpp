/*
 * Keeps the SMS marks and counters in the database. Bills in cb and tenants in baseinfo with flag
 * = 2 each carry a boolean mark that the windows toggle one at a time or set all at once.
 * markedBills and markedTenants read the marked rows in a fixed order for sending. After a send,
 * recordNotice logs the message in dx and raises the bill's counter in one transaction, while
 * recordGreeting only raises the tenant's counter. Every write returns a Status that carries the
 * database's last error on failure.
 */
#include "messaging/SmsNotices.h"

#include "data/Database.h"
#include "data/columns/BillColumns.h"

#include <QSqlQuery>

namespace SmsNotices {
namespace {
// The unpaid condition is a SQL fragment placed after "where", so every bill query here uses the
// same definition.
const QString& UnpaidBill = BillColumn::Unpaid;

Status run(Database& db, const SqlStatement& statement)
{
    return db.execute(statement) ? Status::success() : Status::failure(db.lastError());
}

// A number as the bill shows it: 350 and 350.5, not 350.000000.
QString amountText(const QVariant& value) { return QString::number(value.toDouble(), 'g', 12); }
} // namespace

Status clearBillMarks(Database& db) { return markAllBills(db, false); }

// Only unpaid bills change; paid bills keep whatever mark they have.
Status markAllBills(Database& db, bool marked)
{
    SqlStatement statement(QStringLiteral("update cb set isqdtf = :marked where ") + UnpaidBill);
    return run(db, statement.bind(QStringLiteral("marked"), marked));
}

Status toggleBill(Database& db, int billId)
{
    // coalesce makes a null mark count as false, so the first toggle sets true rather than leaving
    // null.
    SqlStatement statement(QStringLiteral("update cb set isqdtf = not coalesce(isqdtf, false) where id = :id"));
    return run(db, statement.bind(QStringLiteral("id"), billId));
}

// The order by unit code, then month, matches markedBills, so the list shown and the sending order
// agree.
SqlStatement unpaidBills() { return QStringLiteral("select * from cb where ") + UnpaidBill + QStringLiteral(" order by fw_code, thismonth"); }

SqlStatement history() { return QStringLiteral("select * from dx order by id"); }

Status clearHistory(Database& db) { return run(db, QStringLiteral("delete from dx")); }

Result<QList<BillNotice>> markedBills(Database& db)
{
    QSqlQuery query;
    // The positional value(0) to value(6) reads below depend on this column order.
    if (!db.run(query, QStringLiteral("select id, lxdh, fw_code, lxr, thismonth, ysje, glc from cb where isqdtf = true and ") + UnpaidBill +
                           QStringLiteral(" order by fw_code, thismonth")))
        return Result<QList<BillNotice>>::failure(db.lastError());
    QList<BillNotice> bills;
    // Phone, unit, name and month are trimmed but the office column is not; amountText turns
    // 350.000 into "350".
    while (query.next())
        bills.append({query.value(0).toInt(), query.value(1).toString().trimmed(), query.value(2).toString().trimmed(),
                      query.value(3).toString().trimmed(), query.value(4).toString().trimmed(), amountText(query.value(5)),
                      query.value(6).toString()});
    return bills;
}

Status recordNotice(Database& db, const BillNotice& notice, const QString& operatorName, const QDate& today)
{
    SqlStatement insert(QStringLiteral("insert into dx (thismonth, glc, fw_code, lxr, lxdh, ysje, fbr, fbrq) values (:month, :office, "
                                       ":unit, :name, :phone, :amount, :operator, :day)"));
    // Month and amount go back from text to numbers; a month that is not numeric becomes 0 through
    // toInt.
    insert.bind(QStringLiteral("month"), notice.month.toInt())
        .bind(QStringLiteral("office"), notice.office)
        .bind(QStringLiteral("unit"), notice.unit)
        .bind(QStringLiteral("name"), notice.name)
        .bind(QStringLiteral("phone"), notice.phone)
        .bind(QStringLiteral("amount"), notice.amount.toDouble())
        .bind(QStringLiteral("operator"), operatorName)
        .bind(QStringLiteral("day"), today);
    SqlStatement count(QStringLiteral("update cb set otherfy_dq = coalesce(otherfy_dq, 0) + 1 where id = :id"));
    // Both statements run inside this transaction, and commit is reached only if both succeed.
    Transaction transaction(db);
    // Evaluation stops at the first failure, so a failed insert skips the counter update and the
    // commit.
    if (!db.execute(insert) || !db.execute(count.bind(QStringLiteral("id"), notice.billId)) || !transaction.commit())
        return Status::failure(db.lastError());
    return Status::success();
}

Status clearTenantMarks(Database& db) { return markAllTenants(db, false); }

Status markAllTenants(Database& db, bool marked)
{
    // flag = 2 limits every tenant statement here to those rows.
    SqlStatement statement(QStringLiteral("update baseinfo set expand11 = :marked where flag = 2"));
    return run(db, statement.bind(QStringLiteral("marked"), marked));
}

Status toggleTenant(Database& db, int tenantId)
{
    // An id outside flag 2 matches no row, so nothing changes and the run still reports success.
    SqlStatement statement(QStringLiteral("update baseinfo set expand11 = not coalesce(expand11, false) where flag = 2 and id = :id"));
    return run(db, statement.bind(QStringLiteral("id"), tenantId));
}

SqlStatement tenants() { return QStringLiteral("select * from baseinfo where flag = 2 order by id"); }

Result<QList<Greeting>> markedTenants(Database& db)
{
    QSqlQuery query;
    if (!db.run(query, QStringLiteral("select id, name, expand4 from baseinfo where expand11 = true and flag = 2 order by id")))
        return Result<QList<Greeting>>::failure(db.lastError());
    QList<Greeting> tenants;
    while (query.next())
        tenants.append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toString().trimmed()});
    return tenants;
}

Status recordGreeting(Database& db, int tenantId)
{
    // Unlike recordNotice, this only raises the tenant's greeting counter and writes no dx row.
    SqlStatement count(QStringLiteral("update baseinfo set expand24 = coalesce(expand24, 0) + 1 where flag = 2 and id = :id"));
    return run(db, count.bind(QStringLiteral("id"), tenantId));
}

} // namespace SmsNotices
