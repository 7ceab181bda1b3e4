#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// A statement text with its named parameters (":name" in the text, "name" in the map).
// User values always travel as parameters, never inside the text.
class SqlStatement {
public:
    SqlStatement() = default;
    SqlStatement(const QString& text) : m_text(text) {}
    SqlStatement(const char* text) : m_text(QString::fromUtf8(text)) {}

    SqlStatement& bind(const QString& name, const QVariant& value);
    // Appends another part ("where ..." with its own parameters) after a blank.
    SqlStatement& append(const SqlStatement& part);
    // The same statement inside other text, for example as a subquery: before + text + after.
    SqlStatement around(const QString& before, const QString& after) const;

    const QString& text() const { return m_text; }
    const QVariantMap& params() const { return m_params; }
    bool isEmpty() const { return m_text.isEmpty(); }

    // The text with every parameter written in as a literal; for log lines and messages only.
    // A statement that carries secrets (password hashes) keeps its parameter names instead.
    QString expanded() const;
    SqlStatement& keepValuesOutOfLog()
    {
        m_secret = true;
        return *this;
    }

private:
    QString m_text;
    QVariantMap m_params;
    bool m_secret = false;
};

// The LIKE pattern that finds `text` anywhere in a value, with %, _ and the backslash in the text taken
// literally. The statement writes the comparison as: like :name escape '\'
QString LikeContains(const QString& text);

