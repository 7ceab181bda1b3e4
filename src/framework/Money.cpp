#include "framework/Money.h"

#include <QString>

#include <cfenv>
#include <cmath>

double RoundMoney(double amount, bool wholeYuan)
{
    if (wholeYuan)
        return std::nearbyint(amount + 0.01); // the default rounding mode sends halves to the even neighbour
    return QString::number(amount, 'f', 2).toDouble();
}
