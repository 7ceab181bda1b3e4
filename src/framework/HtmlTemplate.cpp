#include "framework/HtmlTemplate.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <optional>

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

namespace {
// A tag read the way the renderer reads it: from "{{" to the first "}}" after it, one "}" more when
// the tag opened with "{{{" and that "}}" is followed by "}". Only spaces are blank inside a tag.
// Reading it any other way would let a template through whose sections the renderer sees otherwise.
struct Tag {
    qsizetype start = 0;
    qsizetype end = -1; // past the tag; -1 when no "}}" closes it
    QChar kind;         // '#', '^', '/', '!', '>', '&', '=', or none for a value
    QString inner;      // between the braces, without the spaces around it
    QString name;
};

QString withoutSpaces(const QString& text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] == QLatin1Char(' '))
        ++first;
    while (last > first && text[last - 1] == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

std::optional<Tag> nextTag(const QString& text, qsizetype from)
{
    Tag tag;
    tag.start = text.indexOf(QStringLiteral("{{"), from);
    if (tag.start < 0)
        return std::nullopt;
    qsizetype close = text.indexOf(QStringLiteral("}}"), tag.start + 1);
    if (close < 0)
        return tag;
    const auto at = [&text](qsizetype position) { return position < text.size() ? text[position] : QChar(); };
    if (at(tag.start + 2) == QLatin1Char('{') && at(close + 2) == QLatin1Char('}'))
        ++close;
    tag.end = close + 2;
    const QString inner = text.mid(tag.start + 2, close - tag.start - 2);
    tag.inner = withoutSpaces(inner);
    if (inner.startsWith(QLatin1Char('{')) && inner.endsWith(QLatin1Char('}'))) {
        tag.kind = QLatin1Char('&');
        tag.name = withoutSpaces(inner.mid(1, inner.size() - 2));
        return tag;
    }
    const QChar first = tag.inner.isEmpty() ? QChar() : tag.inner.front();
    if (first == QLatin1Char('=') || (!first.isNull() && QStringLiteral(">^/&#!").contains(first))) {
        tag.kind = first;
        tag.name = withoutSpaces(tag.inner.mid(1));
    } else {
        tag.name = tag.inner;
    }
    return tag;
}
} // namespace

QString problemIn(const QString& text)
{
    QStringList open;
    QList<qsizetype> openedAt;
    qsizetype from = 0;
    while (const std::optional<Tag> tag = nextTag(text, from)) {
        const int line = lineAt(text, tag->start);
        if (tag->end < 0)
            return QStringLiteral("第%1行的“{{”没有对应的“}}”").arg(line);
        if (tag->inner.isEmpty())
            return QStringLiteral("第%1行有空的“{{}}”").arg(line);
        if (tag->kind != QLatin1Char('!') && (tag->inner.size() > MaxNameLength || tag->inner.count(QLatin1Char('.')) > MaxNameDots))
            return QStringLiteral("第%1行的标记不是可用的名称（超过%2个字符或%3层）").arg(line).arg(MaxNameLength).arg(MaxNameDots + 1);
        if (tag->kind == QLatin1Char('=') || tag->kind == QLatin1Char('>'))
            return QStringLiteral("第%1行的“{{%2}}”不能使用（不支持更改分隔符和引用其他模板）").arg(line).arg(tag->inner);
        if (tag->kind == QLatin1Char('#') || tag->kind == QLatin1Char('^')) {
            if (open.size() == MaxNesting)
                return QStringLiteral("第%1行的“{{%2}}”嵌套超过%3层").arg(line).arg(tag->inner).arg(MaxNesting);
            open << tag->name;
            openedAt << tag->start;
        } else if (tag->kind == QLatin1Char('/')) {
            if (open.isEmpty() || open.last() != tag->name)
                return QStringLiteral("第%1行的“{{/%2}}”没有对应的开始标记").arg(line).arg(tag->name);
            open.removeLast();
            openedAt.removeLast();
        }
        from = tag->end;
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
    qsizetype from = 0;
    const auto add = [&](qint64 characters, qsizetype position) {
        size += characters * repeats.last();
        return size > MaxRenderedSize ? lineAt(text, position) : 0;
    };
    while (const std::optional<Tag> tag = nextTag(text, from)) {
        if (const int line = add(tag->start - from, tag->start))
            return line;
        if (tag->kind == QLatin1Char('#') || tag->kind == QLatin1Char('^')) {
            const qint64 times = tag->kind == QLatin1Char('#') && tag->name == QLatin1String("rows") ? std::max<qint64>(rows, 1) : 1;
            // Past the limit the count need not grow: every character then is too many.
            repeats << std::min(repeats.last() * times, MaxRenderedSize + 1);
            if (const int line = add(SectionCost * (repeats.size() - 1), tag->start))
                return line;
        } else if (tag->kind == QLatin1Char('/')) {
            repeats.removeLast();
        } else if (tag->kind != QLatin1Char('!')) {
            if (const int line = add(longestValue, tag->start))
                return line;
        }
        from = tag->end;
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
