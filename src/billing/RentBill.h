#pragma once

#include "billing/UtilityBill.h"
#include "runtime/EstateRules.h"

#include <QVariantHash>

#include <array>
#include <optional>

// The columns of a rent bill (table cb_zj) worked out from plain values: what preparing a rent bill
// and the monthly rent accounting write, each from its own source of rows.
namespace RentBill {

// What a tenancy with its unit's rates gives the bill's money.
struct Terms {
    QString cycle;
    double rent = 0;
    double managementFee = 0; // expand13
    double otherFee = 0;      // expand14
    bool managementFeeExempt = false; // isdsf
    bool otherFeeExempt = false;      // isswf
    std::array<double, 6> customFees{};
    QDate paidUntil; // the unit's rent-valid-until (yxq)
};

// The fees of the bill month for the cycle.
struct Fees {
    double rent = 0;
    double managementFee = 0;
    double otherFee = 0;
    std::array<double, 6> customFees{};
};

// What the rent accounting works out for a bill with its fees and the arrears carried.
struct Account {
    double total = 0; // zj
    double due = 0;   // ysje, preset as paid (ssje)
    QString inWords;  // dxze
    std::optional<ReadingPeriod::Period> period; // cb_update .. cb_thisdate
    int settlementDay = 0; // jfdate1
    QDate settled;         // cbdatetime
    std::optional<QDate> paidUntil; // zjyxq once paid; none for a daily cycle
};

// A monthly fee for one bill: the amount when every unit is billed monthly, otherwise the amount
// times the cycle's months (one for a text that is no cycle).
double scaled(const QString& cycle, double monthly, const EstateRules& rules);

// The rent a bill carries: a whole cycle's rent when the unit's rent runs out in the bill month
// (yyyymm) or every unit is billed every month; otherwise 0. Nothing for a text that is no cycle.
double rentForMonth(double monthlyRent, const QDate& paidUntil, int month, const QString& cycle, const EstateRules& rules);

// The cycle's rent and fees; an exempt fee is 0, the six custom fees have no exemption.
Fees feesFor(const Terms& terms, int month, const EstateRules& rules);

// The total and amount due of the fees with the arrears carried, the period, the settlement day
// and date, the amount in words and the rent-valid-until date once paid. A month-end tenancy's
// bill (pay day 0) covers the whole of the next month, as its utility bill does.
Account account(const Fees& fees, double carried, const QString& cycle, int payDay, int month, const EstateRules& rules);

// The day-of-month text a bill first carries as its settlement day: the month's last day, two digits.
QString lastDayOfMonth(int month);

// The columns taken from the unit's tenancy with the unit's row (jzlx, isdsf, isswf, kh_id, jfdate,
// jznum, enddate and the unit's rent, fees and paid-until date yxq) and the tenant's row: contract
// end, new rent, tenant, pay day, settlement day, heads, the cycle's fees and the rent.
QVariantHash preparedColumns(const UtilityBill::ValueOf& tenancyWithUnit, const UtilityBill::ValueOf& tenant, int month,
                             const EstateRules& rules);

// What the rent accounting adds to a prepared bill with the arrears carried (up_yskye), as columns.
QVariantHash accountedColumns(const QVariantHash& prepared, int month, const EstateRules& rules);

} // namespace RentBill
