#include "data/RecordLocks.h"

#include "data/Dataset.h"
#include "data/RecordServices.h"
#include "framework/Clock.h"

namespace {
QString holder(const Dataset& dataset) { return dataset.text(QStringLiteral("js_man")).trimmed(); }

Status stamp(Dataset& dataset, const QString& who, const QString& success)
{
    if (!dataset.edit())
        return Status::failure({});
    dataset.setField(QStringLiteral("js_man"), who);
    dataset.setField(QStringLiteral("js_date"), Clock::now());
    if (Status posted = PostRow(dataset); !posted) {
        dataset.cancel();
        return posted;
    }
    return Status::success(success);
}

bool nothingChosen(const Dataset& dataset) { return dataset.isEmpty() || dataset.currentRow() < 0; }
} // namespace

namespace RecordLocks {

Status LockCheck(const Dataset& dataset, const QString& operatorName)
{
    const QString lockedBy = holder(dataset);
    if (lockedBy.isEmpty() || lockedBy == operatorName)
        return Status::success();
    return Status::failure(QStringLiteral("该数据已经加锁，你没有权力操作数据!"));
}

Status Lock(Dataset& dataset, const QString& operatorName)
{
    if (nothingChosen(dataset))
        return Status::failure(QStringLiteral("没有需要加锁的信息!"), Severity::Information);
    if (!holder(dataset).isEmpty())
        return Status::failure(QStringLiteral("该数据已经锁定，不可重复加锁!"));
    return stamp(dataset, operatorName, QStringLiteral("加锁成功！"));
}

Status Unlock(Dataset& dataset, const QString& operatorName)
{
    if (nothingChosen(dataset))
        return Status::failure(QStringLiteral("没有需要解锁的信息!"), Severity::Information);
    const QString lockedBy = holder(dataset);
    if (lockedBy.isEmpty())
        return Status::failure(QStringLiteral("该数据没有锁定，不需要解锁!"), Severity::Information);
    if (lockedBy != operatorName)
        return Status::failure(QStringLiteral("解铃还需系铃人，你没权力解锁!"));
    return stamp(dataset, QString(), QStringLiteral("解锁成功！"));
}

} // namespace RecordLocks
