#pragma once

#include <QList>
#include <QPair>
#include <QString>

class TDM;

// The 费用框 of a rent bill: the fixed charges with 房屋租金 (fwzj) third, as (column, caption).
QList<QPair<QString, QString>> rentFeeFields(const TDM& dataModule);
