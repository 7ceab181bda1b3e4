/*
 * Gathers one calendar month's figures from ten scalar subqueries run as a single row, then adds
 * the vacant unit-days counted by VacancyMap. of() turns any day into its month's first and last
 * day and binds both to every subquery. It fails as a whole if either the query or the vacancy
 * count fails.
 */
#include "reports/MonthSummary.h"

#include "data/Database.h"
#include "data/RowCursor.h"
#include "framework/DateText.h"
#include "reports/VacancyMap.h"

namespace {
// Each range uses between, so both the first and the last day count. The deposit figure instead
// takes tenancies started by the month's end that are still current or checked out after it. The
// unit count ignores dates.
const char* const Figures =
    "select (select coalesce(sum(ssje), 0) from cb_zj where isover = true and cldate between :from and :to), "
    "(select coalesce(sum(ssje), 0) from cb where isover = true and cldate between :from and :to), "
    "(select coalesce(sum(znj), 0) from cb_zj where isover = true and cldate between :from and :to), "
    "(select coalesce(sum(hj), 0) from client_into where startdate between :from and :to), "
    "(select coalesce(sum(hj), 0) from bfy where expand9 between :from and :to), "
    "(select coalesce(sum(expand12), 0) from baseinfo where flag in (8, 29) and expand9 between :from and :to), "
    "(select coalesce(sum(expand12), 0) from baseinfo where flag = 23 and expand9 between :from and :to), "
    "(select coalesce(sum(tfje), 0) from tf where tfdate between :from and :to), "
    "(select coalesce(sum(sbyj), 0) from client_into where startdate <= :to and (istrue = true or tfdate > :to)), "
    "(select count(*) from baseinfo where flag = 4)";
}

Result<MonthSummary> MonthSummary::of(Database& db, const QDate& day)
{
    const QDate first(day.year(), day.month(), 1);
    const QDate last = DateText::EndOfMonth(first);
    const QString failed = QStringLiteral("月度汇总没有算出：");
    SqlStatement figures(Figures);
    figures.bind(QStringLiteral("from"), first).bind(QStringLiteral("to"), last);
    RowCursor row(db);
    if (!row.open(figures) || !row.next())
        return Result<MonthSummary>::failure(failed + db.lastError());
    MonthSummary summary;
    summary.month = first.toString(QStringLiteral("yyyy-MM"));
    summary.rent = row.number(0);
    summary.utilities = row.number(1);
    summary.lateFees = row.number(2);
    summary.checkIns = row.number(3);
    summary.supplementary = row.number(4);
    summary.otherIncome = row.number(5);
    summary.expenses = row.number(6);
    summary.refunds = row.number(7);
    summary.depositsHeld = row.number(8);
    summary.units = static_cast<int>(row.integer(9));
    // Moves the cursor past its only row before VacancyMap reads on the same database.
    row.next();
    const Result<int> vacant = VacancyMap::vacantUnitDays(db, first);
    if (!vacant)
        return Result<MonthSummary>::failure(failed + vacant.error());
    summary.vacantDays = vacant.value();
    return summary;
}
