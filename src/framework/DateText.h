#pragma once

#include <QChar>
#include <QDate>
#include "framework/Result.h"

#include <QString>

// Date arithmetic on dates and on eight-digit "yyyymmdd" texts.
namespace DateText {

QDate EndOfMonth(const QDate& date);

// The same day number `months` later (earlier when negative), clamped to the target month's last day.
QDate AddMonths(int months, int year, int month, int day);

enum ShiftKind { Years = 0, Months = 1, Days = 2 };

// Shifts a "yyyymmdd" text by `amount` years, months or days; bad input is refused with the reason.
Result<QString> ShiftDate(const QString& yyyymmdd, int amount, int kind);

// Inserts the date separator after the fourth and sixth digit; the parts are not checked to form a date.
Result<QString> FormatDateText(const QString& text, QChar separator = QLatin1Char('-'));

} // namespace DateText

// Cut to `width` characters, then prefixed with `pad` (one blank when empty) until at least `width` long.
QString PadLeft(const QString& text, const QString& pad, int width);
