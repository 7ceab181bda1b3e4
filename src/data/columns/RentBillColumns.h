#pragma once

#include <QLatin1String>

// A rent bill (table cb_zj): the columns it has beside those all bills share (BillColumn).
namespace RentBillColumn {
inline constexpr QLatin1String ManagementFeeOfCycle{"dsf1"}; // the management fee before any change by hand
inline constexpr QLatin1String OtherFeeOfCycle{"swf1"};
inline constexpr QLatin1String DaysOverdue{"qfday"};
} // namespace RentBillColumn
