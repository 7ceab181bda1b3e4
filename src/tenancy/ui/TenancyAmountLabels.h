#pragma once

#include <QHash>
#include <QString>

class TDM;

// The tenancy amounts that cannot be negative (readings, rent, fees, deposits), each with the caption
// its box shows. The windows add the money received under their own caption; the balance carried
// over may be negative.
QHash<QString, QString> NonNegativeTenancyAmounts(const TDM& dataModule);
