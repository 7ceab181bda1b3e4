/*
 * Keeps one dataset of supplementary payments and runs it through a search, a new entry or a
 * correction. A new entry is built in order: startNew appends a zeroed row, unitChosen copies the
 * unit's current balance and tenant into it, and amountChanged and receivedChanged keep the
 * received and left columns in step with owed(), the balance plus every amount column. save either
 * writes a new row together with the unit's new balance in one transaction, or hands an edited row
 * to the audited correction path. The new-row path is guarded against a balance that changed in
 * the meantime.
 */
#include "billing/SupplementaryPayment.h"

#include "billing/BalanceCorrection.h"

#include "data/AuditTrail.h"
#include "data/AuditedChanges.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/RecordServices.h"
#include "data/columns/SupplementaryChargeColumns.h"
#include "framework/AmountInWords.h"
#include "framework/Money.h"
#include "premises/UnitRegister.h"

#include <QSqlQuery>

namespace Column = SupplementaryChargeColumn;

SupplementaryPayment::SupplementaryPayment(Dataset& payments) : m_payments(payments) {}

const QStringList& SupplementaryPayment::amountColumns()
{
    // Built once, on the first call, from Column::Amounts and then reused, so the list returned by
    // reference stays valid for the life of the program.
    static const QStringList columns = [] {
        QStringList names;
        for (const QLatin1String amount : Column::Amounts)
            names << amount;
        return names;
    }();
    return columns;
}

SqlStatement SupplementaryPayment::payments(const QString& unitCode, const QString& tenantName, const QDate& from, const QDate& to)
{
    // A LIKE on a null value is never true, so coalesce turns a null room number or tenant name
    // into empty text that can still match. Both date bounds are inclusive, and id breaks ties
    // between payments of the same day.
    SqlStatement statement(QStringLiteral("select * from bfy where coalesce(code, '') like :unit escape '\\' and coalesce(khname, '') "
                                          "like :name escape '\\' and expand9 >= :from and expand9 <= :to order by expand9, id"));
    return statement.bind(QStringLiteral("unit"), LikeContains(unitCode))
        .bind(QStringLiteral("name"), LikeContains(tenantName))
        .bind(QStringLiteral("from"), from)
        .bind(QStringLiteral("to"), to);
}

Status SupplementaryPayment::search(const QString& unitCode, const QString& tenantName, const QDate& from, const QDate& to)
{
    // Equal dates are allowed and search a single day; the query runs only once the range is in
    // order.
    if (from > to)
        return Status::failure(QStringLiteral("开始日期不能大于结束日期"));
    if (!m_payments.open(payments(unitCode, tenantName, from, to)))
        return Status::failure(m_payments.lastError());
    return Status::success();
}

Status SupplementaryPayment::startNew(const QDate& today)
{
    // When no search is open, a query on id 0 opens the table so the dataset has bfy's columns to
    // append to. An open search keeps its rows and gets the new one added.
    if (!m_payments.isActive() && !m_payments.open(QStringLiteral("select * from bfy where id = 0")))
        return Status::failure(m_payments.lastError());
    if (!m_payments.append())
        return Status::failure(m_payments.lastError());
    // Every amount and the three balance columns start at 0, so owed() and receivedChanged() sum
    // numbers rather than empty fields.
    for (const QString& column : amountColumns())
        m_payments.setField(column, 0.0);
    for (const QLatin1String column : {Column::Received, Column::Left, Column::BalanceBefore})
        m_payments.setField(column, 0.0);
    m_payments.setField(Column::Paid, today);
    return Status::success();
}

Status SupplementaryPayment::unitChosen(const SelectedUnit& unit)
{
    Database& db = m_payments.database();
    QSqlQuery row;
    // The left join keeps a unit that has no active tenancy: the unit is still found, with its
    // tenant, company and tenant id empty.
    SqlStatement current(QStringLiteral("select b.yskye, a.zkhname, a.qymc, a.kh_id from baseinfo b left join client_into a on "
                                        "a.fw_id = b.id and a.istrue = true where b.flag = 4 and b.id = :unit"));
    if (!db.run(row, current.bind(QStringLiteral("unit"), unit.id)))
        return Status::failure(db.lastError());
    // The query ran but returned no row: the id is not a unit with flag 4.
    if (!row.next())
        return Status::failure(QStringLiteral("没有找到该房号，请核对!"));
    m_payments.setField(Column::UnitId, unit.id);
    m_payments.setField(Column::UnitCode, unit.code);
    m_payments.setField(Column::Office, unit.office);
    // Received starts equal to the balance, which is what owed() gives while every amount is still
    // 0.
    m_payments.setField(Column::BalanceBefore, row.value(0).toDouble());
    m_payments.setField(Column::Received, row.value(0).toDouble());
    m_payments.setField(Column::Tenant, row.value(1));
    m_payments.setField(Column::Company, row.value(2));
    m_payments.setField(Column::TenantId, row.value(3));
    return Status::success();
}

double SupplementaryPayment::owed() const
{
    // Summed in long double and rounded once at the end; with a balance of 100 and amounts of 50
    // and 20.5, owed is 170.5.
    long double total = m_payments.number(Column::BalanceBefore);
    for (const QString& column : amountColumns())
        total += m_payments.number(column);
    return RoundMoney(static_cast<double>(total), false);
}

void SupplementaryPayment::amountChanged()
{
    // Any amount edit resets received to the full amount owed and left to 0, replacing a received
    // amount typed earlier.
    m_payments.setField(Column::Received, owed());
    m_payments.setField(Column::Left, 0.0);
}

void SupplementaryPayment::receivedChanged()
{
    // With 170.5 owed and 150 received, 20.5 is left; an overpayment leaves a negative amount.
    m_payments.setField(Column::Left, RoundMoney(owed() - m_payments.number(Column::Received), false));
}

Status SupplementaryPayment::save(const Operator& who)
{
    if (m_payments.text(Column::UnitCode).isEmpty())
        return Status::failure(QStringLiteral("请选择房号！"));
    // A row that is not in insert state is an edited stored payment, so it goes to the correction
    // path.
    if (m_payments.state() != Dataset::State::Insert)
        return saveCorrection(who);
    m_payments.setField(Column::AmountInWords, AmountInWords(m_payments.number(Column::Received)));
    Database& db = m_payments.database();
    const QString failed = QStringLiteral("补交费用没有保存，房号的结余也没有改动：");
    Transaction transaction(db);
    // The payment was worked out from the balance shown when the unit was chosen: it holds only while
    // the unit still carries that balance.
    const QVariant unit = m_payments.value(Column::UnitId);
    // The where clause is the guard: the update matches only while the unit still holds
    // BalanceBefore, with a null balance counting as 0. It then sets the unit's balance to what
    // this payment leaves unpaid.
    SqlStatement balance(QStringLiteral("update baseinfo set yskye = :left where flag = 4 and id = :unit and "
                                        "coalesce(yskye, 0) = :before"));
    balance.bind(QStringLiteral("left"), m_payments.number(Column::Left))
        .bind(QStringLiteral("unit"), unit)
        .bind(QStringLiteral("before"), m_payments.number(Column::BalanceBefore));
    // A negative count is a database error. A count of 0 means no unit matched, so the balance
    // moved after unitChosen and the payment is not posted; the message reports the balance the
    // unit holds now.
    const int changed = db.changedRows(balance);
    if (changed < 0)
        return Status::failure(failed + db.lastError());
    if (changed == 0) {
        return Status::changedMeanwhile(QStringLiteral("%1 的结余已经被其他工作站改为 %2 元，本次补交没有保存，请重新选择房号。")
                                            .arg(m_payments.text(Column::UnitCode))
                                            .arg(UnitRegister::balanceOf(db, unit), 0, 'f', 2));
    }
    AuditTrail::Entry logged{AuditTrail::Kind::Supplementary, {}, m_payments.text(Column::UnitCode), m_payments.text(Column::Tenant),
                             m_payments.number(Column::Received), QStringLiteral("bfy")};
    logged.text = QStringLiteral("中途补交 %1 实收 %2（上次结余 %3，本次结余 %4）")
                      .arg(AuditTrail::whose(logged.unit, logged.tenant), AuditTrail::money(m_payments.number(Column::Received)),
                           AuditTrail::money(m_payments.number(Column::BalanceBefore)), AuditTrail::money(m_payments.number(Column::Left)));
    // The log entry is written in the same transaction, after the balance update and before the
    // payment row is posted. A failure here returns without reaching PostAndCommit.
    if (!AuditTrail::append(db, who.name(), logged))
        return Status::failure(failed + db.lastError());
    return PostAndCommit(m_payments, transaction, failed);
}

Status SupplementaryPayment::saveCorrection(const Operator& who)
{
    // Left is worked out afresh from the edited amounts and the amount received, as
    // receivedChanged does, before the audited save runs.
    m_payments.setField(Column::Left, RoundMoney(owed() - m_payments.number(Column::Received), false));
    return AuditedChanges::save(m_payments, who, Column::Received, [this](Database& db) {
        // A later payment of the unit, or a rent bill of the payment's month or after, started from
        // the balance this payment left.
        QSqlQuery stored;
        // Reads three things: this payment's stored left balance, the date of the unit's first
        // payment with a higher id, and the unit's first rent-bill month at or after the payment's
        // month. The month is year*100+month, so month 7 of year Y is compared as Y*100+7.
        SqlStatement asStored(QStringLiteral(
            "select p.yskye, (select min(l.expand9) from bfy l where l.fw_id = p.fw_id and l.id > p.id), (select min(b.thismonth) "
            "from cb_zj b where b.fw_id = p.fw_id and b.thismonth >= :month) from bfy p where p.id = :id"));
        const QDate paid = m_payments.date(Column::Paid);
        asStored.bind(QStringLiteral("month"), paid.year() * 100 + paid.month()).bind(QStringLiteral("id"), m_payments.value(Column::Id));
        if (!db.run(stored, asStored) || !stored.next())
            return Status::failure(BalanceCorrection::NotSaved + db.lastError());
        QString later;
        // A later payment is named in preference to a rent bill, and left(10) keeps the date part
        // of the stored timestamp. An empty text means nothing later was found.
        if (!stored.value(1).isNull())
            later = QStringLiteral("%1的中途补交").arg(stored.value(1).toString().left(10));
        else if (!stored.value(2).isNull())
            later = QStringLiteral("%1月的租金单").arg(stored.value(2).toString());
        // The stored left amount and the recomputed one are passed as the old and new values, so
        // the unit's balance is moved by their difference.
        return BalanceCorrection::shiftUnitBalance(db, {m_payments.value(Column::UnitId), m_payments.text(Column::UnitCode),
                                                        QStringLiteral("这笔补交"), stored.value(0).toDouble(),
                                                        m_payments.number(Column::Left)},
                                                   later);
    });
}

void SupplementaryPayment::cancel() { m_payments.cancel(); }

Status SupplementaryPayment::edit(const Operator& who) { return AuditedChanges::edit(m_payments, who); }

Status SupplementaryPayment::remove(const Operator& who, const Confirm& confirm)
{
    // Deletion goes through the audited path, with the received amount as the logged figure, once
    // confirm has answered the prompt.
    return AuditedChanges::remove(m_payments, who, Column::Received, QStringLiteral("是否要删除该信息？"), confirm);
}
