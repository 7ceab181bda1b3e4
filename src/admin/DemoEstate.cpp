#include "admin/DemoEstate.h"

#include "admin/EstateBuilder.h"
#include "data/Database.h"
#include "premises/IdNumber.h"
#include "tenancy/RentTerms.h"

#include <QSqlQuery>

namespace {
const char* const Regions[] = {"440305", "440306", "441900", "110105", "310115", "330106", "320583", "420111"};

// Readings and rent bills of the 24 months before today; each let unit paid them all but the last
// month's when its id is a multiple of 7.
QString addHistory(Database& db, const QDate& today)
{
    for (int back = 24; back >= 1; --back) {
        const QDate month = today.addMonths(-back);
        const int key = month.year() * 100 + month.month();
        const QDate paidOn(month.year(), month.month(), std::min(10, month.daysInMonth()));
        const int step = 25 - back;
        SqlStatement utility(QStringLiteral(
            "insert into cb (id, fw_id, fw_code, glc, lxr, thismonth, cbdatetime, istrue, iscb, isover, cldate, rs, "
            "ls, df, mq, rsyl, lsyl, ydl, mqyl, rsfy, lsfy, ydfy, mqfy, ysje, ssje, zj, oprman_cb) select id * 100 + "
            ":step, id, code, expand30, tp, :key, :read, true, true, true, :paidon, 10 + "
            "3 * :step, 20 + 8 * :step, 300 + (100 + id % 50) * :step, 5 + :step, 3, 8, 100 + id % 50, 1, 45, 32, "
            "110 + id % 50, 3.5, 190.5 + id % 50, 190.5 + id % 50, 190.5 + id % 50, "
            "'system' from baseinfo where flag = 4 and expand10 = true and id not in (select fw_id from cb where thismonth "
            "= :key)"));
        SqlStatement rent(QStringLiteral(
            "insert into cb_zj (id, fw_id, fw_code, glc, lxr, thismonth, istrue, isover, cldate, fwzj, ysje, ssje, zj) "
            "select id * 100 + :step, id, code, expand30, tp, :key, true, true, :paidon, rent, rent, rent, rent from "
            "(select *, cast(expand5 as double precision) as rent from baseinfo) u where flag = 4 and "
            "expand10 = true"));
        for (SqlStatement* statement : {&utility, &rent}) {
            statement->bind(QStringLiteral("step"), step).bind(QStringLiteral("key"), key);
            statement->bind(QStringLiteral("read"), QDate(month.year(), month.month(), 1)).bind(QStringLiteral("paidon"), paidOn);
            if (!db.execute(*statement))
                return db.lastError();
        }
        if (back == 1) {
            for (const char* table : {"cb", "cb_zj"}) {
                SqlStatement unpaid(QStringLiteral("update %1 set isover = false, cldate = null, ssje = 0 where "
                                                   "thismonth = :key and fw_id % 7 = 0")
                                        .arg(QString::fromLatin1(table)));
                if (!db.execute(unpaid.bind(QStringLiteral("key"), key)))
                    return db.lastError();
            }
        }
    }
    return {};
}

// Buildings A to H, each unit in the building its code names, with a type, an area and a price.
QString placeUnits(Database& db)
{
    QSqlQuery types;
    if (!db.run(types, QStringLiteral("select id, code from baseinfo where flag = 13 order by id")))
        return db.lastError();
    QList<QPair<int, QString>> typeList;
    while (types.next())
        typeList.append({types.value(0).toInt(), types.value(1).toString()});
    if (typeList.isEmpty())
        return QStringLiteral("没有房屋类型");
    SqlStatement vacant(QStringLiteral("update baseinfo set code = substr('ABCDEFGH', id % 8 + 1, 1) || '#' || (9000 + id) "
                                       "where flag = 4 and expand10 = false"));
    if (!db.execute(vacant))
        return db.lastError();
    for (int b = 0; b < 8; ++b) {
        const QString number(QChar(u'A' + b));
        const auto& type = typeList[b % typeList.size()];
        SqlStatement building(QStringLiteral("insert into baseinfo (id, flag, code, expand4, expand18, tp1) select :id, "
                                             "16, :address, :number, '房屋出租', :type where not exists (select 1 from "
                                             "baseinfo where flag = 16 and expand4 = :number)"));
        building.bind(QStringLiteral("id"), 900 + b).bind(QStringLiteral("address"), QStringLiteral("鹿鸣工业园%1栋").arg(number));
        building.bind(QStringLiteral("number"), number).bind(QStringLiteral("type"), type.second);
        SqlStatement units(QStringLiteral("update baseinfo set expand7 = :number, expand8 = :typeid, fwlx = :type, tp1 = "
                                          ":type, expand1 = 200 + (id % 30) * 50, expand2 = 12 + id % 9 where flag = 4 "
                                          "and code like :prefix"));
        units.bind(QStringLiteral("number"), number).bind(QStringLiteral("typeid"), type.first);
        units.bind(QStringLiteral("type"), type.second).bind(QStringLiteral("prefix"), number + QStringLiteral("#%"));
        if (!db.execute(building) || !db.execute(units))
            return db.lastError();
    }
    return {};
}

// Every tenant gets an identity number, sex, birth day and native place.
QString identifyTenants(Database& db)
{
    QSqlQuery tenants;
    if (!db.run(tenants, QStringLiteral("select id from baseinfo where flag = 2 order by id")))
        return db.lastError();
    QList<int> ids;
    while (tenants.next())
        ids << tenants.value(0).toInt();
    for (int i = 0; i < ids.size(); ++i) {
        const QDate born = QDate(1960, 1, 1).addDays((i * 137) % 14600);
        const QString number = DemoEstate::identityNumber(QString::fromLatin1(Regions[i % 8]), born, i % 999 + 1);
        SqlStatement update(QStringLiteral("update baseinfo set expand2 = :number, expand1 = :sex, expand9 = :born, "
                                           "expand3 = name where id = :id"));
        update.bind(QStringLiteral("number"), number).bind(QStringLiteral("born"), born).bind(QStringLiteral("id"), ids[i]);
        update.bind(QStringLiteral("sex"), (i % 999 + 1) % 2 == 1 ? QStringLiteral("男") : QStringLiteral("女"));
        if (!db.execute(update))
            return db.lastError();
    }
    return {};
}
} // namespace

namespace DemoEstate {

QString identityNumber(const QString& region, const QDate& born, int sequence)
{
    const QString body = region + born.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("%1").arg(sequence, 3, 10, QLatin1Char('0'));
    return body + IdNumberCheckCharacter(body);
}

QString build(Database& db, int units, const QDate& today)
{
    if (db.scalar(QStringLiteral("select count(*) from baseinfo where flag = 4")).toInt() > 0)
        return QStringLiteral("数据库中已有房屋资料，演示数据只能放进新的数据目录。");
    Transaction transaction(db);
    EstateBuilder builder(db, EstateBuilder::OnFailure::Report);
    builder.letManyUnits(units - units / 20, today, units / 20);
    if (!builder.error().isEmpty())
        return builder.error();
    SqlStatement daily(QStringLiteral("update client_into set jzlx = :daily, jzlx_old = :daily, fwzj = round(cast(fwzj / 30 as numeric), "
                                      "1) where istrue = true and fw_id % 6 = 5"));
    if (!db.execute(daily.bind(QStringLiteral("daily"), RentTerms::Daily)))
        return db.lastError();
    for (const auto& step : {placeUnits, identifyTenants}) {
        if (const QString error = step(db); !error.isEmpty())
            return error;
    }
    if (const QString error = addHistory(db, today); !error.isEmpty())
        return error;
    builder.recordIssuedIds();
    if (!builder.error().isEmpty())
        return builder.error();
    return transaction.commit() ? QString() : db.lastError();
}

} // namespace DemoEstate
