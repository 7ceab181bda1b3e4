// Works an estate database without pause, the way an office does, until it is killed: lets every
// vacant unit (check-in), stamps the money records of a range with a batch lock, checks out the
// units of even id after a collected reading and deletes the other check-ins (unit freed, tenant
// unlinked), and starts over.
//
//   luminglu_crash_worker DATABASE TENANT_ID
#include "WorkerDatabase.h"
#include "billing/CheckOut.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/IdGenerator.h"
#include "reports/LedgerBuilder.h"
#include "runtime/ProgramValues.h"
#include "runtime/Selections.h"
#include "runtime/EstateRules.h"
#include "tenancy/CheckIn.h"
#include "tenancy/CheckInCorrection.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>

namespace {
// A collected reading of the unit, then its check-out at the readings it left.
void checkOut(Database& db, const EstateRules& rules, int unit, const QString& code)
{
    SqlStatement reading(QStringLiteral("insert into cb (id, fw_id, fw_code, lxr, thismonth, istrue, isover, ls) values (:id, "
                                        ":unit, :code, '租户', 202403, true, true, 30)"));
    reading.bind(QStringLiteral("id"), NextId(db, QStringLiteral("cb")))
        .bind(QStringLiteral("unit"), unit)
        .bind(QStringLiteral("code"), code);
    (void)db.execute(reading);
    const auto last = CheckOut::lastReading(db, unit);
    if (!last)
        return;
    CheckOut::Texts readings;
    for (int slot = 0; slot < CheckOut::MeterCount; ++slot)
        readings[slot] = QString::number(last->readings[slot]);
    const auto meters = CheckOut::finalMeters(db, unit, *last, readings, readings, [](int) { return QString(); });
    Dataset record(db);
    CheckOut out(record, rules);
    if (meters && out.start(SelectedUnit{unit, code, code, QStringLiteral("一号厂区")}, *last, *meters, QStringLiteral("worker")))
        (void)out.confirm();
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    Database db;
    if (!OpenWorkerDatabase(db, args[1]))
        return 3;
    const int tenant = args[2].toInt();
    const EstateRules rules;
    for (int round = 0;; ++round) {
        QSqlQuery vacant;
        QList<QPair<int, QString>> units;
        if (!db.run(vacant, QStringLiteral("select id, code from baseinfo where flag = 4 and expand10 = false")))
            return 4;
        while (vacant.next())
            units.append({vacant.value(0).toInt(), vacant.value(1).toString()});
        for (const auto& [id, code] : units) {
            Dataset tenancy(db);
            CheckIn checkIn(tenancy, rules);
            if (!checkIn.start(SelectedUnit{id, code, code, QStringLiteral("一号厂区")}))
                continue;
            checkIn.tenantChosen(SelectedTenant{tenant, QString(), QStringLiteral("租户"), QStringLiteral("公司%1").arg(round),
                                                QString()});
            (void)checkIn.save(QStringLiteral("worker"));
        }
        ProgramValues::current().CurrentOperator = Operator::withEveryPermission(QStringLiteral("L%1").arg(round));
        QString error;
        BatchLock(db).lock(QDate(2024, 1, 1), QDate(2024, 12, 31), QStringLiteral("worker"), {}, &error);
        QSqlQuery let;
        QList<QPair<int, QString>> even;
        if (!db.run(let, QStringLiteral("select id, code from baseinfo where flag = 4 and expand10 = true and id % 2 = 0")))
            return 4;
        while (let.next())
            even.append({let.value(0).toInt(), let.value(1).toString()});
        for (const auto& [id, code] : even)
            checkOut(db, rules, id, code);
        Dataset current(db);
        current.open(CheckInCorrection::allCurrent());
        while (!current.isEmpty())
            if (!CheckInCorrection::remove(current, Operator::withEveryPermission(QStringLiteral("worker")), [](const QString&) { return true; }))
                break;
    }
}
