#pragma once

#include <QLatin1String>

// A tenant (客户): code-table row of kind 2.
namespace TenantColumn {
inline constexpr int Kind = 2;
inline constexpr QLatin1String Name{"name"};               // 客户名称
inline constexpr QLatin1String Code{"code"};               // tenant code
inline constexpr QLatin1String EnterpriseType{"dxze"};     // 企业类型 (a kind 115 code)
inline constexpr QLatin1String Sex{"expand1"};             // 性别
inline constexpr QLatin1String IdNumber{"expand2"};        // 身份证号
inline constexpr QLatin1String Contact{"expand3"};         // 联系人 (对应企业 in the pickers)
inline constexpr QLatin1String Phone{"expand4"};           // 联系电话
inline constexpr QLatin1String NativePlace{"expand5"};     // 籍贯
inline constexpr QLatin1String BuildingAddress{"expand6"}; // address of the current unit's building
inline constexpr QLatin1String CompanyName{"expand7"};     // the estate company when registered
inline constexpr QLatin1String UnitId{"expand8"};          // id of the unit occupied; 1 when new, 0 after check-out
inline constexpr QLatin1String BirthDate{"expand9"};       // 出生日期
inline constexpr QLatin1String ChosenForGreeting{"expand11"}; // selected for the next SMS greeting
inline constexpr QLatin1String Registered{"expand15"};     // registration day
inline constexpr QLatin1String Retired{"expand16"};        // 注销 day
inline constexpr QLatin1String BankAccount{"expand19"};    // 银行账号
inline constexpr QLatin1String Remarks{"expand20"};        // 备注
inline constexpr QLatin1String Uploaded{"is_sc"};       // its contact record goes to the group of estates
inline constexpr QLatin1String GreetingsSent{"expand24"};  // 发送次数 of SMS greetings
inline constexpr QLatin1String CurrentUnitCode{"zdb"};     // the current unit's number
inline constexpr QLatin1String Photo{"tp"};                // photo file from the identity card
inline constexpr QLatin1String Active{"istrue"};           // no once retired
} // namespace TenantColumn
