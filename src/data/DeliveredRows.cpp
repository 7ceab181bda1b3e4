/*
 * Fills an empty estate database with its starting rows through a chain of inserts that stops at
 * the first refusal. The operator, building and type rows take fixed baseinfo ids 1 to 15, and the
 * closing maxvalue row records 15 so that NextId for baseinfo, which issues the highest stored id
 * plus one, hands out 16 next instead of colliding with them.
 */
#include "data/DeliveredRows.h"

#include "data/Database.h"
#include "data/columns/OperatorColumns.h"
#include "framework/Clock.h"

namespace {
struct CodeRow {
    int id;
    int flag;
    const char* code;
};

// Each row is inserted as given; ids 2 to 15 skip 6, which insertBuilding takes.
const CodeRow TypeRows[] = {
    {2, 13, "厂房"},     {3, 13, "仓库"},     {4, 13, "办公楼"},   {5, 13, "宿舍"},
    {7, 22, "水电维修"}, {8, 22, "办公用品"}, {9, 22, "绿化保洁"}, {10, 114, "场地租赁"},
    {11, 114, "广告位"}, {12, 114, "停车费"}, {13, 115, "制造业"}, {14, 115, "物流仓储"},
    {15, 115, "商贸服务"},
};

bool insertOperator(Database& db)
{
    QStringList columns{OperatorColumn::MayUseConsole, OperatorColumn::MayBrowse,      OperatorColumn::MaySeeToday,
                        OperatorColumn::MayEditTenants, OperatorColumn::MayCorrectCharges, OperatorColumn::MayEditUnits};
    QString permissions = columns.join(QStringLiteral(", "));
    QString values = QStringLiteral("true, true, true, true, true, true");
    // Permission columns and their values grow in step, one true per column, so both lists keep
    // the same length: six named columns, is_field1 to is_field6 and isby1 to isby26, 38 in all.
    for (int i = 1; i <= 6; ++i) {
        permissions += QStringLiteral(", is_field%1").arg(i);
        values += QStringLiteral(", true");
    }
    for (int i = 1; i <= 26; ++i) {
        permissions += QStringLiteral(", isby%1").arg(i);
        values += QStringLiteral(", true");
    }
    SqlStatement statement(
        QStringLiteral("insert into baseinfo (id, flag, code, name, expand1, %1) values (1, 9, 'system', 'system', "
                       "null, %2)")
            .arg(permissions, values));
    return db.execute(statement);
}

bool insertBuilding(Database& db)
{
    return db.execute(QStringLiteral("insert into baseinfo (id, flag, code, expand4, expand18, tp1) "
                                     "values (6, 16, '一号厂区', 'A', '房屋出租', '厂房')"));
}

bool insertTypes(Database& db)
{
    for (const CodeRow& row : TypeRows) {
        SqlStatement statement(QStringLiteral("insert into baseinfo (id, flag, code) values (:id, :flag, :code)"));
        statement.bind(QStringLiteral("id"), row.id)
            .bind(QStringLiteral("flag"), row.flag)
            .bind(QStringLiteral("code"), QString::fromUtf8(row.code));
        if (!db.execute(statement))
            return false;
    }
    return true;
}

bool insertSettings(Database& db)
{
    SqlStatement statement(QStringLiteral(
        "insert into cs (id, comp, lxdh, mrjz, znl, fday, khbh, start_n, iscb, ismoney, md1, md2, md3, dd1, dd2, "
        "dd3, rs, ls, df, mq, rs2, ls2, df2, mq2, rs1, ls1, db1, mq1, rs11, ls11, db11, mq11, rs3, ls3, df3, mq3, "
        "currdate, start_y) values (1, '', '', -1, 0, 0, 0, 0, :no, :no, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
        ":yes, :yes, :yes, :yes, :yes, :yes, :yes, :yes, 0, 0, 0, 0, :today, :year)"));
    // The placeholders :no and :yes appear two and eight times in the text and are bound once
    // each; start_y gets the current year as text.
    statement.bind(QStringLiteral("no"), false)
        .bind(QStringLiteral("yes"), true)
        .bind(QStringLiteral("today"), Clock::today())
        .bind(QStringLiteral("year"), QString::number(Clock::today().year()));
    return db.execute(statement);
}
} // namespace

bool insertDeliveredRows(Database& db)
{
    // The && chain stops at the first failing insert; rows already written are not removed here.
    return insertOperator(db) && insertBuilding(db) && insertTypes(db) && insertSettings(db) &&
           db.execute(QStringLiteral("insert into maxvalue (tablename, id) values ('baseinfo', 15)"));
}
