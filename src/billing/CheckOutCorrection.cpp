/*
 * Lists check-outs from tf whose room number matches a fragment, newest tfdate first, and saves a
 * corrected check-out with its refund recomputed by CheckOut::refund.
 */
#include "billing/CheckOutCorrection.h"

#include "billing/CheckOut.h"
#include "data/AuditedChanges.h"
#include "data/Dataset.h"
#include "data/columns/CheckOutColumns.h"

namespace CheckOutCorrection {

SqlStatement checkOuts(const QString& unitCode)
{
    // coalesce lets a check-out with a null fw_code still be compared by like; backslash is
    // declared as the pattern's escape character, and id breaks ties between check-outs of the
    // same date.
    SqlStatement statement(QStringLiteral("select * from tf where coalesce(fw_code, '') like :unit escape '\\' order by tfdate desc, id desc"));
    return statement.bind(QStringLiteral("unit"), LikeContains(unitCode));
}

Status save(Dataset& record, const Operator& who, bool wholeYuan)
{
    // The refund is written into the edited record before the audited save.
    record.setField(CheckOutColumn::Refund, CheckOut::refund(record, wholeYuan));
    return AuditedChanges::save(record, who, CheckOutColumn::Refund);
}

} // namespace CheckOutCorrection
