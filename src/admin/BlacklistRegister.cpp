/*
 * Lists, saves and removes the estate's blacklist entries, the baseinfo rows of the blacklist
 * kind. Save and remove each write the row and queue the entry's group upload in one transaction.
 * The write must touch exactly one row and the upload must queue before the transaction is
 * committed.
 */
#include "admin/BlacklistRegister.h"

#include "admin/GroupUpload.h"
#include "data/Database.h"
#include "data/IdGenerator.h"
#include "data/columns/BlacklistColumns.h"

namespace BlacklistRegister {

SqlStatement entries()
{
    // Newest listing date first; entries listed on the same date come newest id first.
    SqlStatement statement(QStringLiteral("select id, name, expand1, expand9, expand20, expand10 from baseinfo where flag = :kind "
                                          "order by expand9 desc, id desc"));
    return statement.bind(QStringLiteral("kind"), BlacklistColumn::Kind);
}

Result<qint64> save(Database& local, const Entry& entry)
{
    // The name and reason are checked before the transaction starts.
    if (entry.tenantName.trimmed().isEmpty())
        return Result<qint64>::failure(QStringLiteral("客户名称不能为空!"));
    if (entry.reason.trimmed().isEmpty())
        return Result<qint64>::failure(QStringLiteral("列入黑名单原因不能为空!"));
    const QString failed = QStringLiteral("黑名单没有保存：");
    Transaction transaction(local);
    // An existing id is kept; a new entry takes the next baseinfo id.
    const qint64 id = entry.id > 0 ? entry.id : NextId(local, QStringLiteral("baseinfo"));
    // The update matches only rows of the blacklist kind, so an id belonging to another kind
    // changes no row and the save fails.
    SqlStatement write(entry.id > 0 ? QStringLiteral("update baseinfo set name = :name, expand1 = :number, expand9 = :listed, "
                                                     "expand20 = :reason, expand10 = :published where id = :id and flag = :kind")
                                    : QStringLiteral("insert into baseinfo (id, flag, name, expand1, expand9, expand20, expand10, istrue) "
                                                     "values (:id, :kind, :name, :number, :listed, :reason, :published, true)"));
    write.bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("kind"), BlacklistColumn::Kind)
        .bind(QStringLiteral("name"), entry.tenantName.trimmed())
        .bind(QStringLiteral("number"), entry.idNumber.trimmed())
        .bind(QStringLiteral("listed"), entry.listed)
        .bind(QStringLiteral("reason"), entry.reason.trimmed())
        .bind(QStringLiteral("published"), entry.published);
    // Fails when no id could be had, when not exactly one row changed, when the upload could not
    // be queued or when the commit fails; the error is appended to the message and nothing is
    // committed.
    if (id <= 0 || local.changedRows(write) != 1 || !GroupUpload::queueBlacklistEntry(local, id) || !transaction.commit())
        return Result<qint64>::failure(failed + local.lastError());
    // Returns the row's id, which a new entry needs for later edits.
    return id;
}

Status remove(Database& local, qint64 id)
{
    Transaction transaction(local);
    SqlStatement remove(QStringLiteral("delete from baseinfo where id = :id and flag = :kind"));
    remove.bind(QStringLiteral("id"), id).bind(QStringLiteral("kind"), BlacklistColumn::Kind);
    // Deleting an id that is not on the blacklist changes no row and fails; a removed entry is
    // still queued for upload.
    if (local.changedRows(remove) != 1 || !GroupUpload::queueBlacklistEntry(local, id) || !transaction.commit())
        return Status::failure(QStringLiteral("黑名单没有删除：") + local.lastError());
    return Status::success();
}

} // namespace BlacklistRegister
