#pragma once

#include <QLatin1String>

// A check-out (table tf). Its meters are in the slot order of the utility bills, and their
// previous readings and fees carry the bills' column names (UtilityBillColumn::Meters); the usage
// and the final reading have names of their own.
namespace CheckOutColumn {

struct Meter {
    QLatin1String usage;
    QLatin1String finalReading;
};

inline constexpr Meter Meters[10] = {
    {QLatin1String("rsyl1"), QLatin1String("rskd")},   {QLatin1String("lsyl1"), QLatin1String("lskd")},
    {QLatin1String("ydl1"), QLatin1String("dbkd")},    {QLatin1String("mqyl1"), QLatin1String("mqkd")},
    {QLatin1String("rsyl11"), QLatin1String("rskd1")}, {QLatin1String("rsyl12"), QLatin1String("rskd2")},
    {QLatin1String("rsyl13"), QLatin1String("rskd3")}, {QLatin1String("rsyl14"), QLatin1String("rskd4")},
    {QLatin1String("rsyl15"), QLatin1String("rskd5")}, {QLatin1String("rsyl16"), QLatin1String("rskd6")}};

inline constexpr QLatin1String Id{"id"};
inline constexpr QLatin1String UnitId{"fw_id"};
inline constexpr QLatin1String UnitCode{"fw_code"};     // 房号
inline constexpr QLatin1String Office{"glc"};           // 管理处
inline constexpr QLatin1String Clerk{"kdr"};            // the operator who checked the tenant out
inline constexpr QLatin1String TenantId{"kh_id"};
inline constexpr QLatin1String TenantName{"lxr"};       // 客户名称
inline constexpr QLatin1String Company{"qymc"};         // the tenancy's 联系人
inline constexpr QLatin1String Phone{"lxdh"};           // the tenant's telephone
inline constexpr QLatin1String Cycle{"jzlx"};           // the tenancy's 收费类型
inline constexpr QLatin1String Rent{"fwzj"};            // the unit's monthly rent
inline constexpr QLatin1String AmountInWords{"dxze"};   // the refund in capital numerals
inline constexpr QLatin1String Deposit{"yj"};          // 应退押金: the check-in deposits and those paid later
inline constexpr QLatin1String DepositsPaidLater{"bjyj"};        // 中途补交押金, part of the deposit
inline constexpr QLatin1String DepositsPaidLaterText{"bjyjmx"}; // each of them, "yyyy-mm-dd 500.00元" joined by "；"
inline constexpr QLatin1String RentDue{"thfz"};        // 应收房租
inline constexpr QLatin1String Penalty{"wyj"};         // 违约金
inline constexpr QLatin1String Balance{"yskye"};       // 上次结余 the unit carried
inline constexpr QLatin1String Refund{"tfje"};         // 财务退还金额, negative when the tenant owes
inline constexpr QLatin1String CheckOutDate{"tfdate"}; // 退房日期
inline constexpr QLatin1String RefundDate{"cldate"};   // 财务退费日期

} // namespace CheckOutColumn
