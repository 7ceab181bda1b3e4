// Works the money of a let estate without pause until it is killed: each round bills the next
// month's rent, collects the rent bills of the units of even id, takes a supplementary payment
// from each unit of odd id and saves a batch sheet of the month's readings; a new worker goes on
// from the month after the newest rent bills.
//
//   luminglu_money_worker DATABASE
// DATABASE is an SQLite file or "postgres:" and libpq's words (host=... dbname=...).
#include "WorkerDatabase.h"
#include "billing/BatchReading.h"
#include "billing/Collection.h"
#include "billing/RentAccounting.h"
#include "billing/SupplementaryPayment.h"
#include "billing/Tclass_ctr_CB.h"
#include "data/Dataset.h"
#include "framework/Clock.h"
#include "runtime/EstateRules.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace {
int monthAfter(int month) { return month % 100 == 12 ? month + 89 : month + 1; }

// The month's open rent bills of the units of even id, each paid with a remainder of the round.
void collectRent(Database& db, int month, double remainder)
{
    Dataset bills(db);
    SqlStatement open(QStringLiteral("select * from cb_zj where thismonth = :month and fw_id % 2 = 0 and isover = false order by id"));
    if (!bills.open(open.bind(QStringLiteral("month"), month)))
        return;
    for (int row = 0; row < bills.rowCount(); ++row) {
        if (!bills.setCurrentRow(row) || !bills.edit())
            return;
        bills.setField(QStringLiteral("ssje"), bills.number(QStringLiteral("ysje")));
        bills.setField(QStringLiteral("yskye"), remainder);
        bills.setField(QStringLiteral("cldate"), Clock::today());
        (void)Collection::collect(bills, QStringLiteral("worker"));
    }
}

// A payment of an amount of the round from each unit of odd id, part of it left on the unit.
void takePayments(Database& db, const QList<std::pair<int, QString>>& units, double amount)
{
    for (const auto& [id, code] : units) {
        if (id % 2 == 0)
            continue;
        Dataset payments(db);
        SupplementaryPayment payment(payments);
        if (!payment.startNew(Clock::today()) || !payment.unitChosen(SelectedUnit{id, code, code, QStringLiteral("一号厂区")}))
            continue;
        payments.setField(QStringLiteral("fwzj"), amount);
        payment.amountChanged();
        payments.setField(QStringLiteral("hj"), payments.number(QStringLiteral("hj")) - 1);
        payment.receivedChanged();
        (void)payment.save(Operator(QStringLiteral("worker"), {}));
    }
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2)
        return 2;
    Database db;
    if (!OpenWorkerDatabase(db, args[1]))
        return 3;
    Clock::setFixed(QDate(2026, 12, 12));
    const EstateRules rules{.everyMonth = true, .everyUnit = true};
    Tclass_ctr_CB billing(db, rules);
    QList<std::pair<int, QString>> units;
    QSqlQuery let;
    if (!db.run(let, QStringLiteral("select id, code from baseinfo where flag = 4 and expand10 = true order by id")))
        return 4;
    while (let.next())
        units.append({let.value(0).toInt(), let.value(1).toString()});
    const int newest = db.scalar(QStringLiteral("select max(thismonth) from cb_zj")).toInt();
    for (int month = newest > 0 ? monthAfter(newest) : 202701;; month = monthAfter(month)) {
        const double round = month % 10000;
        (void)RentAccounting(db, rules).run(month, QStringLiteral("worker"));
        collectRent(db, month, round / 100);
        takePayments(db, units, round);
        BatchReading sheet(db, billing);
        if (!sheet.load(month))
            continue;
        // Every meter read, power with use.
        for (int row = 0; row < sheet.rows().size(); ++row) {
            for (int slot : sheet.rows()[row].metersToRead())
                sheet.setReading(row, slot, sheet.rows()[row].previousReadings[slot] + (slot == 2 ? 10 : 0));
        }
        (void)sheet.save(QStringLiteral("worker"));
    }
}
