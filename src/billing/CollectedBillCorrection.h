#pragma once

#include "data/Operator.h"
#include "data/SqlStatement.h"
#include "framework/Result.h"

class Dataset;

// Finding collected (closed) bills of cb or cb_zj for correction, and saving a correction through the
// audited changes. A utility bill's correction changes the bill alone; a rent bill's works out its
// remainder (本次结余) again and moves the unit's balance by the difference.
namespace CollectedBillCorrection {

// The closed bills of the table whose room number and internal code contain the texts, of the month
// (yyyymm; 0 for every month).
SqlStatement closedBills(const QString& table, const QString& unitCode, const QString& internalCode, int month);

// The rent bill in edit state, saved with its remainder worked out from its amounts due and paid.
// Refused when the tenancy has ended (its balance was settled at the check-out) or a later rent
// bill or payment carried the balance on.
Status saveRentBill(Dataset& bills, const Operator& who);

inline const QString DeleteQuestion = QStringLiteral("是否要删除该收费信息");

} // namespace CollectedBillCorrection
