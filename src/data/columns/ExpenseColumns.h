#pragma once

#include <QLatin1String>

// Other expense (其他支出, kind 23).
namespace ExpenseColumn {
inline constexpr int Kind = 23;
inline constexpr QLatin1String Title{"name"};            // 支出标题
inline constexpr QLatin1String TypeName{"expand2"};      // 支出类型
inline constexpr QLatin1String TypeId{"main_tree"};      // a kind 22 id
inline constexpr QLatin1String Amount{"expand12"};       // 金额
inline constexpr QLatin1String AmountInWords{"dxze"};
inline constexpr QLatin1String Spent{"expand9"};         // 支出日期
inline constexpr QLatin1String EnteredBy{"expand30"};
} // namespace ExpenseColumn
