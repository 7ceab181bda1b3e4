#pragma once

#include "data/Dataset.h"

#include <QDate>
#include <QString>

class Database;

// The operation log of money already taken: every correction or deletion of a collected bill, a
// tenancy's amounts, a supplementary payment or a check-out writes one row in the same transaction
// as the change — operator, time, table, record, unit, and the changed columns with their old and
// new values.
namespace AuditTrail {

// One row for the changes of the current row of `record` (in edit state); none when nothing changed.
bool recordCorrection(Database& db, const QString& operatorName, const Dataset& record);
// One row for the current row of `record` about to be deleted, with its amounts.
bool recordDeletion(Database& db, const QString& operatorName, const Dataset& record);

// The log rows of the days from..to (operator and room number containing the texts), newest first.
SqlStatement entries(const QDate& from, const QDate& to, const QString& operatorName, const QString& unitCode);

} // namespace AuditTrail
