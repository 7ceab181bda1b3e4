#include "data/DataAccess.h"

#include "data/Database.h"
#include "data/Dataset.h"
#include "framework/Messages.h"

bool OpenQuery(const SqlStatement& statement, Dataset& dataset)
{
    if (dataset.open(statement))
        return true;
    Messages::current().warn(QStringLiteral("数据读取出错：\n") + statement.expanded() + QStringLiteral("\n") +
                             dataset.lastError());
    return false;
}

bool HasRows(const SqlStatement& statement, Dataset& dataset)
{
    return OpenQuery(statement, dataset) && !dataset.isEmpty();
}

bool ExecSql(const SqlStatement& statement, Database& db) { return db.execute(statement); }
