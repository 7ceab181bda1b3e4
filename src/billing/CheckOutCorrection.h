#pragma once

#include "data/Operator.h"
#include "data/SqlStatement.h"
#include "framework/Result.h"

class Dataset;

// Finding check-outs for correction, newest first; corrections and deletions go through the audited
// changes and never restore the tenancy, the unit or its readings.
namespace CheckOutCorrection {

// The check-out in edit state, saved with its refund worked out again from the deposit and what is
// taken from it, as at the check-out itself.
Status save(Dataset& record, const Operator& who, bool wholeYuan);

// Check-outs whose room number contains the text (every one for an empty text).
SqlStatement checkOuts(const QString& unitCode = {});

inline const QString DeleteQuestion = QStringLiteral("是否要删除该退房信息");

} // namespace CheckOutCorrection
