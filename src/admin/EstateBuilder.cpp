/*
 * Builds estate data with direct SQL inserts through Database and SqlStatement. Each insert goes
 * through run(), which skips everything after the first failure and then either ends the process
 * or keeps the error text. Ids come from a counter starting at 1000, so rows made one after
 * another get consecutive ids. Most bill and reading inserts are insert-select statements that
 * copy the unit's code and office from its baseinfo row, so the unit must exist first.
 * letManyUnits and paidBillsForYear each wrap their whole batch in one Transaction that commits at
 * the end.
 */
#include "admin/EstateBuilder.h"

#include "data/Database.h"
#include "data/PreparedStatement.h"

// Once m_error holds a message, every later call returns without touching the database, so only
// the first failure is kept. With Abort, qFatal ends the process and prints the database error
// together with the expanded statement text.
void EstateBuilder::run(const SqlStatement& statement)
{
    if (!m_error.isEmpty() || m_db.execute(statement))
        return;
    if (m_onFailure == OnFailure::Abort)
        qFatal("EstateBuilder: %s\n%s", qPrintable(m_db.lastError()), qPrintable(statement.expanded()));
    m_error = m_db.lastError();
}

void EstateBuilder::recordIssuedIds()
{
    // Table names cannot be bound, so each one is put into the text with arg and also bound as the
    // :name value. The having clause makes an empty table add no row to maxvalue, so only tables
    // that got rows are recorded.
    for (const char* table : {"baseinfo", "client_into", "cb", "cb_zj"}) {
        SqlStatement issued(QStringLiteral("insert into maxvalue (tablename, id) select :name, max(id) from %1 "
                                           "having max(id) is not null")
                                .arg(QString::fromLatin1(table)));
        run(issued.bind(QStringLiteral("name"), QString::fromLatin1(table)));
    }
}

int EstateBuilder::vacantUnit(const QString& code)
{
    // The unit's id is also used as bm_id. expand10 is false here and true in letUnit, and
    // paidBillsForYear only bills rows where it is true, so vacant units never get yearly bills.
    const int id = nextId();
    SqlStatement insert(QStringLiteral("insert into baseinfo (id, flag, code, expand10, expand5, expand30, bm_id) "
                                       "values (:id, 4, :code, false, 800, '一号厂区', :id)"));
    run(insert.bind(QStringLiteral("id"), id).bind(QStringLiteral("code"), code));
    return id;
}

void EstateBuilder::formerCheckIn(int unitId, const QDate& day)
{
    // The id is computed inside the insert from the table's current maximum, not from nextId. If
    // no baseinfo row has the given id, the select returns nothing and no row is inserted, with no
    // error.
    SqlStatement insert(QStringLiteral("insert into client_into (id, fw_id, fw_code, glc, startdate, istrue) select (select "
                                       "coalesce(max(id), 0) + 1 from client_into), id, code, expand30, :day, false from "
                                       "baseinfo where id = :unit"));
    run(insert.bind(QStringLiteral("unit"), unitId).bind(QStringLiteral("day"), day));
}

void EstateBuilder::checkOut(int unitId, const QDate& day)
{
    // Like formerCheckIn, but writes a check-out date to tf with an id one above that table's
    // highest.
    SqlStatement insert(QStringLiteral("insert into tf (id, fw_id, fw_code, glc, tfdate) select (select coalesce(max(id), "
                                       "0) + 1 from tf), id, code, expand30, :day from baseinfo where id = :unit"));
    run(insert.bind(QStringLiteral("unit"), unitId).bind(QStringLiteral("day"), day));
}

int EstateBuilder::letUnit(const LetUnit& lease)
{
    // Each let uses three consecutive ids: on a fresh builder these are unit 1000, tenant 1001 and
    // tenancy 1002. The tenant row points back to the unit through expand8, and the tenancy row
    // refers to both.
    const int unit = nextId();
    const int tenant = nextId();
    const int tenancy = nextId();
    SqlStatement unitRow(QStringLiteral(
        "insert into baseinfo (id, flag, code, expand10, expand5, expand30, zjyxq, tp, yskye, bm_id, expand7, z1, z2, z3, "
        "z4, z5, z6, z7, z8, z9, z10, bl1, bl2, bl3, bl4, bl5, bl6, bl7, bl8, bl9, bl10) values (:id, 4, :code, true, "
        ":rent, :office, :paid, :tenant, :balance, :id, 'A', 25, 4.2, 1.1, 3.5, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, "
        "1, 1, 1)"));
    unitRow.bind(QStringLiteral("id"), unit)
        .bind(QStringLiteral("code"), lease.code)
        .bind(QStringLiteral("rent"), lease.rent)
        .bind(QStringLiteral("office"), lease.office)
        .bind(QStringLiteral("paid"), lease.paidUntil)
        .bind(QStringLiteral("tenant"), lease.tenant)
        .bind(QStringLiteral("balance"), lease.balance);
    SqlStatement tenantRow(QStringLiteral("insert into baseinfo (id, flag, name, expand4, expand8) values (:id, 2, "
                                          ":name, '13800000000', :unit)"));
    tenantRow.bind(QStringLiteral("id"), tenant).bind(QStringLiteral("name"), lease.tenant).bind(QStringLiteral("unit"), unit);
    // The rent cycle is bound into both jzlx and jzlx_old, and paidUntil into both zjyxq and
    // zjyxq_zx. An invalid rentIncrease date is bound as a null QVariant, so zjdzrq stays NULL.
    SqlStatement tenancyRow(QStringLiteral(
        "insert into client_into (id, fw_id, fw_code, glc, kh_id, zkhname, lxdh, istrue, startdate, enddate, jzlx, "
        "jzlx_old, jfdate, fwzj, zjyxq, zjyxq_zx, zjdzrq, kdrq, jznum, rs, ls, df, mq, sbyj, hj, yjfy) values (:id, "
        ":unit, :code, :office, :tenant, :name, '13800000000', true, :start, :end, :cycle, :cycle, :payday, :rent, "
        ":paid, :paid, :increase, :start, 1, 10, 20, 300, 5, 2000, 3000, 1000)"));
    tenancyRow.bind(QStringLiteral("id"), tenancy)
        .bind(QStringLiteral("unit"), unit)
        .bind(QStringLiteral("code"), lease.code)
        .bind(QStringLiteral("office"), lease.office)
        .bind(QStringLiteral("tenant"), tenant)
        .bind(QStringLiteral("name"), lease.tenant)
        .bind(QStringLiteral("start"), lease.start)
        .bind(QStringLiteral("end"), lease.end)
        .bind(QStringLiteral("cycle"), lease.cycle)
        .bind(QStringLiteral("payday"), lease.payDay)
        .bind(QStringLiteral("rent"), lease.rent)
        .bind(QStringLiteral("paid"), lease.paidUntil)
        .bind(QStringLiteral("increase"), lease.rentIncrease.isValid() ? QVariant(lease.rentIncrease) : QVariant());
    // All three statements are bound before any runs. The rows then go in as unit, tenant,
    // tenancy, and a failure in one makes run skip the rest.
    run(unitRow);
    run(tenantRow);
    run(tenancyRow);
    return unit;
}

int EstateBuilder::reading(int unitId, int month, const Reading& values, bool paid, const QDate& paidOn)
{
    const int id = nextId();
    // The due and paid amounts are fixed at 120. isover takes `paid`, and an invalid paidOn is
    // stored as NULL, so the default call leaves an unpaid reading.
    SqlStatement insert(QStringLiteral(
        "insert into cb (id, fw_id, fw_code, glc, thismonth, istrue, iscb, isover, cldate, rs, ls, df, mq, rsyl, "
        "lsyl, ydl, mqyl, ysje, ssje, oprman_cb) select :id, id, code, expand30, :month, true, true, :paid, :paidon, "
        ":rs, :ls, :df, :mq, :rsyl, :lsyl, :ydl, :mqyl, 120, 120, 'system' from baseinfo where id = :unit"));
    insert.bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("month"), month)
        .bind(QStringLiteral("paid"), paid)
        .bind(QStringLiteral("paidon"), paidOn.isValid() ? QVariant(paidOn) : QVariant())
        .bind(QStringLiteral("rs"), values.hot)
        .bind(QStringLiteral("ls"), values.cold)
        .bind(QStringLiteral("df"), values.power)
        .bind(QStringLiteral("mq"), values.gas)
        .bind(QStringLiteral("rsyl"), values.hotUse)
        .bind(QStringLiteral("lsyl"), values.coldUse)
        .bind(QStringLiteral("ydl"), values.powerUse)
        .bind(QStringLiteral("mqyl"), values.gasUse)
        .bind(QStringLiteral("unit"), unitId);
    run(insert);
    return id;
}

int EstateBuilder::rentBill(int unitId, int month, double amount, const QDate& paidOn)
{
    const int id = nextId();
    // A single amount fills the rent, due, paid and total columns, and isover is true, so the bill
    // is fully settled on paidOn.
    SqlStatement insert(QStringLiteral(
        "insert into cb_zj (id, fw_id, fw_code, glc, thismonth, istrue, isover, cldate, fwzj, ysje, ssje, zj) select "
        ":id, id, code, expand30, :month, true, true, :paidon, :amount, :amount, :amount, :amount from baseinfo "
        "where id = :unit"));
    insert.bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("month"), month)
        .bind(QStringLiteral("paidon"), paidOn)
        .bind(QStringLiteral("amount"), amount)
        .bind(QStringLiteral("unit"), unitId);
    run(insert);
    return id;
}

int EstateBuilder::openRentBill(const OpenRentBill& bill)
{
    // A nonzero bill.id is used as given and does not advance the counter. A newRent of 0 falls
    // back to the rent. The due amount fills three columns, and isover is false, so the bill
    // counts as open.
    const int id = bill.id != 0 ? bill.id : nextId();
    SqlStatement insert(QStringLiteral(
        "insert into cb_zj (id, fw_id, fw_code, glc, lxr, thismonth, istrue, isover, iscb, jzlx, fwzj, fwzj_new, dsf, "
        "up_yskye, ysje, ssje, zj, enddate, zjyxq, cbdatetime) select :id, id, code, expand30, :tenant, :month, true, false, "
        "true, :cycle, :rent, :newrent, :fee, :carried, :due, :due, :due, :contractend, :paiduntil, :settled from baseinfo "
        "where id = :unit"));
    insert.bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("tenant"), bill.tenant)
        .bind(QStringLiteral("month"), bill.month)
        .bind(QStringLiteral("cycle"), bill.cycle)
        .bind(QStringLiteral("rent"), bill.rent)
        .bind(QStringLiteral("newrent"), bill.newRent != 0 ? bill.newRent : bill.rent)
        .bind(QStringLiteral("fee"), bill.managementFee)
        .bind(QStringLiteral("carried"), bill.carried)
        .bind(QStringLiteral("due"), bill.due)
        .bind(QStringLiteral("contractend"), bill.contractEnd.isValid() ? QVariant(bill.contractEnd) : QVariant())
        .bind(QStringLiteral("paiduntil"), bill.paidUntil.isValid() ? QVariant(bill.paidUntil) : QVariant())
        .bind(QStringLiteral("settled"), bill.settled.isValid() ? QVariant(bill.settled) : QVariant())
        .bind(QStringLiteral("unit"), bill.unitId);
    run(insert);
    return id;
}

void EstateBuilder::letManyUnits(int count, const QDate& today, int vacant)
{
    // All lets, readings and vacant units go into one transaction.
    Transaction transaction(m_db);
    const QStringList& cycles = RentTerms::cycles();
    const QDate lastMonth = today.addMonths(-1);
    for (int i = 0; i < count; ++i) {
        LetUnit lease;
        // Trace for i = 9: the code is "B#109" because 9 % 8 = 1. The cycle is cycles[4], the pay
        // day is 9 and the rent is 800 + 9·20 = 980. The start is 9 months and 9 days before
        // today, and paidUntil is today − 21 days. A rent increase is set only when i is a
        // multiple of 10. RentTerms::cycles() must hold at least five entries.
        lease.code = QStringLiteral("%1#%2").arg(QChar(u'A' + i % 8)).arg(100 + i);
        lease.cycle = cycles[i % 5];
        lease.payDay = i % 32;
        lease.rent = 800 + (i % 50) * 20;
        lease.start = today.addMonths(-(i % 24)).addDays(-(i % 28));
        lease.end = lease.start.addYears(2).addDays(-1);
        lease.paidUntil = today.addDays((i % 90) - 30);
        lease.tenant = QStringLiteral("租户%1").arg(i);
        if (i % 10 == 0)
            lease.rentIncrease = today.addDays(i % 40);
        const int unit = letUnit(lease);
        // Units with i divisible by 4 get no reading. For today 2024-03-05 the reading month is
        // 202402, with hot 10 + i, cold 20, power 300 and gas 5, and uses 3, 4, 150 and 1.
        if (i % 4 != 0)
            reading(unit, lastMonth.year() * 100 + lastMonth.month(), {10.0 + i, 20, 300, 5, 3, 4, 150, 1});
    }
    // A negative vacant count means count / 20, so 100 lets give vacant units K#0 to K#4.
    for (int i = 0; i < (vacant < 0 ? count / 20 : vacant); ++i)
        vacantUnit(QStringLiteral("K#%1").arg(i));
    transaction.commit();
}

void EstateBuilder::paidBillsForYear(int year)
{
    Transaction transaction(m_db);
    for (int month = 1; month <= 12; ++month) {
        const QDate paidOn(year, month, 10);
        const int key = year * 100 + month;
        // Ids are unit id × 100 + month, so unit 1000 in March gives id 100003, and the month key
        // for 2024 is 202403. The bill is paid on the 10th of the month. A unit that already has a
        // current (istrue) reading for that month is skipped.
        SqlStatement utility(QStringLiteral(
            "insert into cb (id, fw_id, fw_code, glc, lxr, thismonth, cbdatetime, istrue, iscb, isover, cldate, lsfy, "
            "ydfy, ssje, ysje, zj) select id * 100 + :month, id, code, expand30, tp, :key, :paid, true, true, true, "
            ":paid, 20, 100, 120, 120, 120 from baseinfo u where flag = 4 and expand10 = true and not exists (select 1 from cb "
            "where cb.fw_id = u.id and cb.thismonth = :key and cb.istrue = true)"));
        // Rent comes from expand5 cast to double. Unlike the utility insert, there is no check for
        // an existing bill of the month.
        SqlStatement rent(QStringLiteral(
            "insert into cb_zj (id, fw_id, fw_code, glc, lxr, thismonth, istrue, isover, cldate, fwzj, ssje, ysje, zj) "
            "select id * 100 + :month, id, code, expand30, tp, :key, true, true, :paid, rent, rent, rent, rent from "
            "(select *, cast(expand5 as double precision) as rent from baseinfo) u where flag = 4 and expand10 = true"));
        // Both statements take the same month, key and paid date before running, with utility
        // first.
        for (SqlStatement* statement : {&utility, &rent}) {
            statement->bind(QStringLiteral("month"), month).bind(QStringLiteral("key"), key).bind(QStringLiteral("paid"), paidOn);
            run(*statement);
        }
    }
    transaction.commit();
}
