#pragma once

#include <QLatin1String>

// Blacklisted tenant (黑名单, kind 111).
namespace BlacklistColumn {
inline constexpr int Kind = 111;
inline constexpr QLatin1String TenantName{"name"};
inline constexpr QLatin1String IdNumber{"expand1"};
inline constexpr QLatin1String Listed{"expand9"};     // the day it was listed
inline constexpr QLatin1String Published{"expand10"}; // 已发布: shared with the group
inline constexpr QLatin1String Reason{"expand20"};
} // namespace BlacklistColumn
