#pragma once

#include <QString>

#include <functional>

class TDM;

// Registers check-in, its correction and the forced change of a unit: module 26 for the
// correction, and the windows the unit register opens for its current unit ("客户入住登记",
// "查看入住合同并纠正", "房屋信息强行变更"; the last also by name from the home page).
void registerTenancyWindows(TDM& dataModule, std::function<void(const QString& actionName)> runAction);
