#pragma once

#include <QLatin1String>

// A tenant event (客户事件, kind 10).
namespace TenantEventColumn {
inline constexpr int Kind = 10;
inline constexpr QLatin1String Title{"code"};       // 事件标题
inline constexpr QLatin1String TenantId{"expand8"}; // a kind 2 id
inline constexpr QLatin1String Date{"expand9"};     // 登记日期
} // namespace TenantEventColumn
