#pragma once

#include <QLatin1String>

// An operator (操作员): code-table row of kind 9. Permissions are yes/no columns.
namespace OperatorColumn {
inline constexpr int Kind = 9;
inline constexpr QLatin1String LoginName{"code"};              // 操作员
inline constexpr QLatin1String SystemLogin{"system"};          // the operator every estate starts with
inline constexpr QLatin1String Password{"expand1"};            // password hash; empty for none
inline constexpr QLatin1String DisplayName{"name"};            // the name shown; code when empty
inline constexpr QLatin1String MayUseConsole{"expand10"};      // 控制台
inline constexpr QLatin1String MayBrowse{"expand11"};          // 数据浏览
inline constexpr QLatin1String MaySeeToday{"expand17"};        // 今天情况
inline constexpr QLatin1String MayEditTenants{"expand21"};     // 客户资料
inline constexpr QLatin1String MayCorrectCharges{"expand22"};  // 费用纠正
inline constexpr QLatin1String MayEditUnits{"expand25"};       // 房屋信息
} // namespace OperatorColumn
