#pragma once

#include <QString>

#include <optional>

// The largest amount a receipt can write in capital numerals: thirteen whole digits.
inline constexpr double LargestAmount = 9999999999999.99;

// Whether a number is finite and within what a receipt can write (rounded to the fen).
bool IsWritableAmount(double number);

// A number as a clerk types it or a file holds it: none for an empty text, a text that is no
// number, "nan" and "inf", and a number beyond LargestAmount.
std::optional<double> NumberIn(const QString& text);
