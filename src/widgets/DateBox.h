#pragma once

#include <QDateEdit>

// A date box that can be empty: it shows a blank for "no date", takes a date typed the ways an
// office types them (20270105, 2027-01-05, 2027/1/5) and keeps it when the box is left, is
// cleared by deleting its text, and opens its calendar at today's month when it holds no date.
// Entering the box selects its whole text, so that a date typed replaces the one shown; text
// that is no date is refused with a message when the box is left, and the box keeps the focus.
class DateBox : public QDateEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    // The date typed in any of the accepted forms; invalid for anything else.
    static QDate parse(const QString& text);

    static inline const QString NotADate = QStringLiteral("日期不正确，请输入如 2026-12-10 的日期，或者清空!");

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_refusing = false;
};
