#pragma once

#include <QLatin1String>

// Supplementary charge (table bfy): the day it was paid.
namespace SupplementaryChargeColumn {
inline constexpr QLatin1String Paid{"expand9"};
} // namespace SupplementaryChargeColumn
