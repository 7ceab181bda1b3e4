#pragma once

#include <QString>

class Dataset;

// Record locks on money records: js_man holds the operator who locked the row (blank means
// unlocked) and js_date when it was last locked or unlocked. Every refusal is shown.
namespace RecordLocks {

// Whether the operator may edit or delete the current row.
bool LockCheck(const Dataset& dataset, const QString& operatorName);
bool Lock(Dataset& dataset, const QString& operatorName);
bool Unlock(Dataset& dataset, const QString& operatorName);

} // namespace RecordLocks
