#pragma once

#include <QLatin1String>

// Notice (公告, kind 69).
namespace NoticeColumn {
inline constexpr int Kind = 69;
inline constexpr QLatin1String Title{"code"};       // 公告标题
inline constexpr QLatin1String Registered{"expand15"};
inline constexpr QLatin1String ValidUntil{"expand16"};
} // namespace NoticeColumn
