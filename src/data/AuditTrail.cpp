#include "data/AuditTrail.h"

#include "data/Database.h"
#include "framework/Clock.h"

#include <QDateTime>
#include <QStringList>

namespace AuditTrail {
namespace {
QString shown(const QVariant& value) { return value.isNull() ? QStringLiteral("（空）") : value.toString(); }

bool write(Database& db, const QString& operatorName, const Dataset& record, const QString& memo)
{
    SqlStatement insert(QStringLiteral("insert into log (oprname, oprdate, memo, tablename, record_id, fw_code) values "
                                       "(:operator, :at, :memo, :table, :id, :unit)"));
    insert.bind(QStringLiteral("operator"), operatorName)
        .bind(QStringLiteral("at"), Clock::now())
        .bind(QStringLiteral("memo"), memo)
        .bind(QStringLiteral("table"), record.updateTable())
        .bind(QStringLiteral("id"), record.value(QStringLiteral("id")))
        .bind(QStringLiteral("unit"), record.value(record.hasColumn(QStringLiteral("fw_code")) ? QStringLiteral("fw_code")
                                                                                               : QStringLiteral("code")));
    return db.execute(insert);
}
} // namespace

bool recordCorrection(Database& db, const QString& operatorName, const Dataset& record)
{
    QStringList changed;
    for (const Dataset::FieldChange& change : record.changes())
        changed << QStringLiteral("%1：%2 → %3").arg(change.column, shown(change.before), shown(change.after));
    if (changed.isEmpty())
        return true;
    return write(db, operatorName, record, QStringLiteral("修改 ") + changed.join(QStringLiteral("；")));
}

bool recordDeletion(Database& db, const QString& operatorName, const Dataset& record)
{
    QStringList amounts;
    for (const char* column : {"ysje", "ssje", "hj", "tfje", "cldate"}) {
        const QString name = QString::fromLatin1(column);
        if (record.hasColumn(name))
            amounts << QStringLiteral("%1：%2").arg(name, shown(record.value(name)));
    }
    return write(db, operatorName, record, QStringLiteral("删除 ") + amounts.join(QStringLiteral("；")));
}

SqlStatement entries(const QDate& from, const QDate& to, const QString& operatorName, const QString& unitCode)
{
    SqlStatement statement(QStringLiteral("select * from log where oprdate >= :from and oprdate < :until and coalesce(oprname, '') like "
                                          ":operator escape '\\' and coalesce(fw_code, '') like :unit escape '\\' order by oprdate "
                                          "desc, id desc"));
    return statement.bind(QStringLiteral("from"), QDateTime(from, QTime(0, 0)))
        .bind(QStringLiteral("until"), QDateTime(to.addDays(1), QTime(0, 0)))
        .bind(QStringLiteral("operator"), LikeContains(operatorName))
        .bind(QStringLiteral("unit"), LikeContains(unitCode));
}

} // namespace AuditTrail
