#include "data/RecordLocks.h"

#include "data/Dataset.h"
#include "data/RecordServices.h"
#include "framework/Clock.h"
#include "framework/Messages.h"

namespace {
QString holder(const Dataset& dataset) { return dataset.text(QStringLiteral("js_man")).trimmed(); }

bool stamp(Dataset& dataset, const QString& who, const QString& success)
{
    if (!dataset.edit())
        return false;
    dataset.setField(QStringLiteral("js_man"), who);
    dataset.setField(QStringLiteral("js_date"), Clock::now());
    if (!PostRow(dataset)) {
        dataset.cancel();
        return false;
    }
    Messages::current().info(success);
    return true;
}
} // namespace

namespace RecordLocks {

bool LockCheck(const Dataset& dataset, const QString& operatorName)
{
    const QString lockedBy = holder(dataset);
    if (lockedBy.isEmpty() || lockedBy == operatorName)
        return true;
    Messages::current().warn(QStringLiteral("该数据已经加锁，你没有权力操作数据!"));
    return false;
}

bool Lock(Dataset& dataset, const QString& operatorName)
{
    if (dataset.isEmpty() || dataset.currentRow() < 0) {
        Messages::current().info(QStringLiteral("没有需要加锁的信息!"));
        return false;
    }
    if (!holder(dataset).isEmpty()) {
        Messages::current().warn(QStringLiteral("该数据已经锁定，不可重复加锁!"));
        return false;
    }
    return stamp(dataset, operatorName, QStringLiteral("加锁成功！"));
}

bool Unlock(Dataset& dataset, const QString& operatorName)
{
    if (dataset.isEmpty() || dataset.currentRow() < 0) {
        Messages::current().info(QStringLiteral("没有需要解锁的信息!"));
        return false;
    }
    const QString lockedBy = holder(dataset);
    if (lockedBy.isEmpty()) {
        Messages::current().info(QStringLiteral("该数据没有锁定，不需要解锁!"));
        return false;
    }
    if (lockedBy != operatorName) {
        Messages::current().warn(QStringLiteral("解铃还需系铃人，你没权力解锁!"));
        return false;
    }
    return stamp(dataset, QString(), QStringLiteral("解锁成功！"));
}

} // namespace RecordLocks
