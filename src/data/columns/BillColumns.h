#pragma once

#include <QLatin1String>
#include <QString>

// The columns the bill tables (utility bills cb, rent bills cb_zj) share.
namespace BillColumn {
inline constexpr QLatin1String Id{"id"};
inline constexpr QLatin1String UnitId{"fw_id"};
inline constexpr QLatin1String UnitCode{"fw_code"};          // 房号
inline constexpr QLatin1String UnitInternalCode{"fwcode"};   // 内部编码
inline constexpr QLatin1String Office{"glc"};                // 管理处
inline constexpr QLatin1String WaterMasterMeter{"zsb"};      // the unit's water master meter (utility bills)
inline constexpr QLatin1String PowerMasterMeter{"zdb"};      // the unit's power master meter (utility bills)
inline constexpr QLatin1String Year{"cb_year"};              // the bill month's year, as text
inline constexpr QLatin1String Month{"cb_month"};            // the bill month's month, as text
inline constexpr QLatin1String Settled{"cbdatetime"};        // the settlement (reading) day
inline constexpr QLatin1String PeriodFrom{"cb_update"};      // first day of the period billed
inline constexpr QLatin1String PeriodTo{"cb_thisdate"};      // last day of the period billed
inline constexpr QLatin1String PayDay{"jfdate"};             // the tenancy's pay day
inline constexpr QLatin1String SettlementDay{"jfdate1"};     // the day of the month the bill settles on
inline constexpr QLatin1String Cycle{"jzlx"};                // 收费类型
inline constexpr QLatin1String Rent{"fwzj"};                 // the rent the bill carries
inline constexpr QLatin1String NewRent{"fwzj_new"};          // the unit's rent from now on
inline constexpr QLatin1String RentPaidUntil{"zjyxq"};       // what the bill pays the rent up to
inline constexpr QLatin1String Paid{"ssje"};                 // 实收金额
inline constexpr QLatin1String Balance{"yskye"};             // 本次结余 left on the unit
inline constexpr QLatin1String AmountInWords{"dxze"};        // the amount paid in capital numerals
inline constexpr QLatin1String MadeBy{"oprman_cb"};          // the operator who made the bill
inline constexpr QLatin1String CollectedBy{"oprman_sf"};     // the operator who collected it
inline constexpr QLatin1String Collected{"isover"};          // closed by collection
inline constexpr QLatin1String Current{"istrue"};            // no once the bill's tenancy has ended
inline constexpr QLatin1String TenantId{"kh_id"};
inline constexpr QLatin1String Tenant{"lxr"};                // 联系人, the tenant's name
inline constexpr QLatin1String Company{"qymc"};              // 企业名称
inline constexpr QLatin1String Phone{"lxdh"};
inline constexpr QLatin1String IdNumber{"sfzh"};
inline constexpr QLatin1String BillMonth{"thismonth"};       // yyyymm
inline constexpr QLatin1String ContractEnd{"enddate"};
inline constexpr QLatin1String ContractStart{"zfdate"};
inline constexpr QLatin1String ManagementFee{"dsf"};
inline constexpr QLatin1String OtherFee{"swf"};
inline constexpr QLatin1String CustomFees[6] = {QLatin1String("field1"), QLatin1String("field2"), QLatin1String("field3"),
                                                QLatin1String("field4"), QLatin1String("field5"), QLatin1String("field6")};
inline constexpr QLatin1String Heads{"mans"};                // 人数
inline constexpr QLatin1String Total{"zj"};
inline constexpr QLatin1String LateFee{"znj"};               // 滞纳金
inline constexpr QLatin1String Due{"ysje"};                  // 应收金额
inline constexpr QLatin1String Carried{"up_yskye"};          // the balance carried into the bill
inline constexpr QLatin1String CollectedOn{"cldate"};
inline constexpr QLatin1String Billed{"iscb"};               // made by billing, not by hand

// A bill still to be collected, as a condition on the bill table's own columns. It lives with the
// vocabulary so that every layer that asks about open bills asks the same question.
inline const QString Unpaid = QStringLiteral("isover = false and istrue = true");
} // namespace BillColumn
