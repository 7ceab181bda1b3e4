/*
 * Maps each tenancy amount column that may not go negative to the caption used when it is refused,
 * mixing fixed captions with ones read from the data module's settings.
 */
#include "tenancy/ui/TenancyAmountLabels.h"

#include "data/columns/TenancyColumns.h"
#include "runtime/TDM.h"

QHash<QString, QString> NonNegativeTenancyAmounts(const TDM& dataModule)
{
    QHash<QString, QString> labels{{QStringLiteral("fwzj"), QStringLiteral("每月租金")},
                                   {QStringLiteral("rzds"), dataModule.setting(QStringLiteral("field0"))},
                                   {QStringLiteral("rzqt"), dataModule.setting(QStringLiteral("field01"))},
                                   {QStringLiteral("yj1"), QStringLiteral("房屋押金")},
                                   {QStringLiteral("yj2"), QStringLiteral("水电押金")},
                                   {QStringLiteral("yjfy"), QStringLiteral("入住租金")},
                                   {QStringLiteral("ysje"), QStringLiteral("应收金额")}};
    // field1 to field6 are both the columns and the setting keys for their captions.
    for (int i = 1; i <= 6; ++i)
        labels.insert(QStringLiteral("field%1").arg(i), dataModule.setting(QStringLiteral("field%1").arg(i)));
    // Each opening reading is captioned by its meter's configured name plus 刻度.
    for (const TenancyColumn::OpeningReading& meter : TenancyColumn::OpeningReadings)
        labels.insert(meter.column, dataModule.setting(meter.meterName) + QStringLiteral("刻度"));
    return labels;
}
