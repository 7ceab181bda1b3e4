#pragma once

#include <QLatin1String>
#include <QString>

// The columns the bill tables (utility bills cb, rent bills cb_zj) share.
namespace BillColumn {
inline constexpr QLatin1String Collected{"isover"}; // closed by collection
inline constexpr QLatin1String Current{"istrue"};   // no once the bill's tenancy has ended

// A bill still to be collected, as a condition on the bill table's own columns. It lives with the
// vocabulary so that every layer that asks about open bills asks the same question.
inline const QString Unpaid = QStringLiteral("isover = false and istrue = true");
} // namespace BillColumn
