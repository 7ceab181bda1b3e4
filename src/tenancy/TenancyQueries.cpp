/*
 * Builds the tenancy statements that other windows open, each returned with every placeholder
 * already bound so callers only run it. Date-relative queries take today from Clock through
 * withToday, so they follow the date Clock reports rather than the database's own.
 */
#include "tenancy/TenancyQueries.h"

#include "framework/Clock.h"

#include <QDate>

namespace {
// Binds :today once by name, which covers every place it appears; contractsEndingSoon uses it
// three times.
SqlStatement withToday(const QString& text)
{
    SqlStatement statement(text);
    return statement.bind(QStringLiteral("today"), Clock::today());
}

SqlStatement withId(const QString& text, int id)
{
    SqlStatement statement(text);
    return statement.bind(QStringLiteral("id"), id);
}
} // namespace

SqlStatement TenancyQueries::startedInMonth(int monthKey)
{
    // Only current rows (istrue) are listed; monthKey must be in the form monthkey(startdate)
    // yields.
    SqlStatement statement(QStringLiteral("select * from client_into where istrue = true and monthkey(startdate) = :month"));
    return statement.bind(QStringLiteral("month"), monthKey);
}

SqlStatement TenancyQueries::rentIncreasesDue()
{
    // Keeps rises whose months_between today and zjdzrq lies from 0 to 1 inclusive; rows with no
    // rise date, or with the date bound as :unset, are left out.
    SqlStatement statement = withToday(QStringLiteral(
        "select * from client_into where istrue = true and months_between(:today, zjdzrq) >= 0 and "
        "months_between(:today, zjdzrq) <= 1 and zjdzrq is not null and zjdzrq <> :unset"));
    return statement.bind(QStringLiteral("unset"), QDate(2000, 1, 1));
}

SqlStatement TenancyQueries::contractsEndingSoon()
{
    // cy is the same expression the filter and the ordering use, returned so each row carries it.
    return withToday(QStringLiteral("select glc, fw_id, kh_id, zpq, sbyj, jznum, fwzj, jfdate, startdate, enddate, "
                                    "months_between(:today, enddate) as cy from client_into where istrue = true and "
                                    "months_between(:today, enddate) <= 2 order by months_between(:today, enddate)"));
}

SqlStatement TenancyQueries::currentWithTenant(int unitId)
{
    return withId(QStringLiteral("select a.*, b.expand2, b.expand4, b.name from client_into a, baseinfo b where "
                                 "b.flag = 2 and a.kh_id = b.id and a.istrue = true and a.fw_id = :id"),
                  unitId);
}

SqlStatement TenancyQueries::currentForContract(int unitId)
{
    return withId(QStringLiteral("select a.*, b.expand2, b.expand4, b.name, c.expand1 as mj, c.expand20 as fwmemo, "
                                 "d.code as addr from client_into a, baseinfo b, baseinfo c, baseinfo d where "
                                 "c.expand7 = d.expand4 and c.flag = 4 and a.fw_id = c.id and b.flag = 2 and "
                                 "a.kh_id = b.id and a.istrue = true and a.fw_id = :id"),
                  unitId);
}

SqlStatement TenancyQueries::checkOut(int checkOutId)
{
    return withId(QStringLiteral("select * from tf where id = :id"), checkOutId);
}
