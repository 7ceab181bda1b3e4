/*
 * Moves a unit's stored balance by the difference a correction works out, but only while the
 * balance still equals what the corrected record left. Otherwise it returns a refusal whose text,
 * built by carriedOn, says how much to record instead.
 */
#include "billing/BalanceCorrection.h"

#include "data/Database.h"
#include "data/SqlStatement.h"
#include "premises/UnitRegister.h"

#include <cmath>

namespace BalanceCorrection {

QString carriedOn(const Change& change, const QString& why)
{
    const double difference = change.newLeft - change.storedLeft;
    // A negative difference (stored 100, new 80 gives -20) asks for a 实收 entry, and a positive one
    // for a 应收 entry. The amount is always printed unsigned with two decimals, here 20.00.
    const QString record = difference < 0 ? QStringLiteral("记一笔实收") : QStringLiteral("补记应收");
    return QStringLiteral("纠正没有保存：%1，%2的结余已经结转。请用中途补交费用为房号%3%4 %5 元。")
        .arg(why, change.record, change.unitCode, record)
        .arg(std::abs(difference), 0, 'f', 2);
}

Status shiftUnitBalance(Database& db, const Change& change, const QString& laterRecord)
{
    const double difference = change.newLeft - change.storedLeft;
    // Differences under half a cent count as none, so rounding noise never touches the balance.
    if (std::abs(difference) < 0.005)
        return Status::success();
    if (!laterRecord.isEmpty())
        return Status::failure(carriedOn(change, QStringLiteral("房号%1在%2之后已有%3").arg(change.unitCode, change.record, laterRecord)));
    // The stored-value condition makes the update match no row if the balance has moved since; the
    // zero count below reports that case.
    SqlStatement shift(QStringLiteral("update baseinfo set yskye = coalesce(yskye, 0) + :difference where flag = 4 and id = :unit "
                                      "and coalesce(yskye, 0) = :stored"));
    shift.bind(QStringLiteral("difference"), difference)
        .bind(QStringLiteral("unit"), change.unit)
        .bind(QStringLiteral("stored"), change.storedLeft);
    const int shifted = db.changedRows(shift);
    if (shifted < 0)
        return Status::failure(NotSaved + db.lastError());
    if (shifted == 0) {
        const QString now = QStringLiteral("房号%1现在的结余是 %2 元，不是%3留下的 %4 元")
                                .arg(change.unitCode)
                                .arg(UnitRegister::balanceOf(db, change.unit), 0, 'f', 2)
                                .arg(change.record)
                                .arg(change.storedLeft, 0, 'f', 2);
        return Status::changedMeanwhile(carriedOn(change, now));
    }
    return Status::success();
}

} // namespace BalanceCorrection
