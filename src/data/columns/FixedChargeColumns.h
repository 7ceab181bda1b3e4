#pragma once

#include <QLatin1String>

// The eight fixed monthly charges as bills, check-outs and supplementary payments carry them: the
// column (the same name in cb, cb_zj, tf and bfy), the unit's column it starts from, and the key of
// its caption in fields.ini.
namespace FixedChargeColumn {

struct Charge {
    QLatin1String column;
    QLatin1String unitColumn;
    QLatin1String captionKey;
};

inline constexpr Charge Charges[8] = {
    {QLatin1String("dsf"), QLatin1String("expand13"), QLatin1String("field0")},
    {QLatin1String("swf"), QLatin1String("expand14"), QLatin1String("field01")},
    {QLatin1String("field1"), QLatin1String("field1"), QLatin1String("field1")},
    {QLatin1String("field2"), QLatin1String("field2"), QLatin1String("field2")},
    {QLatin1String("field3"), QLatin1String("field3"), QLatin1String("field3")},
    {QLatin1String("field4"), QLatin1String("field4"), QLatin1String("field4")},
    {QLatin1String("field5"), QLatin1String("field5"), QLatin1String("field5")},
    {QLatin1String("field6"), QLatin1String("field6"), QLatin1String("field6")}};

} // namespace FixedChargeColumn
