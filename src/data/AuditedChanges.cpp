/*
 * Guards and carries out corrections and deletions of records of money already taken. Every public
 * function first requires the operator's Corrections permission; edit and remove also refuse an
 * empty dataset or one RecordLocks reports as locked. save and remove open a Transaction on the
 * record's database and write the operation-log row through AuditTrail first. They then post or
 * delete the record only while its amount column still matches the numbers read, and commit last,
 * so every failure returns before the commit is reached. whose supplies the unit-and-tenant label
 * that both questions show.
 */
#include "data/AuditedChanges.h"

#include "data/AuditTrail.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/RecordLocks.h"
#include "data/RecordServices.h"
#include "framework/AmountInWords.h"

namespace AuditedChanges {
namespace {
// The refusal edit and save give without the permission; remove passes its own wording.
const QString Uncorrectable = QStringLiteral("不能纠正已收费的记录。");
} // namespace

// Takes the first column of each list that the dataset has, so one label fits datasets keyed by
// fw_code or code and named by lxr, khname or zkhname.
QString whose(const Dataset& records)
{
    const auto first = [&records](std::initializer_list<const char*> columns) {
        for (const char* column : columns) {
            if (records.hasColumn(QString::fromLatin1(column)))
                return records.text(QString::fromLatin1(column));
        }
        // None of the columns present gives an empty part, leaving "〈〉" or a bare unit.
        return QString();
    };
    return QStringLiteral("%1〈%2〉").arg(first({"fw_code", "code"}), first({"lxr", "khname", "zkhname"}));
}

QString correctionQuestion(const Dataset& records) { return QStringLiteral("确定要保存对 %1这条记录的纠正吗？").arg(whose(records)); }

Status edit(Dataset& records, const Operator& who)
{
    // Order matters: permission, then emptiness, then the lock, so an operator without the
    // permission is refused before any lock is looked up.
    if (Status allowed = who.require(Permission::Corrections, Uncorrectable); !allowed)
        return allowed;
    if (records.isEmpty())
        return Status::failure(QStringLiteral("没有可编辑的数据!"));
    if (Status free = RecordLocks::LockCheck(records, who.name()); !free)
        return free;
    return records.edit() ? Status::success() : Status::failure(records.lastError());
}

Status save(Dataset& records, const Operator& who, const QString& amountColumn, const Alongside& alongside)
{
    if (Status allowed = who.require(Permission::Corrections, Uncorrectable); !allowed)
        return allowed;
    // A correction made at another workstation since the screen read the record is not overwritten.
    const QString asShown = records.numbersAsRead({amountColumn});
    // dxze is set after asShown is taken and from the amount being saved, so the words follow the
    // corrected amount.
    records.setField(QStringLiteral("dxze"), AmountInWords(records.number(amountColumn)));
    Database& db = records.database();
    const QString failed = QStringLiteral("纠正没有保存，记录没有改动：");
    Transaction transaction(db);
    // The log row is written from the dataset still in edit state, before posting, so it can name
    // each changed column's old and new value.
    if (!AuditTrail::recordCorrection(db, who.name(), records))
        return Status::failure(failed + db.lastError());
    if (alongside) {
        if (Status done = alongside(db); !done)
            return done;
    }
    // changedMeanwhile separates an amount changed at another workstation from other failures, so
    // the caller gets its own status for it.
    if (!records.postWhile(asShown))
        return records.changedMeanwhile() ? Status::changedMeanwhile(failed + records.lastError())
                                          : Status::failure(failed + records.lastError());
    if (!transaction.commit()) {
        // The dataset already holds the posted values, so the current row is read again to show
        // what is stored.
        records.reloadCurrentRow();
        return Status::failure(failed + db.lastError());
    }
    return Status::success();
}

Status remove(Dataset& records, const Operator& who, const QString& amountColumn, const QString& question,
              const Confirm& confirm)
{
    if (Status allowed = who.require(Permission::Corrections, QStringLiteral("不能删除已收费的记录。")); !allowed)
        return allowed;
    if (records.isEmpty())
        return Status::failure(QStringLiteral("没有可删除的数据!"));
    if (Status free = RecordLocks::LockCheck(records, who.name()); !free)
        return free;
    // One trailing "？" is dropped so the label follows a colon and the sentence ends once;
    // "删除这条记录？" with B#202〈甲公司〉 becomes "删除这条记录：B#202〈甲公司〉？". A No gives a failure with empty
    // text.
    if (!confirm(QStringLiteral("%1：%2？").arg(question.chopped(question.endsWith(QStringLiteral("？")) ? 1 : 0), whose(records))))
        return Status::failure({});
    Database& db = records.database();
    const QString failed = QStringLiteral("删除没有完成，记录仍然保留：");
    Transaction transaction(db);
    if (!AuditTrail::recordDeletion(db, who.name(), records))
        return Status::failure(failed + db.lastError());
    // The amount is compared as read before the screen's change; the delete goes ahead only while
    // the stored amount still matches it.
    if (!records.deleteCurrentWhile(records.numbersAsRead({amountColumn})))
        return records.changedMeanwhile() ? Status::changedMeanwhile(failed + records.lastError())
                                          : Status::failure(failed + records.lastError());
    if (!transaction.commit())
        return Status::failure(failed + db.lastError());
    return Status::success();
}

} // namespace AuditedChanges
