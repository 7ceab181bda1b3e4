/*
 * Builds the rent bill's fee list as (column, caption) pairs: each fixed charge with its caption
 * read from the settings, then rent inserted third.
 */
#include "billing/ui/RentFeeFields.h"

#include "data/columns/FixedChargeColumns.h"
#include "runtime/TDM.h"

QList<QPair<QString, QString>> rentFeeFields(const TDM& dataModule)
{
    QList<QPair<QString, QString>> fields;
    for (const FixedChargeColumn::Charge& charge : FixedChargeColumn::Charges)
        fields.append({charge.column, dataModule.setting(charge.captionKey)});
    // Index 2 puts 房屋租金 after the first two fixed charges.
    fields.insert(2, {QStringLiteral("fwzj"), QStringLiteral("房屋租金")});
    return fields;
}
