#pragma once

#include <QLatin1String>

// A unit (房屋): code-table row of kind 4.
namespace UnitColumn {
inline constexpr int Kind = 4;
inline constexpr QLatin1String Code{"code"};                  // 房号: building number, "#", room number
inline constexpr QLatin1String RoomNumber{"expand23"};        // the room number part after the first "#"
inline constexpr QLatin1String InternalCode{"dxze"};          // 内部编码
inline constexpr QLatin1String CompanyName{"name"};           // the estate company when the unit was created
inline constexpr QLatin1String DisplayOrder{"bm_id"};         // order in lists; 9999 when cleared
inline constexpr QLatin1String Area{"expand1"};               // 面积
inline constexpr QLatin1String RentPerArea{"expand2"};        // 租金单价 (the home page captions it 朝向)
inline constexpr QLatin1String EquipmentList{"expand3"};      // 设备简称
inline constexpr QLatin1String DepositTotal{"expand4"};       // 押金合计
inline constexpr QLatin1String Rent{"expand5"};               // 房屋租金: monthly rent
inline constexpr QLatin1String WaterMasterMeter{"expand6"};   // 总水表
inline constexpr QLatin1String BuildingNumber{"expand7"};     // the building's number (its BuildingColumn::Number)
inline constexpr QLatin1String UnitTypeId{"expand8"};         // id of its unit type (kind 13)
inline constexpr QLatin1String LastCheckOut{"expand9"};       // 退房日期 of the last tenancy
inline constexpr QLatin1String Let{"expand10"};               // 已入住: a tenancy is current
inline constexpr QLatin1String SharedColdWater{"expand11"};   // 平摊冷水费: a flat cold-water charge per occupant
inline constexpr QLatin1String ColdWaterPerHead{"expand12"};  // that charge per occupant per month
inline constexpr QLatin1String ManagementFee{"expand13"};     // monthly fee 0 (caption field0)
inline constexpr QLatin1String OtherFee{"expand14"};          // monthly fee 01 (caption field01)
inline constexpr QLatin1String FixedPublicCharge{"expand17"}; // 固定长期公共费用 applies
inline constexpr QLatin1String LettingType{"expand18"};       // 出租类型, copied from the building
inline constexpr QLatin1String FixedPublicAmount{"expand19"}; // that charge in yuan
inline constexpr QLatin1String Details{"expand20"};           // 设备及其它详细说明
inline constexpr QLatin1String ManagementFeeAtCheckIn{"expand21"}; // fee 0 is collected at check-in (入住时收)
inline constexpr QLatin1String OtherFeeAtCheckIn{"expand22"};      // fee 01 is collected at check-in
inline constexpr QLatin1String Office{"expand30"};            // 管理处
inline constexpr QLatin1String UnitTypeName{"fwlx"};          // unit type name
inline constexpr QLatin1String UnitTypeText{"tp1"};           // unit type text, copied from the building
inline constexpr QLatin1String Occupant{"tp"};                // 对应企业: the current tenancy's company
inline constexpr QLatin1String Balance{"yskye"};              // 结余 carried for the current tenancy
inline constexpr QLatin1String RentPaidUntil{"zjyxq"};        // 租金有效期
inline constexpr QLatin1String ManagementFeePrice{"ckzj"};    // 管理费单价, also shown as 参考租金
inline constexpr QLatin1String PowerMasterMeter{"zdb"};       // 总电表
} // namespace UnitColumn
