/*
 * Opens datasets and runs statements through Database, turning a refused open into a Status that
 * carries the expanded statement and the dataset's error.
 */
#include "data/DataAccess.h"

#include "data/Database.h"
#include "data/Dataset.h"

Status OpenQuery(const SqlStatement& statement, Dataset& dataset)
{
    if (dataset.open(statement))
        return Status::success();
    return Status::failure(QStringLiteral("数据读取出错：\n") + statement.expanded() + QStringLiteral("\n") +
                           dataset.lastError());
}

Status OpenQueryKeepingRow(const SqlStatement& statement, Dataset& dataset)
{
    const QString key = QStringLiteral("id");
    // The id is taken before reopening, and only from an active, non-empty dataset with an id
    // column; otherwise nothing is located afterwards.
    const QVariant current = dataset.isActive() && !dataset.isEmpty() && dataset.hasColumn(key) ? dataset.value(key) : QVariant();
    if (Status opened = OpenQuery(statement, dataset); !opened)
        return opened;
    if (!current.isNull())
        dataset.locate(key, current);
    return Status::success();
}

Result<bool> HasRows(const SqlStatement& statement, Dataset& dataset)
{
    const Status opened = OpenQuery(statement, dataset);
    if (!opened)
        return Result<bool>::failure(opened.error());
    return !dataset.isEmpty();
}

bool ExecSql(const SqlStatement& statement, Database& db) { return db.execute(statement); }
