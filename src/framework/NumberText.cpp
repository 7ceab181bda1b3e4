#include "framework/NumberText.h"

#include <cmath>

bool IsWritableAmount(double number)
{
    // Half a fen above the largest amount already rounds to fourteen digits.
    return std::isfinite(number) && std::abs(number) < LargestAmount + 0.005;
}

std::optional<double> NumberIn(const QString& text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !IsWritableAmount(number))
        return std::nullopt;
    return number;
}
