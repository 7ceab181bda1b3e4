/*
 * Checks that HtmlTemplate::render refuses templates whose section nesting, name paths or repeated
 * row expansion pass its limits, and renders those just inside them. Each case builds its text
 * with nested() or literal markup and fills rows through rowsOf(). It then compares the returned
 * error with the expected line-numbered message, where an empty message means the render must
 * succeed.
 */
#include "framework/HtmlTemplate.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {
// Wraps inside in depth pairs of markers, innermost first. For example, depth 2 with "{{#ok}}" and
// "{{/ok}}" around "x" gives "{{#ok}}{{#ok}}x{{/ok}}{{/ok}}".
QString nested(const char* open, const char* close, int depth, const QString& inside)
{
    QString text = inside;
    for (int i = 0; i < depth; ++i)
        text = QString::fromLatin1(open) + text + QString::fromLatin1(close);
    return text;
}

// Gives count rows, each a map with one "code" key valued A0, A1 and so on, so a {{#rows}} section
// repeats count times.
HtmlTemplate::Values rowsOf(int count)
{
    HtmlTemplate::Values values;
    for (int i = 0; i < count; ++i)
        values.rows << QVariantMap{{QStringLiteral("code"), QStringLiteral("A%1").arg(i)}};
    return values;
}
} // namespace

// Templates an office could write by mistake, or on purpose, that would take the machine's memory
// and minutes to print: refused with the line, like any broken template.
TEST(HtmlTemplateTest, DeepSectionsAndRowsInsideRowsBeyondAnyDocumentAreRefusedByLine)
{
    struct Case {
        const char* name;
        QString text;
        int rows;
        QString problem; // "" when it renders
    };
    // Depth 32 renders and depth 33 does not, so the limit sits exactly between them. The leading
    // "<p>\n" in the 33 case puts the offending marker on the second line, which the message must
    // name. Eight nested row sections over 3 rows render, while ten and fourteen are refused even
    // though their sections write nothing.
    const Case cases[] = {
        {"32 sections deep", nested("{{#ok}}", "{{/ok}}", 32, QStringLiteral("x")), 1, {}},
        {"33 sections deep", QStringLiteral("<p>\n") + nested("{{#ok}}", "{{/ok}}", 33, QStringLiteral("x")), 1,
         QStringLiteral("第2行的“{{#ok}}”嵌套超过32层")},
        {"20,000 sections deep", nested("{{^no}}", "{{/no}}", 20000, QStringLiteral("x")), 1,
         QStringLiteral("第1行的“{{^no}}”嵌套超过32层")},
        {"a path of 400 parts", QStringLiteral("{{#rows}}{{a") + QString(400, QLatin1Char('.')) + QStringLiteral("b}}{{/rows}}"), 3,
         QStringLiteral("第1行的标记不是可用的名称（超过64个字符或5层）")},
        {"a path of five parts and a long remark", QStringLiteral("{{a.b.c.d.e}}{{! ") + QString(200, QLatin1Char('.')) + QStringLiteral(" }}"), 1, {}},
        {"a list of 5,000 rows", QStringLiteral("{{#rows}}<tr><td>{{code}}</td></tr>{{/rows}}"), 5000, {}},
        {"rows inside rows inside rows", QStringLiteral("<table>\n{{#rows}}{{#rows}}{{#rows}}<td>{{code}}</td>{{/rows}}{{/rows}}{{/rows}}"),
         500, QStringLiteral("第2行起模板展开后超过33554432个字符（“{{#rows}}”嵌套重复过多），无法生成")},
        {"rows inside rows fourteen deep that write nothing", nested("{{#rows}}", "{{/rows}}", 14, {}), 3,
         QStringLiteral("第1行起模板展开后超过33554432个字符（“{{#rows}}”嵌套重复过多），无法生成")},
        {"rows inside rows ten deep that write nothing", nested("{{#rows}}", "{{/rows}}", 10, {}), 3,
         QStringLiteral("第1行起模板展开后超过33554432个字符（“{{#rows}}”嵌套重复过多），无法生成")},
        {"rows inside rows eight deep", nested("{{#rows}}", "{{/rows}}", 8, {}), 3, {}},
        {"rows inside rows behind a value opened with three braces and closed with two",
         QStringLiteral("{{{!a}}") + nested("{{#rows}}", "{{/rows}}", 14, {}) + QStringLiteral("{{b}}}"), 3,
         QStringLiteral("第1行起模板展开后超过33554432个字符（“{{#rows}}”嵌套重复过多），无法生成")},
        {"a value in three braces", QStringLiteral("<p>{{{ code }}}</p>{{#rows}}{{{code}}}{{/rows}}"), 3, {}},
        {"a list of 5,000 rows with a flag in each", QStringLiteral("{{#rows}}<tr>{{#ok}}<td>{{code}}</td>{{/ok}}</tr>{{/rows}}"), 5000, {}},
    };
    // Every case gets fresh values with ok true and no false, so both the {{#ok}} and the {{^no}}
    // sections show their content.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HtmlTemplate::Values values = rowsOf(c.rows);
        values.named.insert(QStringLiteral("ok"), true);
        values.named.insert(QStringLiteral("no"), false);
        const auto html = HtmlTemplate::render(c.text, values);
        // Both checks are needed: a refusal must carry exactly the expected message, and a success
        // must carry no message at all.
        EXPECT_EQ(html.error(), c.problem);
        EXPECT_EQ(html.ok(), c.problem.isEmpty());
    }
}
