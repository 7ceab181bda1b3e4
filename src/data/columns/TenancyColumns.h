#pragma once

#include <QLatin1String>

// A tenancy (table client_into): the readings its check-in starts the meters from.
namespace TenancyColumn {

struct OpeningReading {
    QLatin1String meterName; // the meter's display name in fields.ini
    QLatin1String column;    // the reading at check-in
};

// Hot water, cold water, electricity, gas and the six additional meters.
inline constexpr OpeningReading OpeningReadings[10] = {
    {QLatin1String("rs"), QLatin1String("rs")},  {QLatin1String("ls"), QLatin1String("ls")},
    {QLatin1String("db"), QLatin1String("df")},  {QLatin1String("mq"), QLatin1String("mq")},
    {QLatin1String("b1"), QLatin1String("rs1")}, {QLatin1String("b2"), QLatin1String("rs2")},
    {QLatin1String("b3"), QLatin1String("rs3")}, {QLatin1String("b4"), QLatin1String("rs4")},
    {QLatin1String("b5"), QLatin1String("rs5")}, {QLatin1String("b6"), QLatin1String("rs6")}};

} // namespace TenancyColumn
