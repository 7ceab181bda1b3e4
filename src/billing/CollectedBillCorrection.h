#pragma once

#include "data/SqlStatement.h"
#include "framework/Result.h"

class Dataset;

// Correcting and deleting collected (closed) bills of cb or cb_zj. A correction changes only the
// bill itself; each correction and deletion writes its row to the operation log in the same
// transaction, and a bill locked by another operator is refused.
namespace CollectedBillCorrection {

// The closed bills of the table whose room number and internal code contain the texts, of the month
// (yyyymm; 0 for every month).
SqlStatement closedBills(const QString& table, const QString& unitCode, const QString& internalCode, int month);

Status edit(Dataset& bills, const QString& operatorName);
// The amount in words follows the amount paid; the bill and its log row are saved together.
Status save(Dataset& bills, const QString& operatorName);
Status remove(Dataset& bills, const QString& operatorName, const Confirm& confirm);

} // namespace CollectedBillCorrection
