#pragma once

#include <QLatin1String>

// Booking deposit (订金, kind 29).
namespace BookingDepositColumn {
inline constexpr int Kind = 29;
inline constexpr QLatin1String UnitCode{"code"};         // 预定房号
inline constexpr QLatin1String UnitId{"bm_id"};
inline constexpr QLatin1String Office{"expand30"};       // 管理处
inline constexpr QLatin1String BookedBy{"name"};         // 定房人
inline constexpr QLatin1String Phone{"expand1"};         // 联系电话
inline constexpr QLatin1String Amount{"expand12"};       // 金额; negative in an offset row
inline constexpr QLatin1String AmountInWords{"dxze"};
inline constexpr QLatin1String Date{"expand9"};          // 登记日期
} // namespace BookingDepositColumn
