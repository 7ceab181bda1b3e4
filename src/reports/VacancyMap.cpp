/*
 * Works out, for every baseinfo row with flag 4, which days of a month it stood vacant, using the
 * startdate rows of client_into and the tfdate rows of tf. readMonth() loads those events by fw_id
 * up to the month's last day, together with the unit list. vacantDays() turns one unit's events
 * into marked days. vacantUnitDays() only counts those days, while build() rewrites tmp_xzt with
 * one row per unit in a single transaction, which rows() then reads back.
 */
#include "reports/VacancyMap.h"

#include "data/BulkInsert.h"
#include "data/Database.h"
#include "data/RowCursor.h"
#include "framework/DateText.h"

#include <QHash>

namespace VacancyMap {
namespace {
void markRange(Days& days, int from, int to)
{
    // Clamps to days 1..31 and marks nothing when from > to. A check-in on the 1st therefore gives
    // markRange(days, 1, 0), which marks no vacant days.
    for (int d = std::max(from, 1); d <= std::min(to, 31); ++d)
        days.set(d);
}

struct UnitEvents {
    QList<QDate> checkIns;
    QList<QDate> checkOuts;
};

// fw_id → its days of the column, in the order the rows were made.
bool readDays(Database& db, const QString& table, const QString& column, const QDate& last, QHash<int, UnitEvents>& units,
              bool checkIns)
{
    RowCursor rows(db);
    // The id order is what vacantDays() later treats as first and last. A row whose date is null
    // or unreadable is skipped below.
    SqlStatement read(QStringLiteral("select fw_id, %1 from %2 where %1 <= :last order by fw_id, id").arg(column, table));
    if (!rows.open(read.bind(QStringLiteral("last"), last)))
        return false;
    while (rows.next()) {
        const QDate day = rows.date(1);
        if (!day.isValid())
            continue;
        UnitEvents& events = units[static_cast<int>(rows.integer(0))];
        (checkIns ? events.checkIns : events.checkOuts).append(day);
    }
    return !rows.failed();
}
} // namespace

// Dates after the month are ignored, and dates before it matter only when no check-in falls inside
// the month. Here first and last mean list order, not the earliest or latest date. Days up to 31
// may be marked whatever the month's length.
Days vacantDays(const QList<QDate>& checkIns, const QList<QDate>& checkOuts, const QDate& month)
{
    const QDate first(month.year(), month.month(), 1);
    const auto split = [&first](const QList<QDate>& days, QList<int>& inMonth, QList<QDate>& before) {
        for (const QDate& day : days) {
            if (day < first)
                before.append(day);
            else if (day.year() == first.year() && day.month() == first.month())
                inMonth.append(day.day());
        }
    };
    QList<int> insK, outsK;
    QList<QDate> insBefore, outsBefore;
    split(checkIns, insK, insBefore);
    split(checkOuts, outsK, outsBefore);

    Days days;
    // With no check-in this month, the unit is vacant from its first check-out here to the end of
    // the month. Otherwise it is vacant all month if it was never let, or if its last earlier
    // check-out follows its last earlier check-in; in every other case no day is marked.
    if (insK.isEmpty()) {
        if (!outsK.isEmpty())
            markRange(days, outsK.first(), 31);
        else if (insBefore.isEmpty() || (!outsBefore.isEmpty() && outsBefore.last() > insBefore.last()))
            markRange(days, 1, 31); // never let, or the last tenancy ended before the month
        return days;
    }
    // One check-in on day s: with no check-out, days 1..s-1 are vacant. With one check-out o, days
    // o..s-1 are vacant when o < s (in on the 10th, out on the 5th gives 5..9); when o > s, days
    // 1..s-1 and o..31 are vacant; when o equals s, none are.
    if (insK.size() == 1) {
        const int start = insK.first();
        if (outsK.isEmpty()) {
            markRange(days, 1, start - 1);
        } else if (outsK.size() == 1) {
            const int out = outsK.first();
            if (start > out) {
                markRange(days, out, start - 1);
            } else if (start < out) {
                // Let from the check-in, vacant again after the check-out.
                markRange(days, 1, start - 1);
                markRange(days, out, 31);
            }
        } else {
            // With several check-outs, the vacant days run from the first check-out to the day
            // before the check-in, and from the last check-out to the end of the month. The first
            // range is empty when the first check-out comes after the check-in.
            markRange(days, outsK.first(), start - 1);
            markRange(days, outsK.last(), 31);
        }
        return days;
    }
    // With several check-ins, the unit is vacant before the first one. When any check-out falls in
    // the month, it is also vacant from the first check-out to the day before the last check-in.
    markRange(days, 1, insK.first() - 1);
    if (!outsK.isEmpty())
        markRange(days, outsK.first(), insK.last() - 1);
    return days;
}

namespace {
struct Unit {
    int id;
    QVariant office, code;
};

// Every unit with its check-in and check-out days up to the month's last day.
bool readMonth(Database& db, const QDate& last, QHash<int, UnitEvents>& events, QList<Unit>& units)
{
    if (!readDays(db, QStringLiteral("client_into"), QStringLiteral("startdate"), last, events, true) ||
        !readDays(db, QStringLiteral("tf"), QStringLiteral("tfdate"), last, events, false))
        return false;
    RowCursor read(db);
    if (!read.open(QStringLiteral("select id, expand30, code from baseinfo where flag = 4 order by id")))
        return false;
    // Read to the end before writing: the server's rows stream on the same connection.
    while (read.next())
        units.append({static_cast<int>(read.integer(0)), read.value(1), read.value(2)});
    return !read.failed();
}

// Counts only days 1..length, so days 29..31 that vacantDays() may mark are dropped for a shorter
// month.
int daysIn(const Days& days, int length)
{
    int total = 0;
    for (int d = 1; d <= length; ++d)
        total += days.test(d) ? 1 : 0;
    return total;
}
} // namespace

Result<int> vacantUnitDays(Database& db, const QDate& month)
{
    const QDate last = DateText::EndOfMonth(QDate(month.year(), month.month(), 1));
    QHash<int, UnitEvents> events;
    QList<Unit> units;
    if (!readMonth(db, last, events, units))
        return Result<int>::failure(db.lastError());
    int total = 0;
    for (const Unit& unit : units) {
        // A unit with no events gets empty lists and so counts every day, for example 30 in a
        // 30-day month.
        const UnitEvents found = events.value(unit.id);
        total += daysIn(vacantDays(found.checkIns, found.checkOuts, month), last.day());
    }
    return total;
}

Status build(Database& db, const QDate& month)
{
    const QDate last = DateText::EndOfMonth(QDate(month.year(), month.month(), 1));
    const QString failed = QStringLiteral("房屋闲置分析没有完成，显示的仍是上次的结果：");
    QHash<int, UnitEvents> events;
    QList<Unit> units;
    if (!readMonth(db, last, events, units))
        return Status::failure(failed + db.lastError());

    // The work table's columns, in the order of the insert.
    enum { UnitIdAt, OfficeAt, CodeAt, FirstDayAt, TotalAt = FirstDayAt + 31 };
    // The 31 day columns follow the three key columns, so TotalAt is 34 and each unit's row
    // carries 35 values.
    QStringList columns{QStringLiteral("fw_id"), QStringLiteral("glc"), QStringLiteral("fw_code")};
    for (int d = 1; d <= 31; ++d)
        columns << QStringLiteral("day%1").arg(d);
    columns << QStringLiteral("hjts");
    Transaction transaction(db);
    if (!db.execute(QStringLiteral("delete from tmp_xzt")))
        return Status::failure(failed + db.lastError());
    BulkInsert insert(db, QStringLiteral("tmp_xzt"), columns);
    const int length = last.day();
    for (const Unit& unit : units) {
        const UnitEvents found = events.value(unit.id);
        const Days days = vacantDays(found.checkIns, found.checkOuts, month);
        insert.set(UnitIdAt, unit.id);
        insert.set(OfficeAt, unit.office);
        insert.set(CodeAt, unit.code);
        int total = 0;
        for (int d = 1; d <= 31; ++d) {
            const int at = FirstDayAt + d - 1;
            if (d > length) {
                insert.set(at, 0); // a day the month does not have
            } else if (days.test(d)) {
                ++total;
                insert.set(at, 1);
            } else {
                // A let day is written as null, which leaves 0 to mark only the days the month
                // does not have.
                insert.set(at, QVariant());
            }
        }
        insert.set(TotalAt, total);
        if (!insert.write())
            return Status::failure(failed + db.lastError());
    }
    if (!insert.finish() || !transaction.commit())
        return Status::failure(failed + db.lastError());
    return Status::success();
}

SqlStatement rows(const QString& office)
{
    // The left join keeps tmp_xzt rows whose unit row is gone; the result is ordered by the unit's
    // bm_id, then by fw_id.
    SqlStatement statement(QStringLiteral("select x.* from tmp_xzt x left join baseinfo u on u.id = x.fw_id and u.flag = 4 "
                                          "where coalesce(x.glc, '') like :office escape '\\' order by u.bm_id, x.fw_id"));
    return statement.bind(QStringLiteral("office"), LikeContains(office));
}

} // namespace VacancyMap
