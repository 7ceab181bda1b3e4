#include "framework/HtmlTemplate.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <mstch/mstch.hpp>

namespace HtmlTemplate {
namespace {
int lineAt(const QString& text, qsizetype position) { return static_cast<int>(text.left(position).count(QLatin1Char('\n'))) + 1; }

mstch::map asMap(const QVariantMap& values)
{
    mstch::map map;
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        map.emplace(value.key().toStdString(), shown(value.value()).toStdString());
    return map;
}
} // namespace

QString shown(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (number == static_cast<double>(static_cast<long long>(number)))
            return QString::number(static_cast<long long>(number));
        return QString::number(number, 'f', 2);
    }
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    default:
        return value.toString();
    }
}

QString problemIn(const QString& text)
{
    QStringList open;
    QList<qsizetype> openedAt;
    qsizetype at = 0;
    while ((at = text.indexOf(QStringLiteral("{{"), at)) >= 0) {
        const bool triple = text.mid(at, 3) == QStringLiteral("{{{");
        const QString closing = triple ? QStringLiteral("}}}") : QStringLiteral("}}");
        const qsizetype end = text.indexOf(closing, at + (triple ? 3 : 2));
        if (end < 0)
            return QStringLiteral("第%1行的“{{”没有对应的“}}”").arg(lineAt(text, at));
        const QString tag = text.mid(at + (triple ? 3 : 2), end - at - (triple ? 3 : 2)).trimmed();
        const QChar kind = tag.isEmpty() ? QChar() : tag.front();
        const QString name = tag.mid(1).trimmed();
        if (tag.isEmpty())
            return QStringLiteral("第%1行有空的“{{}}”").arg(lineAt(text, at));
        if (kind == QLatin1Char('=') || kind == QLatin1Char('>'))
            return QStringLiteral("第%1行的“{{%2}}”不能使用（不支持更改分隔符和引用其他模板）").arg(lineAt(text, at)).arg(tag);
        if (kind == QLatin1Char('#') || kind == QLatin1Char('^')) {
            open << name;
            openedAt << at;
        } else if (kind == QLatin1Char('/')) {
            if (open.isEmpty() || open.last() != name)
                return QStringLiteral("第%1行的“{{/%2}}”没有对应的开始标记").arg(lineAt(text, at)).arg(name);
            open.removeLast();
            openedAt.removeLast();
        }
        at = end + closing.size();
    }
    if (!open.isEmpty())
        return QStringLiteral("第%1行的“{{#%2}}”没有结束标记“{{/%2}}”").arg(lineAt(text, openedAt.last())).arg(open.last());
    return {};
}

Result<QString> render(const QString& text, const Values& values)
{
    if (const QString problem = problemIn(text); !problem.isEmpty())
        return Result<QString>::failure(problem);
    mstch::map root = values.rows.isEmpty() ? mstch::map() : asMap(values.rows.first());
    mstch::array rows;
    for (const QVariantMap& row : values.rows)
        rows.emplace_back(asMap(row));
    root["rows"] = rows;
    for (auto value = values.named.cbegin(); value != values.named.cend(); ++value) {
        // A named flag opens or closes a section; everything else is text.
        if (value.value().typeId() == QMetaType::Bool)
            root[value.key().toStdString()] = value.value().toBool();
        else
            root[value.key().toStdString()] = shown(value.value()).toStdString();
    }
    try {
        return QString::fromStdString(mstch::render(text.toStdString(), root));
    } catch (const std::exception& error) {
        return Result<QString>::failure(QString::fromUtf8(error.what()));
    }
}

} // namespace HtmlTemplate
