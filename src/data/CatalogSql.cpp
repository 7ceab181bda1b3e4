/*
 * Maps catalogue entry numbers to SQL statements with their parameters bound. a2 is unnamed and so
 * unused by every entry. Entries taking a1 go through withA1, which binds it as a number when its
 * trimmed text parses as an integer and as text otherwise. The entries comparing dates bind
 * today's date from Clock through withToday, and entry 24 also binds the operator and the moment.
 * Entries 23 and 69 are plain text with no parameters, and any number without a case gives an
 * empty SqlStatement.
 */
#include "CatalogSql.h"

#include "Clock.h"
#include "ProgramValues.h"

#include <QDate>

namespace {
// Columns of b appended to entry 7's select; zjyxq and yskye come back as yxq and jy.
const char* const UnitBillingColumns =
    "b.expand13, b.expand14, b.expand5, b.z1, b.z2, b.z3, b.z4, b.z5, b.z6, b.z7, b.z8, b.z9, b.z10, "
    "b.shl1, b.shl2, b.shl3, b.shl4, b.shl5, b.shl6, b.shl7, b.shl8, b.shl9, b.shl10, "
    "b.sbsl1, b.sbsl2, b.sbsl3, b.sbsl4, b.sbsl5, b.sbsl6, b.sbsl7, b.sbsl8, b.sbsl9, b.sbsl10, "
    "b.bl1, b.bl2, b.bl3, b.bl4, b.bl5, b.bl6, b.bl7, b.bl8, b.bl9, b.bl10, b.zjyxq as yxq, b.yskye as jy";


// Ids and month keys go in as numbers, so that they also match computed values.
SqlStatement withA1(const QString& text, const QString& a1)
{
    SqlStatement statement(text);
    bool numeric = false;
    // "42 " binds the number 42; "A#101" fails to parse and is bound as given, untrimmed.
    const qlonglong number = a1.trimmed().toLongLong(&numeric);
    statement.bind(QStringLiteral("a1"), numeric ? QVariant(number) : QVariant(a1));
    return statement;
}

SqlStatement withToday(const QString& text)
{
    SqlStatement statement(text);
    // One :today value shared by every months_between in the statement.
    statement.bind(QStringLiteral("today"), Clock::today());
    return statement;
}
} // namespace

SqlStatement CatalogSql(int entry, const QString& a1, const QString&)
{
    switch (entry) {
    case 2:
        // monthkey(startdate) is computed, which is where binding a1 as a number matters.
        return withA1(QStringLiteral("select * from client_into where istrue = true and monthkey(startdate) = :a1"),
                      a1);
    case 4:
        return withA1(QStringLiteral("select * from tf where id = :a1"), a1);
    case 5: {
        // Passwords are stored hashed: the entry finds the operator by code and the caller tests
        // the password against the hash.
        SqlStatement statement(QStringLiteral("select * from baseinfo where flag = 9 and code = :a1"));
        statement.bind(QStringLiteral("a1"), a1);
        return statement;
    }
    case 7:
        return withA1(QStringLiteral("select a.*, %1 from client_into a, baseinfo b where a.fw_id = b.id and "
                                     "a.istrue = true and a.fw_id = :a1")
                          .arg(QString::fromLatin1(UnitBillingColumns)),
                      a1);
    case 8: {
        // Rows whose zjdzrq gives months_between(today, zjdzrq) from 0 to 1, skipping nulls and
        // rows whose zjdzrq equals the date bound as :unset.
        SqlStatement statement = withToday(QStringLiteral(
            "select * from client_into where istrue = true and months_between(:today, zjdzrq) >= 0 and "
            "months_between(:today, zjdzrq) <= 1 and zjdzrq is not null and zjdzrq <> :unset"));
        statement.bind(QStringLiteral("unset"), QDate(2000, 1, 1));
        return statement;
    }
    case 18:
        return withA1(QStringLiteral("select a.*, b.expand2, b.expand4, b.name from client_into a, baseinfo b where "
                                     "b.flag = 2 and a.kh_id = b.id and a.istrue = true and a.fw_id = :a1"),
                      a1);
    case 19:
        return withA1(QStringLiteral(
                          "select a.*, b.expand2, b.expand4, b.name, c.expand1 as mj, c.expand20 as fwmemo, d.code as "
                          "addr from client_into a, baseinfo b, baseinfo c, baseinfo d where c.expand7 = d.expand4 and "
                          "c.flag = 4 and a.fw_id = c.id and b.flag = 2 and a.kh_id = b.id and a.istrue = true and "
                          "a.fw_id = :a1"),
                      a1);
    case 23:
        // When fwzj is negative both range columns are empty texts; otherwise each joins two
        // columns with "至" between them.
        return QStringLiteral("select *, case when fwzj < 0 then '' else cb_update || '至' || cb_thisdate end as myrq, "
                              "case when fwzj < 0 then '' else up_cbdatetime || '至' || cbdatetime end as cbrq from cb "
                              "where isover = false and iscb = true");
    case 24: {
        SqlStatement statement = withA1(
            QStringLiteral("select a.ysje as hj1, c.expand20 as cmemo, c.expand1 as mj, b.startdate, b.enddate, a.*, "
                           "case when a.fwzj < 0 then '' else a.cb_update || '至' || a.cb_thisdate end as myrq, case when "
                           "a.fwzj < 0 then '' else a.up_cbdatetime || '至' || a.cbdatetime end as cbrq, :oper as kdr, "
                           ":now as kdrq from cb a, client_into b, baseinfo c where b.istrue = true "
                           "and a.fw_id = b.fw_id and a.isover = false and a.iscb = true and c.flag = 4 and "
                           "a.fw_id = c.id and a.id = :a1"),
            a1);
        // Every row carries the current operator as kdr and the time, to the second, as kdrq.
        statement.bind(QStringLiteral("oper"), ProgramValues::current().CurrentOperatorName)
            .bind(QStringLiteral("now"), Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        return statement;
    }
    case 41:
        // Rows up to 2 by months_between(today, enddate), ascending; cy repeats that value for
        // each row.
        return withToday(QStringLiteral(
            "select glc, fw_id, kh_id, zpq, sbyj, jznum, fwzj, jfdate, startdate, enddate, "
            "months_between(:today, enddate) as cy from client_into where istrue = true and "
            "months_between(:today, enddate) <= 2 order by months_between(:today, enddate)"));
    case 42:
        return withA1(QStringLiteral("select a.jzlx, a.isdsf, a.isswf, a.isls, a.kh_id, a.fwzj, a.jfdate, a.jznum, "
                                     "a.rzds, a.rzqt, b.* from client_into a, baseinfo b where a.fw_id = b.id and "
                                     "b.flag = 4 and a.istrue = true and a.fw_id = :a1"),
                      a1);
    case 43:
        // Only the flag 2 row with the given id.
        return withA1(QStringLiteral("select * from baseinfo where flag = 2 and istrue = true and id = :a1"), a1);
    case 69:
        // No parameters.
        return QStringLiteral("select * from baseinfo where flag = 4 and expand10 = false");
    default:
        // An unknown entry gives an empty statement, which callers must check for.
        return {};
    }
}
