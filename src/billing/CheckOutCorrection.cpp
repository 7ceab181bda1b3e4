#include "billing/CheckOutCorrection.h"

namespace CheckOutCorrection {

SqlStatement checkOuts(const QString& unitCode)
{
    SqlStatement statement(QStringLiteral("select * from tf where coalesce(fw_code, '') like :unit escape '\\' order by tfdate desc, id desc"));
    return statement.bind(QStringLiteral("unit"), LikeContains(unitCode));
}

} // namespace CheckOutCorrection
