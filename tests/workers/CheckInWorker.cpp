// Lets every vacant unit of an estate database, one after the other, as a second workstation
// would: for each unit a check-in is started, a tenant chosen and saved. Prints one line a unit:
// "let <id>" or "refused <id> <message>".
//
//   luminglu_checkin_worker DATABASE TENANT_ID FIRST_UNIT_ID LAST_UNIT_ID
// DATABASE is an SQLite file or "postgres:" and libpq's words (host=... dbname=...).
#include "WorkerDatabase.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "runtime/Selections.h"
#include "runtime/EstateRules.h"
#include "tenancy/CheckIn.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    Database db;
    if (!OpenWorkerDatabase(db, args[1]))
        return 3;
    const int tenant = args[2].toInt();
    QTextStream out(stdout);
    const EstateRules rules;
    for (int unit = args[3].toInt(); unit <= args[4].toInt(); ++unit) {
        Dataset tenancy(db);
        CheckIn checkIn(tenancy, rules);
        const QString code = db.scalar(QStringLiteral("select code from baseinfo where id = %1").arg(unit)).toString();
        Status done = checkIn.start(SelectedUnit{unit, code, code, QStringLiteral("一号厂区")});
        if (done) {
            checkIn.tenantChosen(SelectedTenant{tenant, QString(), QStringLiteral("租户%1").arg(tenant),
                                                 QStringLiteral("公司%1").arg(tenant), QString()});
            done = checkIn.save(QStringLiteral("worker"));
        }
        out << (done ? QStringLiteral("let %1").arg(unit) : QStringLiteral("refused %1 %2").arg(unit).arg(done.error()))
            << '\n';
        out.flush();
    }
    return 0;
}
