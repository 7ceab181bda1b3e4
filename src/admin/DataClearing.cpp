/*
 * Deletes every business table's rows in one transaction, keeping baseinfo rows with id 15 or
 * lower and the operation log. Only an operator with the console permission may run it, and the
 * run is logged before it is committed. Any failing statement returns before the commit, so the
 * data is cleared fully or not at all.
 */
#include "admin/DataClearing.h"

#include "data/AuditTrail.h"
#include "data/Database.h"

namespace DataClearing {

Status clear(Database& db, const Operator& who)
{
    // Permission is checked before any statement runs.
    if (Status allowed = who.require(Permission::Console, QStringLiteral("不能清除数据。")); !allowed)
        return allowed;
    // After maxvalue is emptied, its baseinfo counter is set back to 15, the highest id that
    // stays, so new baseinfo ids continue from the kept rows; the insert must follow the delete.
    static const char* const statements[] = {
        "delete from baseinfo where id > 15", "delete from cb",      "delete from cb1",       "delete from client_into",
        "delete from dz",                     "delete from dzday",   "delete from fwcz_wt",   "delete from gz",
        "delete from maxvalue", "insert into maxvalue (tablename, id) values ('baseinfo', 15)",
        "delete from mon",                    "delete from sfyk",    "delete from tf",        "delete from tf1",
        "delete from wcb",                    "delete from wcb1",    "delete from bfy"};
    Transaction transaction(db);
    for (const char* statement : statements) {
        // The first failing statement ends the run with the database's error.
        if (!db.execute(QString::fromLatin1(statement)))
            return Status::failure(QStringLiteral("数据清零没有完成，数据没有改动：") + db.lastError());
    }
    const AuditTrail::Entry logged{AuditTrail::Kind::Clearing,
                                   QStringLiteral("数据清零：删除全部入住、退房、抄表、补交和房屋客户等业务数据，保留操作日志")};
    // Logged under the operator's name in the same transaction as the deletes.
    if (!AuditTrail::append(db, who.name(), logged) || !transaction.commit())
        return Status::failure(QStringLiteral("数据清零没有完成，数据没有改动：") + db.lastError());
    return Status::success(QStringLiteral("数据清零完毕!"));
}

} // namespace DataClearing
