/*
 * Shared checks and record actions that return a Status instead of raising errors. The checks test
 * text input, the date helper pads key parts, and the post, reopen and delete helpers wrap Dataset
 * calls. ConfirmDelete records the deletion in the audit trail and deletes in one transaction.
 */
#include "data/RecordServices.h"

#include "data/AuditTrail.h"
#include "data/DataAccess.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "framework/NumberText.h"

namespace {
const QString NotANumber = QStringLiteral("输入不正确,请输入数值型!");
}

Status CheckNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Blank or whitespace-only text passes; NumberIn judges the rest.
    if (trimmed.isEmpty())
        return Status::success();
    return NumberIn(trimmed) ? Status::success() : Status::failure(NotANumber);
}

Status CheckRequired(const QString& value, const QString& label)
{
    if (!value.trimmed().isEmpty())
        return Status::success();
    return Status::failure(label + QStringLiteral("不能为空!"));
}

Status CheckRequiredAll(const QStringList& values, const QStringList& labels)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        // labels.value gives an empty label when there are fewer labels than values.
        if (Status required = CheckRequired(values[i], labels.value(i)); !required)
            return required;
    }
    return Status::success();
}

QString NormalizeDatePart(int partIndex, const QString& text, bool wholeDate)
{
    if (wholeDate) {
        const QStringList parts = text.split(QLatin1Char('-'));
        if (parts.size() != 3)
            return text;
        // The day is padded with the month's rule, index 1. For example, "12-3-5" gives "2012" +
        // "03" + "05" = "20120305". Text without exactly two dashes is returned unchanged.
        return NormalizeDatePart(0, parts[0], false) + NormalizeDatePart(1, parts[1], false) +
               NormalizeDatePart(1, parts[2], false);
    }
    // Only a two-digit year or a one-digit month or day changes; "2012" and "12" for a month stay
    // as they are.
    if (partIndex == 0 && text.size() == 2)
        return QStringLiteral("20") + text;
    if (partIndex == 1 && text.size() == 1)
        return QStringLiteral("0") + text;
    return text;
}

Status ReopenQuery(Dataset& dataset) { return OpenQueryKeepingRow(dataset.statement(), dataset); }

Status PostRow(Dataset& dataset)
{
    if (dataset.post())
        return Status::success();
    return Status::failure(QStringLiteral("保存失败：") + dataset.lastError());
}

Status PostAndReopen(Dataset& dataset)
{
    if (Status posted = PostRow(dataset); !posted)
        return posted;
    return ReopenQuery(dataset);
}

Status ConfirmDelete(Dataset& dataset, const QString& noun, const Confirm& confirm, const QString& operatorName)
{
    if (!confirm(QStringLiteral("是否要删除该") + noun) || dataset.isEmpty())
        return Status::failure({});
    Database& db = dataset.database();
    Transaction transaction(db);
    // The audit record is written before the row is deleted and both commit together. The error
    // shown is the dataset's, or the database's when the dataset has none.
    if (AuditTrail::recordDeletion(db, operatorName, dataset, noun) && dataset.deleteCurrent() && transaction.commit())
        return Status::success();
    return Status::failure(QStringLiteral("删除失败：") + (dataset.lastError().isEmpty() ? db.lastError() : dataset.lastError()));
}

bool DeleteWhere(Database& db, const QString& table, const SqlStatement& condition)
{
    return ExecSql(SqlStatement(QStringLiteral("delete from ") + table).append(condition), db);
}

Status PostAndCommit(Dataset& dataset, Transaction& transaction, const QString& failed)
{
    if (!dataset.post())
        return Status::failure(failed + dataset.lastError());
    if (!transaction.commit()) {
        // Only a failed commit reloads the row; after a failed post the row keeps its edited
        // state.
        dataset.reloadCurrentRow();
        return Status::failure(failed + dataset.database().lastError());
    }
    return Status::success();
}
