#pragma once

#include <QLatin1String>

// Other income (其它收入, kind 8).
namespace OtherIncomeColumn {
inline constexpr int Kind = 8;
inline constexpr QLatin1String UnitCode{"code"};         // 房号
inline constexpr QLatin1String UnitId{"bm_id"};
inline constexpr QLatin1String TenantName{"expand3"};    // 客户名称
inline constexpr QLatin1String Company{"tp"};            // the unit's current company
inline constexpr QLatin1String TypeName{"expand2"};      // 收入类型
inline constexpr QLatin1String TypeId{"main_tree"};      // a kind 114 id
inline constexpr QLatin1String Amount{"expand12"};       // 金额
inline constexpr QLatin1String AmountInWords{"dxze"};    // the amount in capital numerals
inline constexpr QLatin1String Received{"expand9"};      // 收费日期
inline constexpr QLatin1String Office{"expand30"};       // entering operator, or the unit's 管理处
} // namespace OtherIncomeColumn
