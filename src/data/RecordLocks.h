#pragma once

#include "framework/Result.h"

#include <QString>

class Dataset;

// Record locks on money records: js_man holds the operator who locked the row (blank means
// unlocked) and js_date when it was last locked or unlocked. Every refusal is reported with its
// reason; a lock or unlock that is done carries its notice ("加锁成功！", "解锁成功！").
namespace RecordLocks {

// Whether the operator may edit or delete the current row.
Status LockCheck(const Dataset& dataset, const QString& operatorName);
Status Lock(Dataset& dataset, const QString& operatorName);
Status Unlock(Dataset& dataset, const QString& operatorName);

} // namespace RecordLocks
