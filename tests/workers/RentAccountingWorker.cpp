// Runs the month's rent accounting as a second workstation would, starting at a given moment so
// that two workers start together. Prints "made <n>" or "refused <message>".
//
//   luminglu_rent_worker DATABASE MONTH START_MS_SINCE_EPOCH
// DATABASE is an SQLite file or "postgres:" and libpq's words (host=... dbname=...).
#include "WorkerDatabase.h"
#include "billing/RentAccounting.h"
#include "framework/Clock.h"
#include "runtime/EstateRules.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>
#include <QThread>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    Database db;
    if (!OpenWorkerDatabase(db, args[1]))
        return 3;
    const int month = args[2].toInt();
    Clock::setFixed(QDate(month / 100, month % 100, 10));
    const EstateRules rules{.everyUnit = true};
    const qint64 wait = args[3].toLongLong() - QDateTime::currentMSecsSinceEpoch();
    if (wait > 0)
        QThread::msleep(static_cast<unsigned long>(wait));
    const auto made = RentAccounting(db, rules).run(month, QStringLiteral("worker"));
    QTextStream out(stdout);
    out << (made ? QStringLiteral("made %1").arg(made->bills) : QStringLiteral("refused ") + made.error()) << '\n';
    return 0;
}
