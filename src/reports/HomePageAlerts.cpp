#include "reports/HomePageAlerts.h"

#include "data/Database.h"
#include "data/PreparedStatement.h"
#include "framework/Clock.h"
#include "framework/DateText.h"
#include "premises/UnitRegister.h"
#include "runtime/Settings.h"
#include "tenancy/RentTerms.h"
#include "tenancy/TenancyQueries.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
int monthKey(const QDate& day) { return day.year() * 100 + day.month(); }

const QStringList ReadingColumns{QStringLiteral("rs"),   QStringLiteral("ls"),   QStringLiteral("df"),
                                 QStringLiteral("mq"),   QStringLiteral("rsyl"), QStringLiteral("lsyl"),
                                 QStringLiteral("ydl"),  QStringLiteral("mqyl")};

// The let units whose rent runs out this month and that have no reading for it yet.
SqlStatement dueTenancies(const QDate& today)
{
    SqlStatement statement(QStringLiteral(
        "select a.fw_id, a.kh_id, a.glc, a.fw_code, a.zkhname, a.fwzj, a.jfdate, a.startdate, a.jzlx, a.kdrq, "
        "a.enddate, b.zjyxq, a.rs, a.ls, a.df, a.mq from client_into a, baseinfo b where a.fw_id = b.id and "
        "monthkey(b.zjyxq) = :month and b.flag = 4 and a.fw_id not in (select fw_id from cb where thismonth = "
        ":month) and a.istrue = true and b.expand10 = true"));
    statement.bind(QStringLiteral("month"), monthKey(today));
    return statement;
}
} // namespace

int HomePageAlerts::count(const SqlStatement& statement) { return m_db.scalar(statement).toInt(); }

AlertCounters HomePageAlerts::computeCounters()
{
    const QDate today = Clock::today();
    AlertCounters counters;
    SqlStatement arrearsCount(QStringLiteral("select count(*) from baseinfo where flag = 4 and expand10 = true and "
                                             "days_between(zjyxq, :today) > 0"));
    counters.arrears = count(arrearsCount.bind(QStringLiteral("today"), today));
    SqlStatement ending(QStringLiteral("select count(*) from client_into where istrue = true and "
                                       "months_between(:today, enddate) <= 2"));
    counters.contractsEnding = count(ending.bind(QStringLiteral("today"), today));
    rebuildDueTable(today, false);
    counters.readingsDue = count(QStringLiteral("select count(*) from wcb where ts >= 0 and ts <= 5"));
    counters.vacantUnits = count(QStringLiteral("select count(*) from baseinfo where flag = 4 and expand10 = false"));
    counters.rentIncreases = count(rentIncreases().around(QStringLiteral("select count(*) from ("), QStringLiteral(") q")));
    return counters;
}

int HomePageAlerts::previousReadingMonth(const QDate& today, const QString& cycle, bool everyMonth)
{
    const int back = everyMonth ? 1 : RentTerms::cycleMonths(cycle).value_or(1);
    const QDate month = DateText::AddMonths(-back, today.year(), today.month(), 1);
    return monthKey(month);
}

bool HomePageAlerts::buildReadingReminders()
{
    const QDate today = Clock::today();
    Transaction transaction(m_db);
    if (!rebuildDueTable(today, true))
        return false;
    SqlStatement notDue(QStringLiteral(
        "insert into wcb1 (glc, fw_code, zkhname, fwzj, jfdate, startdate, jzlx, kdrq, enddate, zjyxq) select a.glc, "
        "a.fw_code, a.zkhname, a.fwzj, case when a.jfdate = 0 then :last else a.jfdate end, a.startdate, a.jzlx, "
        "a.kdrq, a.enddate, b.zjyxq from client_into a, baseinfo b where a.fw_id = b.id and b.flag = 4 and a.fw_id "
        "not in (select fw_id from wcb) and a.istrue = true and b.expand10 = true and a.fw_id not in (select fw_id "
        "from cb where thismonth = :month)"));
    notDue.bind(QStringLiteral("last"), today.daysInMonth()).bind(QStringLiteral("month"), monthKey(today));
    return m_db.execute(QStringLiteral("delete from wcb1")) && m_db.execute(notDue) && transaction.commit();
}

bool HomePageAlerts::rebuildDueTable(const QDate& today, bool withReadings)
{
    Transaction transaction(m_db);
    if (!m_db.execute(QStringLiteral("delete from wcb")))
        return false;
    QSqlQuery due;
    if (!m_db.run(due, dueTenancies(today)))
        return false;

    struct Row {
        QVariantMap values;
        QString cycle;
    };
    QList<Row> rows;
    const int last = today.daysInMonth();
    while (due.next()) {
        Row row;
        const QSqlRecord record = due.record();
        for (int i = 0; i < record.count(); ++i)
            row.values.insert(record.fieldName(i), due.value(i));
        const int payDay = row.values.value(QStringLiteral("jfdate")).toInt();
        const int day = payDay == 0 || payDay > last ? last : payDay;
        row.values.insert(QStringLiteral("jfdate"), day);
        row.values.insert(QStringLiteral("ts"), today.daysTo(QDate(today.year(), today.month(), std::max(day, 1))));
        for (const QString& usage : {QStringLiteral("rsyl"), QStringLiteral("lsyl"), QStringLiteral("ydl"),
                                     QStringLiteral("mqyl")})
            row.values.insert(usage, 0.0);
        row.cycle = row.values.value(QStringLiteral("jzlx")).toString();
        rows.append(std::move(row));
    }

    if (withReadings) {
        // The last reading of each unit, looked up once per previous month that occurs.
        const bool everyMonth = m_settings.value(QStringLiteral("iscb")) == QLatin1String("1");
        QHash<int, QHash<int, QVariantMap>> readingsByMonth;
        for (Row& row : rows) {
            const int previous = previousReadingMonth(today, row.cycle, everyMonth);
            if (!readingsByMonth.contains(previous)) {
                QHash<int, QVariantMap>& byUnit = readingsByMonth[previous];
                QSqlQuery readings;
                SqlStatement statement(QStringLiteral("select fw_id, %1 from cb where istrue = true and thismonth = "
                                                      ":month order by fw_id, id desc")
                                           .arg(ReadingColumns.join(QStringLiteral(", "))));
                if (!m_db.run(readings, statement.bind(QStringLiteral("month"), previous)))
                    return false;
                while (readings.next()) {
                    const int unit = readings.value(0).toInt();
                    if (byUnit.contains(unit))
                        continue;
                    QVariantMap values;
                    for (int i = 0; i < ReadingColumns.size(); ++i)
                        values.insert(ReadingColumns[i], readings.value(i + 1));
                    byUnit.insert(unit, values);
                }
            }
            const auto found = readingsByMonth[previous].constFind(row.values.value(QStringLiteral("fw_id")).toInt());
            if (found == readingsByMonth[previous].constEnd())
                continue; // the check-in readings already stand in the row
            for (auto it = found->cbegin(); it != found->cend(); ++it)
                row.values.insert(it.key(), it.value());
        }
    }

    const QStringList columns = withReadings
                                    ? QStringList{QStringLiteral("fw_id"), QStringLiteral("kh_id"), QStringLiteral("glc"),
                                                  QStringLiteral("fw_code"), QStringLiteral("zkhname"),
                                                  QStringLiteral("fwzj"), QStringLiteral("jfdate"),
                                                  QStringLiteral("startdate"), QStringLiteral("jzlx"),
                                                  QStringLiteral("kdrq"), QStringLiteral("enddate"),
                                                  QStringLiteral("zjyxq"), QStringLiteral("ts")} +
                                          ReadingColumns
                                    : QStringList{QStringLiteral("fw_id"), QStringLiteral("kh_id"),
                                                  QStringLiteral("jfdate"), QStringLiteral("ts")};
    PreparedStatement insert(m_db, QStringLiteral("insert into wcb (%1) values (:%2)")
                                       .arg(columns.join(QStringLiteral(", ")), columns.join(QStringLiteral(", :"))));
    for (const Row& row : std::as_const(rows)) {
        QVariantMap params;
        for (const QString& column : columns)
            params.insert(column, row.values.value(column));
        if (!insert.exec(params))
            return false;
    }
    return transaction.commit();
}

SqlStatement HomePageAlerts::notices() { return QStringLiteral("select * from baseinfo where flag = 69 order by expand15 desc"); }

SqlStatement HomePageAlerts::vacantUnits() { return UnitRegister::vacantUnits(); }

SqlStatement HomePageAlerts::arrears()
{
    const QDate today = Clock::today();
    SqlStatement statement(QStringLiteral(
        "select b.expand30 as glc, b.code as fw_code, b.expand5 as fwzj, b.id as kh_id, b.zjyxq, "
        "days_between(b.zjyxq, :today) as ts, c.zkhname, c.lxdh, c.jzlx from baseinfo b left join client_into c on "
        "c.fw_id = b.id and c.istrue = true where b.flag = 4 and b.expand10 = true and days_between(b.zjyxq, :today) "
        "> 0 order by b.zjyxq"));
    return statement.bind(QStringLiteral("today"), today);
}

SqlStatement HomePageAlerts::contractsEnding()
{
    // The unit's number and the tenant's name and telephone looked up beside each contract.
    return TenancyQueries::contractsEndingSoon().around(QStringLiteral("select q.*, u.code as fwcode_text, t.name as khname, t.expand4 as "
                                                "khdh from ("),
                                 QStringLiteral(") q left join baseinfo u on u.id = q.fw_id left join baseinfo t on "
                                                "t.id = q.kh_id order by q.cy"));
}

SqlStatement HomePageAlerts::checkInsOfMonth()
{
    const QDate today = Clock::today();
    return TenancyQueries::startedInMonth(monthKey(today));
}

SqlStatement HomePageAlerts::dueForReading()
{
    return QStringLiteral("select w.*, t.expand4 as khdh from wcb w left join baseinfo t on t.id = w.kh_id where "
                          "w.ts >= 0 order by w.ts");
}

SqlStatement HomePageAlerts::notDueForReading() { return QStringLiteral("select * from wcb1"); }

SqlStatement HomePageAlerts::alreadyRead()
{
    const QDate today = Clock::today();
    SqlStatement statement(QStringLiteral("select * from cb where thismonth = :month"));
    return statement.bind(QStringLiteral("month"), monthKey(today));
}

SqlStatement HomePageAlerts::rentIncreases() { return TenancyQueries::rentIncreasesDue(); }
