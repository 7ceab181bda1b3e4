#pragma once

#include "framework/Result.h"

#include <QString>
#include <QVariant>

class Database;

// A correction of money already taken works the record's remainder out again; the unit's balance,
// which the record left behind, moves by the same difference in the correction's transaction. That
// holds only while nothing since has carried the balance on: the unit still carries what the record
// left, and no later record started from it. Otherwise the correction is refused with where to
// record the difference instead.
namespace BalanceCorrection {

struct Change {
    QVariant unit;
    QString unitCode;
    QString record;     // what is corrected, as the message names it ("这张租金单")
    double storedLeft = 0; // the remainder as stored
    double newLeft = 0;    // the remainder the correction works out
};

// `laterRecord` names a later record that started from the balance (empty when there is none).
Status shiftUnitBalance(Database& db, const Change& change, const QString& laterRecord);

// The message of a correction refused because the balance was carried on.
QString carriedOn(const Change& change, const QString& why);

inline const QString NotSaved = QStringLiteral("纠正没有保存，记录和房号的结余都没有改动：");

} // namespace BalanceCorrection
