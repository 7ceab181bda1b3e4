/*
 * Locks and unlocks money rows by writing the operator's name into js_man and the time into
 * js_date. Lock and Unlock first check the holder as the dataset last read it. stamp then makes
 * the change with an update that only matches while the database still shows the expected holder,
 * so a change made meanwhile on another workstation turns into a refusal. The update and its audit
 * entry share one transaction, and the row on screen is read again whatever the outcome.
 */
#include "data/RecordLocks.h"

#include "data/AuditTrail.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "framework/Clock.h"

namespace {
// The holder as the dataset last read it, which may be stale; the conditional update in stamp
// catches that.
QString holder(const Dataset& dataset) { return dataset.text(QStringLiteral("js_man")).trimmed(); }

// Who holds the row now, read from the database: another workstation may have locked or unlocked
// it since this one read its rows.
QString currentHolder(const Dataset& dataset)
{
    SqlStatement statement(QStringLiteral("select js_man from %1 where id = :id").arg(dataset.updateTable()));
    statement.bind(QStringLiteral("id"), dataset.value(QStringLiteral("id")));
    return dataset.database().scalar(statement).toString().trimmed();
}

// Stamps the row with `who` only if it is still held by `expected` ("" for nobody), in one
// conditional update; the row on screen then shows what the database holds.
Status stamp(Dataset& dataset, const QString& expected, const QString& who, const QString& success,
             const QString& refusal, const QString& operatorName)
{
    SqlStatement update(QStringLiteral("update %1 set js_man = :who, js_date = :now where id = :id and "
                                       "coalesce(trim(js_man), '') = :expected")
                            .arg(dataset.updateTable()));
    update.bind(QStringLiteral("who"), who).bind(QStringLiteral("now"), Clock::now());
    update.bind(QStringLiteral("id"), dataset.value(QStringLiteral("id"))).bind(QStringLiteral("expected"), expected.isEmpty() ? QStringLiteral("") : expected);
    Database& db = dataset.database();
    // The audit entry names the unit by fw_code when the table has that column, otherwise by code.
    AuditTrail::Entry logged{AuditTrail::Kind::Lock, {}, dataset.text(dataset.hasColumn(QStringLiteral("fw_code")) ? QStringLiteral("fw_code")
                                                                                                                 : QStringLiteral("code")),
                             {}, {}, dataset.updateTable(), dataset.value(QStringLiteral("id"))};
    // For example, locking row 12 of unit A101 gives "加锁 A101 第 12 号记录"; an empty `who` means an
    // unlock.
    logged.text = QStringLiteral("%1 %2 第 %3 号记录").arg(who.isEmpty() ? QStringLiteral("解锁") : QStringLiteral("加锁"), logged.unit,
                                                       dataset.text(QStringLiteral("id")));
    int changed = -1;
    {
        Transaction transaction(db);
        // The audit entry is written and the transaction committed only when the update changed a
        // row. If either of those fails, changed becomes -1 and the database's error is reported.
        changed = db.changedRows(update);
        if (changed > 0 && !(AuditTrail::append(db, operatorName, logged) && transaction.commit()))
            changed = -1;
    }
    // Runs after the transaction's scope closes, so the row shows the holder the database now has.
    dataset.reloadCurrentRow();
    if (changed < 0)
        return Status::failure(db.lastError());
    // No row matched the expected holder: someone locked or unlocked it first. For example, A sees
    // the row blank, B locks it, then A's update matches nothing and A gets the refusal.
    if (changed == 0)
        return Status::failure(refusal);
    return Status::success(success);
}

bool nothingChosen(const Dataset& dataset) { return dataset.isEmpty() || dataset.currentRow() < 0; }
} // namespace

namespace RecordLocks {

Status LockCheck(const Dataset& dataset, const QString& operatorName)
{
    // With no current row, nothing is read from the database and the dataset's own holder text is
    // used.
    const QString lockedBy = nothingChosen(dataset) ? holder(dataset) : currentHolder(dataset);
    // A blank holder or the operator's own lock both pass.
    if (lockedBy.isEmpty() || lockedBy == operatorName)
        return Status::success();
    return Status::failure(QStringLiteral("该数据已经加锁，你没有权力操作数据!"));
}

Status Lock(Dataset& dataset, const QString& operatorName)
{
    if (nothingChosen(dataset))
        return Status::failure(QStringLiteral("没有需要加锁的信息!"), Severity::Information);
    const QString refusal = QStringLiteral("该数据已经锁定，不可重复加锁!");
    if (!holder(dataset).isEmpty())
        return Status::failure(refusal);
    return stamp(dataset, QString(), operatorName, QStringLiteral("加锁成功！"), refusal, operatorName);
}

Status Unlock(Dataset& dataset, const QString& operatorName)
{
    if (nothingChosen(dataset))
        return Status::failure(QStringLiteral("没有需要解锁的信息!"), Severity::Information);
    const QString lockedBy = holder(dataset);
    if (lockedBy.isEmpty())
        return Status::failure(QStringLiteral("该数据没有锁定，不需要解锁!"), Severity::Information);
    const QString refusal = QStringLiteral("解铃还需系铃人，你没权力解锁!");
    if (lockedBy != operatorName)
        return Status::failure(refusal);
    // The operator's own name is the expected holder, so only the holder can clear the lock, and
    // only while they still hold it.
    return stamp(dataset, operatorName, QString(), QStringLiteral("解锁成功！"), refusal, operatorName);
}

} // namespace RecordLocks
