#include "data/RecordServices.h"

#include "data/DataAccess.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "framework/Messages.h"

namespace {
const QString NotANumber = QStringLiteral("输入不正确,请输入数值型!");
}

bool CheckNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return true;
    bool ok = false;
    trimmed.toDouble(&ok);
    if (!ok)
        Messages::current().warn(NotANumber);
    return ok;
}

bool CheckRequired(const QString& value, const QString& label)
{
    if (!value.trimmed().isEmpty())
        return true;
    Messages::current().warn(label + QStringLiteral("不能为空!"));
    return false;
}

bool CheckRequiredAll(const QStringList& values, const QStringList& labels)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (!CheckRequired(values[i], labels.value(i)))
            return false;
    }
    return true;
}

QString NormalizeDatePart(int partIndex, const QString& text, bool wholeDate)
{
    if (wholeDate) {
        const QStringList parts = text.split(QLatin1Char('-'));
        if (parts.size() != 3)
            return text;
        return NormalizeDatePart(0, parts[0], false) + NormalizeDatePart(1, parts[1], false) +
               NormalizeDatePart(1, parts[2], false);
    }
    if (partIndex == 0 && text.size() == 2)
        return QStringLiteral("20") + text;
    if (partIndex == 1 && text.size() == 1)
        return QStringLiteral("0") + text;
    return text;
}

bool ReopenQuery(Dataset& dataset) { return OpenQuery(dataset.statement(), dataset); }

bool PostRow(Dataset& dataset)
{
    if (dataset.post())
        return true;
    Messages::current().warn(QStringLiteral("保存失败：") + dataset.lastError());
    return false;
}

bool PostAndReopen(Dataset& dataset)
{
    const QVariant id = dataset.value(QStringLiteral("id"));
    if (!PostRow(dataset) || !ReopenQuery(dataset))
        return false;
    dataset.locate(QStringLiteral("id"), id);
    return true;
}

bool ConfirmDelete(Dataset& dataset, const QString& noun)
{
    if (!Messages::current().ask(QStringLiteral("是否要删除该") + noun) || dataset.isEmpty())
        return false;
    if (dataset.deleteCurrent())
        return true;
    Messages::current().warn(QStringLiteral("删除失败：") + dataset.lastError());
    return false;
}

bool DeleteWhere(Database& db, const QString& table, const SqlStatement& condition)
{
    return ExecSql(SqlStatement(QStringLiteral("delete from ") + table).append(condition), db);
}
