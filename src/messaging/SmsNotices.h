#pragma once

#include "data/SqlStatement.h"
#include "framework/Result.h"

#include <QDate>
#include <QList>

class Database;

// The bills and tenants chosen for a message, and what a sent message leaves behind: a notice of
// an amount due is recorded in dx and counted on its bill, a greeting counted on its tenant.
// Every value goes into the statements as a bound parameter.
namespace SmsNotices {

// Notices of amounts due: the unpaid bills, their marks (isqdtf) and the history (dx).
Status clearBillMarks(Database& db);
Status markAllBills(Database& db, bool marked);
Status toggleBill(Database& db, int billId);
SqlStatement unpaidBills();
SqlStatement history();
Status clearHistory(Database& db);

struct BillNotice {
    int billId = 0;
    QString phone, unit, name, month, amount, office;
};
Result<QList<BillNotice>> markedBills(Database& db);
// The notice in dx and one more on the bill's count, together.
Status recordNotice(Database& db, const BillNotice& notice, const QString& operatorName, const QDate& today);

// Greetings: the tenants, their marks (expand11) and counts (expand24).
Status clearTenantMarks(Database& db);
Status markAllTenants(Database& db, bool marked);
Status toggleTenant(Database& db, int tenantId);
SqlStatement tenants();

struct Greeting {
    int tenantId = 0;
    QString name, phone;
};
Result<QList<Greeting>> markedTenants(Database& db);
Status recordGreeting(Database& db, int tenantId);

} // namespace SmsNotices
