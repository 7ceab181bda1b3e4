#pragma once

#include <QLatin1String>

// A building (房屋楼栋): code-table row of kind 16. Units name their building by its number.
namespace BuildingColumn {
inline constexpr int Kind = 16;
inline constexpr QLatin1String Address{"code"};        // 房屋地址
inline constexpr QLatin1String Number{"expand4"};      // 楼栋号, unique among buildings
inline constexpr QLatin1String LettingType{"expand18"}; // 出租类型
inline constexpr QLatin1String UnitType{"tp1"};        // 房屋类型
} // namespace BuildingColumn
