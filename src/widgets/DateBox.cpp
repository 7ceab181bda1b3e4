/*
 * Implements the date box that can be empty. The blank is the minimum date, NoDate, shown as a
 * one-space special text. parse accepts the typed forms, and validate, fixup and dateTimeFromText
 * all go through it. When the box is left with text that is no date, the box warns, puts the typed
 * text back and takes the focus again. m_refusing keeps the focus events raised during that
 * refusal from repeating it or reselecting the text.
 */
#include "widgets/DateBox.h"

#include "framework/Clock.h"
#include "framework/Messages.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>

namespace {
const QDate NoDate(1900, 1, 1);
}

DateBox::DateBox(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setMinimumDate(NoDate);
    setSpecialValueText(QStringLiteral(" "));
    setDate(NoDate);
}

QDate DateBox::parse(const QString& text)
{
    const QString trimmed = text.trimmed();
    static const QRegularExpression digits(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    static const QRegularExpression separated(QStringLiteral("^(\\d{4})[-/.年](\\d{1,2})[-/.月](\\d{1,2})日?$"));
    // The forms are tried in turn. A date that does not exist, such as 20271345, matches but gives
    // an invalid QDate; 2027/1/5 gives 5 January 2027.
    for (const QRegularExpression* form : {&digits, &separated}) {
        const QRegularExpressionMatch match = form->match(trimmed);
        if (match.hasMatch())
            return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    }
    return {};
}

QValidator::State DateBox::validate(QString& input, int&) const
{
    const QString trimmed = input.trimmed();
    // Empty text is acceptable and turns into NoDate through dateTimeFromText, so deleting the
    // text clears the box.
    if (trimmed.isEmpty() || parse(trimmed).isValid())
        return QValidator::Acceptable;
    static const QRegularExpression typing(QStringLiteral("^[0-9\\-/.年月日]{0,11}$"));
    // Text of up to 11 date characters is accepted as unfinished, so that typing such as 2027-1 is
    // not blocked.
    return typing.match(trimmed).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

void DateBox::fixup(QString& input) const
{
    // A typed date is written in the display form; text that is no date is left for the box to
    // put back the date it had.
    const QDate date = parse(input);
    if (date.isValid())
        input = date.toString(displayFormat());
}

QDateTime DateBox::dateTimeFromText(const QString& text) const
{
    const QDate date = parse(text);
    // Noon, so that no change of time zone moves the day.
    return QDateTime(date.isValid() ? date : NoDate, QTime(12, 0));
}

void DateBox::mousePressEvent(QMouseEvent* event)
{
    // Emptiness is read before the base handler runs, because that handler may open the calendar;
    // an empty box's calendar is then moved from 1900 to today's month.
    const bool empty = date() == minimumDate();
    QDateEdit::mousePressEvent(event);
    if (empty && calendarWidget()) {
        const QDate today = Clock::today();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
}

void DateBox::focusInEvent(QFocusEvent* event)
{
    QDateEdit::focusInEvent(event);
    // The return from the calendar popup does not select the text, and neither does the focus the
    // refusal takes back, which selects the text itself.
    if (event->reason() == Qt::PopupFocusReason || m_refusing)
        return;
    // After the click that gave the focus has placed its cursor.
    QTimer::singleShot(0, lineEdit(), &QLineEdit::selectAll);
}

void DateBox::focusOutEvent(QFocusEvent* event)
{
    // The typed text is read before the base handler runs, because that handler may correct the
    // text or put back the previous date.
    const QString typed = lineEdit()->text().trimmed();
    const Qt::FocusReason reason = event->reason();
    const bool userLeft = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    const bool refused = userLeft && !m_refusing && !typed.isEmpty() && !parse(typed).isValid();
    QDateEdit::focusOutEvent(event);
    if (!refused)
        return;
    // m_refusing is set while the warning and setFocus run, so the focus changes they cause
    // neither refuse again nor select the text through focusInEvent.
    m_refusing = true;
    Messages::current().warn(NotADate);
    lineEdit()->setText(typed);
    setFocus(Qt::OtherFocusReason);
    lineEdit()->selectAll();
    m_refusing = false;
}
