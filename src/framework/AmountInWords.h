#pragma once

#include "framework/Result.h"

#include <QString>

// The amount written in capital Chinese numerals as it stands on receipts ("壹佰元整", "负叁元贰角").
// Fails with a message when the text holds anything but digits, one point and a leading minus.
Result<QString> AmountInWords(const QString& amount);

// The same for an amount of money held as a number, written with two decimals first; none for a
// number that is not finite or beyond LargestAmount, which every entry refuses before.
QString AmountInWords(double amount);
