#pragma once

#include "data/Operator.h"

// An operator who may do everything, for tests of what an operation does rather than who may do it.
inline Operator Manager(const QString& name = QStringLiteral("管理员")) { return Operator::withEveryPermission(name); }
