/*
 * Computes the home page's alert counts and the statements behind its lists, and rebuilds the
 * reading-reminder tables wcb and wcb1 through m_db. The order of steps matters: wcb must be
 * refilled before its rows are counted. wcb1 is filled only after wcb, because it leaves out every
 * unit found there. fillDueTable builds one insert from a per-cycle CASE, a due-unit subquery and
 * a days-left expression.
 */
#include "reports/HomePageAlerts.h"

#include "billing/ReadingPeriod.h"
#include "data/Database.h"
#include "framework/Clock.h"
#include "premises/UnitRegister.h"
#include "runtime/Settings.h"
#include "tenancy/RentTerms.h"
#include "tenancy/TenancyQueries.h"


namespace {
// Year times 100 plus month, so month 7 ends in 07 and keys sort in calendar order. The SQL
// compares this form with thismonth and monthkey().
int monthKey(const QDate& day) { return day.year() * 100 + day.month(); }
} // namespace

// The first value of the result as an int. toInt gives 0 for a value that does not convert, such
// as null.
int HomePageAlerts::count(const SqlStatement& statement) { return m_db.scalar(statement).toInt(); }

HomePageAlerts::CounterQueries HomePageAlerts::counterQueries(const QDate& today)
{
    CounterQueries queries;
    queries.arrears = QStringLiteral("select count(*) from baseinfo where flag = 4 and expand10 = true and "
                                     "days_between(zjyxq, :today) > 0");
    queries.arrears.bind(QStringLiteral("today"), today);
    queries.contractsEnding = QStringLiteral("select count(*) from client_into where istrue = true and "
                                             "months_between(:today, enddate) <= 2");
    queries.contractsEnding.bind(QStringLiteral("today"), today);
    // Counts the wcb rows with 0 to 5 days left, so the count only means something after wcb has
    // been rebuilt.
    queries.readingsDue = QStringLiteral("select count(*) from wcb where ts >= 0 and ts <= 5");
    queries.vacantUnits = QStringLiteral("select count(*) from baseinfo where flag = 4 and expand10 = false");
    // The rent-increase query becomes a subquery so that its rows can be counted.
    queries.rentIncreases = rentIncreases().around(QStringLiteral("select count(*) from ("), QStringLiteral(") q"));
    return queries;
}

AlertCounters HomePageAlerts::computeCounters()
{
    const QDate today = Clock::today();
    const CounterQueries queries = counterQueries(today);
    AlertCounters counters;
    counters.arrears = count(queries.arrears);
    counters.contractsEnding = count(queries.contractsEnding);
    // Must come before the readingsDue count, which reads the rebuilt wcb.
    rebuildDueTable(today, false);
    counters.readingsDue = count(queries.readingsDue);
    counters.vacantUnits = count(queries.vacantUnits);
    counters.rentIncreases = count(queries.rentIncreases);
    return counters;
}

int HomePageAlerts::previousReadingMonth(const QDate& today, const QString& cycle, bool everyMonth)
{
    const int month = monthKey(today);
    return everyMonth ? ReadingPeriod::monthBefore(month) : ReadingPeriod::previousReadingMonth(month, cycle);
}

bool HomePageAlerts::buildReadingReminders()
{
    const QDate today = Clock::today();
    Transaction transaction(m_db);
    // wcb is rebuilt with readings first, because the wcb1 insert leaves out every unit in wcb. A
    // failure returns false before commit.
    if (!rebuildDueTable(today, true))
        return false;
    // && stops at the first failed step, so commit runs only when both statements succeed.
    return m_db.execute(QStringLiteral("delete from wcb1")) && m_db.execute(fillNotDueTable(today)) &&
           transaction.commit();
}

SqlStatement HomePageAlerts::fillNotDueTable(const QDate& today)
{
    // Where jfdate is 0, :last (the month's number of days, 30 in a 30-day month) becomes the pay
    // day. :month leaves out units already read this month.
    SqlStatement statement(QStringLiteral(
        "insert into wcb1 (glc, fw_code, zkhname, fwzj, jfdate, startdate, jzlx, kdrq, enddate, zjyxq) select a.glc, "
        "a.fw_code, a.zkhname, a.fwzj, case when a.jfdate = 0 then :last else a.jfdate end, a.startdate, a.jzlx, "
        "a.kdrq, a.enddate, b.zjyxq from client_into a, baseinfo b where a.fw_id = b.id and b.flag = 4 and a.fw_id "
        "not in (select fw_id from wcb) and a.istrue = true and b.expand10 = true and a.fw_id not in (select fw_id "
        "from cb where thismonth = :month)"));
    return statement.bind(QStringLiteral("last"), today.daysInMonth()).bind(QStringLiteral("month"), monthKey(today));
}

SqlStatement HomePageAlerts::fillDueTable(const QDate& today, bool withReadings, bool everyMonth)
{
    // The month each cycle's last reading belongs to, chosen per row by its cycle.
    QString previousMonth = QStringLiteral("case d.jzlx");
    // Each cycle adds a WHEN with its previous reading month. The ELSE uses the month for an empty
    // cycle, so a row whose jzlx matches no cycle also takes that month.
    for (const QString& cycle : RentTerms::cycles()) {
        previousMonth += QStringLiteral(" when '%1' then %2").arg(cycle).arg(previousReadingMonth(today, cycle, everyMonth));
    }
    previousMonth += QStringLiteral(" else %1 end").arg(previousReadingMonth(today, QString(), everyMonth));

    // The pay day is clamped: null, 0 or a day past the month's end becomes the last day, so 31 in
    // a 30-day month gives 30.
    const QString due = QStringLiteral(
        "select a.fw_id, a.kh_id, a.glc, a.fw_code, a.zkhname, a.fwzj, a.startdate, a.jzlx, a.kdrq, a.enddate, "
        "b.zjyxq, a.rs, a.ls, a.df, a.mq, case when coalesce(a.jfdate, 0) = 0 or a.jfdate > :last then :last else "
        "a.jfdate end as day from client_into a, baseinfo b where a.fw_id = b.id and monthkey(b.zjyxq) = :month and "
        "b.flag = 4 and a.fw_id not in (select fw_id from cb where thismonth = :month) and a.istrue = true and "
        "b.expand10 = true");
    // The pay day, at least 1, minus today's day of the month. Pay day 20 on the 15th gives 5, and
    // a pay day already passed gives a negative number.
    const QString daysLeft = QStringLiteral("case when d.day < 1 then 1 else d.day end - :today");
    // With readings, r is the unit's highest-id cb row of the previous reading month with istrue
    // set. With no such row, the contract's stored rs, ls, df and mq are copied and the four usage
    // columns are 0.0.
    SqlStatement statement(
        withReadings
            ? QStringLiteral(
                  "insert into wcb (fw_id, kh_id, glc, fw_code, zkhname, fwzj, jfdate, startdate, jzlx, kdrq, enddate, "
                  "zjyxq, ts, rs, ls, df, mq, rsyl, lsyl, ydl, mqyl) select d.fw_id, d.kh_id, d.glc, d.fw_code, "
                  "d.zkhname, d.fwzj, d.day, d.startdate, d.jzlx, d.kdrq, d.enddate, d.zjyxq, %1, case when r.id is "
                  "null then d.rs else r.rs end, case when r.id is null then d.ls else r.ls end, case when r.id is null "
                  "then d.df else r.df end, case when r.id is null then d.mq else r.mq end, case when r.id is null then "
                  "0.0 else r.rsyl end, case when r.id is null then 0.0 else r.lsyl end, case when r.id is null then "
                  "0.0 else r.ydl end, case when r.id is null then 0.0 else r.mqyl end from (%2) d left join cb r on "
                  "r.id = (select max(c.id) from cb c where c.fw_id = d.fw_id and c.thismonth = %3 and c.istrue = "
                  "true)")
                  .arg(daysLeft, due, previousMonth)
            : QStringLiteral("insert into wcb (fw_id, kh_id, jfdate, ts) select d.fw_id, d.kh_id, d.day, %1 from (%2) d")
                  .arg(daysLeft, due));
    // :today is bound as a day number, not a date, because daysLeft subtracts it from a day of the
    // month.
    statement.bind(QStringLiteral("last"), today.daysInMonth()).bind(QStringLiteral("month"), monthKey(today));
    return statement.bind(QStringLiteral("today"), today.day());
}

bool HomePageAlerts::rebuildDueTable(const QDate& today, bool withReadings)
{
    // Only the text 1 in iscb means every unit is read monthly. Any other value, or no value, uses
    // the cycles.
    const bool everyMonth = m_settings.value(QStringLiteral("iscb")) == QLatin1String("1");
    Transaction transaction(m_db);
    return m_db.execute(QStringLiteral("delete from wcb")) &&
           m_db.execute(fillDueTable(today, withReadings, everyMonth)) && transaction.commit();
}

SqlStatement HomePageAlerts::notices() { return QStringLiteral("select * from baseinfo where flag = 69 order by expand15 desc"); }

SqlStatement HomePageAlerts::vacantUnits() { return UnitRegister::vacantUnits(); }

SqlStatement HomePageAlerts::arrears()
{
    const QDate today = Clock::today();
    // The left join keeps units with no active contract, which get null tenant columns. ts is the
    // number of days past zjyxq, and the earliest zjyxq comes first.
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
    // Units whose pay day has passed (negative ts) are left out. The soonest come first, with the
    // tenant's phone joined in.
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
