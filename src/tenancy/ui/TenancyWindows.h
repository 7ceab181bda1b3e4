#pragma once

#include <QString>

#include <functional>

class TDM;

// Registers check-in and its correction: module 26 for the correction, and the named windows the
// unit register opens ("客户入住登记" for its selected unit, "查看入住合同并纠正" for its code).
void registerTenancyWindows(TDM& dataModule, std::function<void(const QString& actionName)> runAction);
