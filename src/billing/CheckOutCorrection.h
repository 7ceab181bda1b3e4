#pragma once

#include "data/SqlStatement.h"

// Finding check-outs for correction, newest first; corrections and deletions go through the audited
// changes and never restore the tenancy, the unit or its readings.
namespace CheckOutCorrection {

// Check-outs whose room number contains the text (every one for an empty text).
SqlStatement checkOuts(const QString& unitCode = {});

inline const QString DeleteQuestion = QStringLiteral("是否要删除该退房信息");

} // namespace CheckOutCorrection
