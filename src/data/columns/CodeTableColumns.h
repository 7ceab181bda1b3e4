#pragma once

#include <QLatin1String>

// Columns of the code table baseinfo that mean the same for every kind of row.
namespace CodeTableColumn {
inline constexpr QLatin1String Kind{"flag"};       // the kind of row (a unit, a tenant, an operator …)
inline constexpr QLatin1String Details{"expand20"}; // 详细说明: free text of any kind
inline constexpr QLatin1String LockedBy{"js_man"};  // 加锁人: operator holding the row's lock, blank when unlocked
inline constexpr QLatin1String LockedAt{"js_date"}; // when the row was last locked or unlocked
// The money records (other income, expenses, booking deposits) keep these alike.
inline constexpr QLatin1String Amount{"expand12"};       // 金额
inline constexpr QLatin1String AmountInWords{"dxze"};    // the amount in capital numerals
inline constexpr QLatin1String EntryDate{"expand9"};     // the day of the payment or event
} // namespace CodeTableColumn
