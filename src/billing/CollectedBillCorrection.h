#pragma once

#include "data/SqlStatement.h"

// Finding collected (closed) bills of cb or cb_zj for correction; a correction changes only the
// bill itself and goes through the audited changes.
namespace CollectedBillCorrection {

// The closed bills of the table whose room number and internal code contain the texts, of the month
// (yyyymm; 0 for every month).
SqlStatement closedBills(const QString& table, const QString& unitCode, const QString& internalCode, int month);

inline const QString DeleteQuestion = QStringLiteral("是否要删除该收费信息");

} // namespace CollectedBillCorrection
