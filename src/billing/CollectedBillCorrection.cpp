#include "billing/CollectedBillCorrection.h"

#include "data/RecordServices.h"

namespace CollectedBillCorrection {

SqlStatement closedBills(const QString& table, const QString& unitCode, const QString& internalCode, int month)
{
    SqlStatement statement(QStringLiteral("select * from %1 where isover = true and coalesce(fw_code, '') like :unit escape '\\' "
                                          "and coalesce(fwcode, '') like :inner escape '\\'")
                               .arg(table));
    statement.bind(QStringLiteral("unit"), LikeContains(unitCode)).bind(QStringLiteral("inner"), LikeContains(internalCode));
    if (month != 0) {
        SqlStatement ofMonth(QStringLiteral("and thismonth = :month"));
        statement.append(ofMonth.bind(QStringLiteral("month"), month));
    }
    return statement.append(QStringLiteral("order by id"));
}

} // namespace CollectedBillCorrection
