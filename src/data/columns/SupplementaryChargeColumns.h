#pragma once

#include <QLatin1String>

// A supplementary payment (table bfy): money a tenant pays between bills, kept on the unit's balance.
namespace SupplementaryChargeColumn {
inline constexpr QLatin1String Id{"id"};
inline constexpr QLatin1String UnitId{"fw_id"};
inline constexpr QLatin1String UnitCode{"code"};
inline constexpr QLatin1String Office{"glc"};            // 管理处
inline constexpr QLatin1String TenantId{"kh_id"};
inline constexpr QLatin1String Tenant{"khname"};         // 客户名称
inline constexpr QLatin1String Company{"qymc"};          // 对应企业
inline constexpr QLatin1String Paid{"expand9"};          // the day it was paid
inline constexpr QLatin1String BalanceBefore{"up_yskye"}; // 上次结余, the unit's balance before the payment
inline constexpr QLatin1String Received{"hj"};           // 实收金额
inline constexpr QLatin1String Left{"yskye"};            // 本次结余 left on the unit
inline constexpr QLatin1String AmountInWords{"dxze"};
inline constexpr QLatin1String Deposit{"yj"};
inline constexpr QLatin1String Rent{"fwzj"};
inline constexpr QLatin1String LateFee{"znj"};
inline constexpr QLatin1String Details{"expand20"};      // 详细说明
// Every amount a payment may be made of, in the order the payment window shows them.
inline constexpr QLatin1String Amounts[] = {
    Deposit,                 Rent,                    QLatin1String("rsfy"),   QLatin1String("rsfy1"),  QLatin1String("rsfy2"),
    QLatin1String("rsfy3"),  QLatin1String("rsfy4"),  QLatin1String("rsfy5"),  QLatin1String("rsfy6"),  QLatin1String("lsfy"),
    QLatin1String("ydfy"),   QLatin1String("mqfy"),   QLatin1String("dsf"),    QLatin1String("swf"),    QLatin1String("field1"),
    QLatin1String("field2"), QLatin1String("field3"), QLatin1String("field4"), QLatin1String("field5"), QLatin1String("field6"),
    LateFee};
} // namespace SupplementaryChargeColumn
