#include "framework/HtmlTemplate.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <mstch/mstch.hpp>

namespace HtmlTemplate {
namespace {
// Sections deeper than this are no document's layout, and cost the renderer more than the machine has.
constexpr int MaxNesting = 32;
// The most a template may make, in characters written; rows inside rows multiply. Entering a
// section costs the renderer as much as writing SectionCost characters for each section it is in
// (its name is looked up through every one of them), so that sections repeated many times over
// count even when they write little.
constexpr qint64 MaxRenderedSize = 32 * 1024 * 1024;
constexpr qint64 SectionCost = 64;
// A name is a column or a value of the document; the renderer looks each dotted part up again from
// the start, so a long path costs it the square of its length on every lookup.
constexpr int MaxNameLength = 64;
constexpr int MaxNameDots = 4;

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
        if (kind != QLatin1Char('!') && (tag.size() > MaxNameLength || tag.count(QLatin1Char('.')) > MaxNameDots))
            return QStringLiteral("第%1行的标记不是可用的名称（超过%2个字符或%3层）").arg(lineAt(text, at)).arg(MaxNameLength).arg(MaxNameDots + 1);
        if (kind == QLatin1Char('=') || kind == QLatin1Char('>'))
            return QStringLiteral("第%1行的“{{%2}}”不能使用（不支持更改分隔符和引用其他模板）").arg(lineAt(text, at)).arg(tag);
        if (kind == QLatin1Char('#') || kind == QLatin1Char('^')) {
            if (open.size() == MaxNesting)
                return QStringLiteral("第%1行的“{{%2}}”嵌套超过%3层").arg(lineAt(text, at)).arg(tag).arg(MaxNesting);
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

namespace {
// The line where a checked template, given this many rows and values no longer than longestValue,
// first makes more than MaxRenderedSize; 0 when it never does. Each "rows" section
// repeats what it holds once per row; any other section shows what it holds at most once.
int lineWhereTooLong(const QString& text, qint64 rows, qint64 longestValue)
{
    QList<qint64> repeats{1};
    qint64 size = 0;
    qsizetype at = 0, from = 0;
    const auto add = [&](qint64 characters, qsizetype position) {
        size += characters * repeats.last();
        return size > MaxRenderedSize ? lineAt(text, position) : 0;
    };
    while ((at = text.indexOf(QStringLiteral("{{"), from)) >= 0) {
        if (const int line = add(at - from, at))
            return line;
        const bool triple = text.mid(at, 3) == QStringLiteral("{{{");
        const qsizetype end = text.indexOf(triple ? QStringLiteral("}}}") : QStringLiteral("}}"), at) + (triple ? 3 : 2);
        const QString tag = text.mid(at + (triple ? 3 : 2), end - at - (triple ? 6 : 4)).trimmed();
        const QChar kind = tag.front();
        if (kind == QLatin1Char('#') || kind == QLatin1Char('^')) {
            const qint64 times = kind == QLatin1Char('#') && tag.mid(1).trimmed() == QLatin1String("rows") ? std::max<qint64>(rows, 1) : 1;
            // Past the limit the count need not grow: every character then is too many.
            repeats << std::min(repeats.last() * times, MaxRenderedSize + 1);
            if (const int line = add(SectionCost * (repeats.size() - 1), at))
                return line;
        }
        else if (kind == QLatin1Char('/'))
            repeats.removeLast();
        else if (kind != QLatin1Char('!'))
            if (const int line = add(longestValue, at))
                return line;
        from = end;
    }
    return add(text.size() - from, from);
}

qint64 longestShown(const Values& values)
{
    qint64 longest = 0;
    for (const QVariantMap& row : values.rows) {
        for (const QVariant& value : row)
            longest = std::max<qint64>(longest, shown(value).size());
    }
    for (const QVariant& value : values.named)
        longest = std::max<qint64>(longest, shown(value).size());
    return longest;
}
} // namespace

Result<QString> render(const QString& text, const Values& values)
{
    if (const QString problem = problemIn(text); !problem.isEmpty())
        return Result<QString>::failure(problem);
    if (const int line = lineWhereTooLong(text, values.rows.size(), longestShown(values)))
        return Result<QString>::failure(QStringLiteral("第%1行起模板展开后超过%2个字符（“{{#rows}}”嵌套重复过多），无法生成")
                                            .arg(line)
                                            .arg(MaxRenderedSize));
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
