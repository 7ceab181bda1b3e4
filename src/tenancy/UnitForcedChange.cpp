/*
 * Lists let units for the forced-change window and saves a change to one of them together with its
 * current tenancy's rent cycle. save runs the tenancy update first, then posts the unit row, and
 * commits only after both have succeeded.
 */
#include "tenancy/UnitForcedChange.h"

#include "data/Database.h"
#include "data/Dataset.h"

namespace UnitForcedChange {

// The left join keeps let units that have no current tenancy, with empty tenancy columns; coalesce
// makes a null code or internal code compare as an empty text instead of dropping out.
SqlStatement letUnits(const QString& code, const QString& internalCode)
{
    // The unit's columns the window shows and changes, not the whole wide row.
    SqlStatement statement(QStringLiteral(
        "select u.id, u.code, u.expand30, u.dxze, u.zjyxq, u.yskye, u.expand9, u.expand5, u.ckzj, u.expand10, "
        "c.zkhname, c.startdate, c.jzlx, c.enddate from baseinfo u left join client_into c on c.fw_id = u.id and "
        "c.istrue = true where u.flag = 4 and u.expand10 = true and coalesce(u.code, '') like :code escape '\\' and "
        "coalesce(u.dxze, '') like :inner escape '\\' order by u.bm_id, u.id"));
    statement.bind(QStringLiteral("code"), LikeContains(code))
        .bind(QStringLiteral("inner"), LikeContains(internalCode));
    return statement;
}

QString cycleOf(Database& db, int unitId)
{
    SqlStatement statement(QStringLiteral("select jzlx from client_into where istrue = true and fw_id = :unit"));
    return db.scalar(statement.bind(QStringLiteral("unit"), unitId)).toString();
}

Status save(Dataset& units, const QString& cycle)
{
    Database& db = units.database();
    Transaction transaction(db);
    SqlStatement update(QStringLiteral("update client_into set jzlx = :cycle where istrue = true and fw_id = :unit"));
    update.bind(QStringLiteral("cycle"), cycle).bind(QStringLiteral("unit"), units.value(QStringLiteral("id")));
    // Short-circuits: a failed update skips the post, and commit runs only when both succeeded;
    // the message carries db.lastError as it stands at that moment.
    if (!db.execute(update) || !units.post() || !transaction.commit())
        return Status::failure(QStringLiteral("保存失败：") + db.lastError());
    return Status::success();
}

} // namespace UnitForcedChange
