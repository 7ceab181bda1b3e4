#pragma once

#include <QLatin1String>

// Equipment (设备信息, kind 112).
namespace EquipmentColumn {
inline constexpr int Kind = 112;
inline constexpr QLatin1String Name{"code"};        // 设备名称
inline constexpr QLatin1String Price{"name"};       // 单价, as text
inline constexpr QLatin1String Amount{"expand12"};  // 0 when created
} // namespace EquipmentColumn
