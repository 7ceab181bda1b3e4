#pragma once

#include "billing/UtilityBill.h"
#include "framework/Result.h"

#include <QDate>

class Dataset;

// Collecting open bills: late fees and totals of a bill on plain values, and the payment that
// closes a bill — with, for a rent bill, the unit's balance, rent-valid-until date and rent and
// the tenancy's cycle and contract end — in one transaction that holds only while the bill is
// still open.
namespace Collection {

struct LateFee {
    int daysInArrears = 0; // qfday
    double fee = 0;        // znj, never below 0
    double due = 0;        // ysje: the charges, the arrears or credit carried in (up_yskye) and the fee
};

// The late fee of a rent bill on `today`: the rent's days beyond the free days (fday) at the rent
// rate (znl), the other charges' days beyond their free days (start_n) at their rate (khbh).
LateFee lateFee(const UtilityBill::ValueOf& rentBill, const QDate& today, const EstateRules::LateFee& rates, bool wholeYuan);

// A rent bill's total after a fee changed: rent, fees, arrears carried and late fee, rounded.
double rentBillTotal(const UtilityBill::ValueOf& rentBill, bool wholeYuan);
// A utility bill's total after a fee changed, rounded.
double utilityBillTotal(const UtilityBill::ValueOf& bill, bool wholeYuan);

inline const QString AlreadyCollected = QStringLiteral("该单据已经收款，不能重复收费！");

// Closes the current bill of a dataset over cb or cb_zj, in edit state with the amount paid
// (ssje), the remainder (yskye, rent bills; empty counts as 0) and the collection date (cldate) set:
// stamps the collector, the amount in words and isover. For a rent bill that carries rent the
// unit takes the bill's rent-valid-until date (kept for a daily cycle), the remainder and the new
// rent, the tenancy the cycle and contract end. Nothing changes when any part fails or another
// workstation has collected the bill meanwhile.
Status collect(Dataset& bills, const QString& operatorName);

} // namespace Collection
