#pragma once

#include "framework/Result.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// Mustache templates producing HTML: {{name}} writes a value HTML-escaped, {{#rows}}…{{/rows}}
// repeats for each row, {{^x}}…{{/x}} shows when x is empty. A template is checked before it is
// rendered, so a broken one is reported by line instead of rendering something half right.
namespace HtmlTemplate {

// The values a template sees: the first row's columns by name, every row under "rows", and the
// named values (they win over columns of the same name; a named flag, true or false, opens or
// closes a section).
struct Values {
    QList<QVariantMap> rows;
    QVariantMap named;
};

// What is wrong with a template text; "" when it can be rendered.
QString problemIn(const QString& text);
// The rendered HTML, or the problem of the template.
Result<QString> render(const QString& text, const Values& values);
// A value as a document shows it: dates as yyyy-MM-dd, amounts with two decimals unless whole.
QString shown(const QVariant& value);

} // namespace HtmlTemplate
