#pragma once

#include <QLatin1String>

// A tenancy (table client_into): one letting of a unit to a tenant, from check-in to check-out.
namespace TenancyColumn {
inline constexpr QLatin1String Id{"id"};
inline constexpr QLatin1String UnitId{"fw_id"};
inline constexpr QLatin1String UnitCode{"fw_code"};             // 房号
inline constexpr QLatin1String UnitInternalCode{"fwcode"};      // 内部编码
inline constexpr QLatin1String Office{"glc"};                   // 管理处
inline constexpr QLatin1String TenantId{"kh_id"};
inline constexpr QLatin1String TenantName{"zkhname"};           // 客户名称
inline constexpr QLatin1String Company{"qymc"};                 // the tenant's 联系人 (对应企业 in the pickers)
inline constexpr QLatin1String Phone{"lxdh"};                   // 联系电话
inline constexpr QLatin1String IdNumber{"sfzh"};                // 身份证号
inline constexpr QLatin1String Active{"istrue"};                // no once checked out
inline constexpr QLatin1String Start{"startdate"};              // 合同开始日期
inline constexpr QLatin1String End{"enddate"};                  // 合同结束日期
inline constexpr QLatin1String Cycle{"jzlx"};                   // 收费类型, one of RentTerms::cycles()
inline constexpr QLatin1String CycleAtCheckIn{"jzlx_old"};
inline constexpr QLatin1String PayDay{"jfdate"};                // 0 month end, else 1..31
inline constexpr QLatin1String Rent{"fwzj"};                    // monthly rent charged
inline constexpr QLatin1String RentRise{"zjdzrq"};              // 租金递增: the day the rent goes up
inline constexpr QLatin1String EntryManagementFee{"rzds"};       // fee 0 charged at check-in
inline constexpr QLatin1String EntryOtherFee{"rzqt"};            // fee 01 charged at check-in
inline constexpr QLatin1String RentPaidUntil{"zjyxq"};          // 租金有效期
inline constexpr QLatin1String FirstRentPaidUntil{"zjyxq_zx"};  // what the entry charges pay up to
inline constexpr QLatin1String DaysCharged{"rzfzts"};           // days charged at check-in
inline constexpr QLatin1String EntryRent{"yjfy"};               // rent charged at check-in
inline constexpr QLatin1String DepositTotal{"sbyj"};            // 押金合计
inline constexpr QLatin1String Received{"hj"};                  // 实收金额
inline constexpr QLatin1String Due{"ysje"};                     // 应收金额
inline constexpr QLatin1String FurtherAmount{"czje"};           // a further amount, 0 at check-in
inline constexpr QLatin1String Balance{"yskye"};                // 本次结余 carried to the unit
inline constexpr QLatin1String ReceivedText{"rzzf"};            // the amount received as text
inline constexpr QLatin1String AmountInWords{"dxze"};
inline constexpr QLatin1String Heads{"jznum"};                  // 居住人数
inline constexpr QLatin1String ManagementFeeExempt{"isdsf"};    // the unit's management fee not charged
inline constexpr QLatin1String OtherFeeExempt{"isswf"};         // the unit's other fee not charged
inline constexpr QLatin1String ColdWaterFeeExempt{"isls"};      // the fixed cold-water fee not charged
inline constexpr QLatin1String TermMonths{"zpq"};               // lease term in months
inline constexpr QLatin1String NewCheckIn{"yjfz"};               // 1 at a new check-in
inline constexpr QLatin1String RegisteredOn{"kdrq"};            // 开单日期
inline constexpr QLatin1String RegisteredBy{"kdr"};             // 开单人
inline constexpr QLatin1String Operator{"oprname"};
inline constexpr QLatin1String LastReadOn{"cs_cb_date"};        // the last reading's day (the start at check-in)
inline constexpr QLatin1String CheckedOut{"tfdate"};            // 退房日期

// The four deposits, in order: house, utilities, equipment, other.
inline constexpr QLatin1String Deposits[4] = {QLatin1String("yj1"), QLatin1String("yj2"), QLatin1String("yj3"),
                                              QLatin1String("yj4")};

struct OpeningReading {
    QLatin1String meterName; // the meter's display name in fields.ini
    QLatin1String column;    // the reading at check-in
};

// Hot water, cold water, electricity, gas and the six additional meters.
inline constexpr OpeningReading OpeningReadings[10] = {
    {QLatin1String("rs"), QLatin1String("rs")},  {QLatin1String("ls"), QLatin1String("ls")},
    {QLatin1String("db"), QLatin1String("df")},  {QLatin1String("mq"), QLatin1String("mq")},
    {QLatin1String("b1"), QLatin1String("rs1")}, {QLatin1String("b2"), QLatin1String("rs2")},
    {QLatin1String("b3"), QLatin1String("rs3")}, {QLatin1String("b4"), QLatin1String("rs4")},
    {QLatin1String("b5"), QLatin1String("rs5")}, {QLatin1String("b6"), QLatin1String("rs6")}};

} // namespace TenancyColumn
