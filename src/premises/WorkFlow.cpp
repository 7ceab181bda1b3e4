/*
 * Marks rows of baseinfo1 for a given Flow. rows lists the rows of the flow's kind in id order,
 * and mark writes the note and the mark into the current row, posts it and returns the flow's own
 * texts.
 */
#include "premises/WorkFlow.h"

#include "data/Dataset.h"
#include "data/RecordServices.h"

namespace WorkFlow {

const Flow Approval{85, QStringLiteral("没有需要审批的工作!"), QStringLiteral("没有需要取消审批的工作!"), QStringLiteral("审批完毕!"),
                    QStringLiteral("取消审批完毕!")};
const Flow Execution{87, QStringLiteral("没有执行的工作!"), QStringLiteral("没有需要取消执行的工作!"), QStringLiteral("执行完毕!"),
                     QStringLiteral("取消执行完毕!")};

SqlStatement rows(const Flow& flow)
{
    SqlStatement statement(QStringLiteral("select * from baseinfo1 where flag = :kind order by id"));
    return statement.bind(QStringLiteral("kind"), flow.kind);
}

Status mark(Dataset& rows, const Flow& flow, bool set, const Note& note)
{
    // Puts the row into edit only when it is not already there; a refused edit reports the same
    // text as an empty list.
    if (rows.isEmpty() || (!rows.isEditing() && !rows.edit()))
        return Status::failure(set ? flow.nothingToMark : flow.nothingToUnmark);
    rows.setField(QStringLiteral("expand1"), note.who);
    // An invalid date is stored as null.
    rows.setField(QStringLiteral("expand10"), note.when.isValid() ? QVariant(note.when) : QVariant());
    rows.setField(QStringLiteral("memo2"), note.result);
    rows.setField(QStringLiteral("expand11"), set);
    if (Status saved = PostAndReopen(rows); !saved)
        return saved;
    return Status::success(set ? flow.marked : flow.unmarked);
}

} // namespace WorkFlow
