/*
 * Builds parameterised statements piece by piece and renders them for logs. bind stores values by
 * name, append joins a further clause together with its parameters, and around wraps the text
 * while keeping them. expanded substitutes quoted literals through the local literal helper, only
 * for display. LikeContains prepares search values for a "like ... escape '\'" comparison.
 */
#include "data/SqlStatement.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace {
QString literal(const QVariant& value)
{
    // Nulls of any type print as null; numbers and booleans print bare, dates in ISO form inside
    // quotes, and everything else as quoted text with each single quote doubled, e.g. O'Brien
    // becomes 'O''Brien'.
    if (value.isNull())
        return QStringLiteral("null");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value.toString();
    case QMetaType::QDate:
        return QLatin1Char('\'') + value.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
    case QMetaType::QDateTime:
        return QLatin1Char('\'') + value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
               QLatin1Char('\'');
    default: {
        QString text = value.toString();
        text.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    }
    }
}
} // namespace

SqlStatement& SqlStatement::bind(const QString& name, const QVariant& value)
{
    // Binding the same name again replaces the earlier value.
    m_params.insert(name, value);
    return *this;
}

SqlStatement& SqlStatement::append(const SqlStatement& part)
{
    m_text += QLatin1Char(' ') + part.m_text;
    // A name already bound here is overwritten by the part's value, so two parts must not use one
    // name for different values.
    for (auto it = part.m_params.cbegin(); it != part.m_params.cend(); ++it)
        m_params.insert(it.key(), it.value());
    // Secrecy is sticky: one secret part hides the values of the whole joined statement.
    m_secret = m_secret || part.m_secret;
    return *this;
}

SqlStatement SqlStatement::around(const QString& before, const QString& after) const
{
    // The copy keeps the parameters and the secret flag; only the text changes.
    SqlStatement wrapped(*this);
    wrapped.m_text = before + m_text + after;
    return wrapped;
}

QString SqlStatement::expanded() const
{
    if (m_secret)
        return m_text;
    static const QRegularExpression placeholder(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    QString result;
    qsizetype last = 0;
    auto it = placeholder.globalMatch(m_text);
    while (it.hasNext()) {
        const auto match = it.next();
        const QString name = match.captured(1);
        // Placeholders with no bound value, such as an unbound name or the type in a ::integer
        // cast, stay as written.
        if (!m_params.contains(name))
            continue;
        result += m_text.mid(last, match.capturedStart() - last);
        result += literal(m_params.value(name));
        last = match.capturedEnd();
    }
    result += m_text.mid(last);
    return result;
}

QString LikeContains(const QString& text)
{
    QString escaped = text;
    // Backslashes are escaped first so the backslashes added for % and _ are not doubled; e.g.
    // 50%_off becomes %50\%\_off%.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

