#pragma once

#include "billing/ReadingPeriod.h"
#include "billing/UtilityCharges.h"
#include "framework/Result.h"
#include "runtime/EstateRules.h"

#include <QDate>
#include <QStringList>
#include <QVariantHash>

#include <array>
#include <functional>
#include <optional>

class Dataset;

// The columns of a utility bill (table cb) worked out from plain values: what the reading window
// and the batch sheet write into a bill, each from its own source of rows.
namespace UtilityBill {

// A row's value by column name.
using ValueOf = std::function<QVariant(const QString& column)>;
ValueOf valuesOf(const Dataset& dataset); // its current row

// What the unit's current tenancy (with the unit's rates) gives a new bill: the unit's prices, the
// tenant, the settlement day, the contract's start and the rent cycle.
QVariantHash tenancyColumns(const ValueOf& tenancyWithUnit, const QString& cycle);
// What a save takes from the tenancy and unit again: contract end, the unit's rent, tenant,
// settlement day and the month's last day as the settlement day used so far.
QVariantHash termsColumns(const ValueOf& tenancyWithUnit, int month);
// The tenant's contact, company, telephone and identity number (from the tenant's baseinfo row).
QVariantHash contactColumns(const ValueOf& tenant);

// The previous period's readings and usages with its month and reading date, from the previous bill
// or, when there is none (an empty function), from the tenancy's check-in readings with no usage;
// the current readings start from the previous ones; and the period the bill covers.
QVariantHash previousReadingColumns(const ValueOf& previousBill, const ValueOf& tenancy, int previousMonth,
                                    const std::optional<ReadingPeriod::Period>& period);

// The charge computation's inputs: readings, typed usages, replaced-meter flags and prices of the
// bill; switches, multipliers, loss rates and minimums of the tenancy-with-unit row; loss bases
// of login.ini (a missing one counts as 0). A price or loss base that is no number is the reason
// for none.
Result<UtilityCharges::Bill> chargeInputs(const ValueOf& bill, const ValueOf& tenancyWithUnit, const EstateRules& rules,
                                          double fixedWaterFee);
// The computed columns: usages, fees, loss fees, the multipliers used, total, amount due and paid;
// the falling-reading message when a reading is below the previous one.
Result<QVariantHash> chargeColumns(const UtilityCharges::Bill& inputs, const EstateRules& rules);

// The same on plain values, for work on many bills. A price as a bill holds it: none for an empty
// text or one that is no number.
using Prices = std::array<std::optional<double>, UtilityCharges::MeterCount>;
static_assert(EstateRules::MeterCount == UtilityCharges::MeterCount);
std::optional<double> priceIn(const QVariant& value);
// The inputs with their prices and loss bases; the first meter whose price or loss base is no
// number is the reason for none.
Result<UtilityCharges::Bill> priced(UtilityCharges::Bill inputs, const Prices& prices, const EstateRules& rules);
Result<UtilityCharges::Charges> charges(const UtilityCharges::Bill& inputs, const EstateRules& rules);

// What a save adds to a computed bill, from the month (yyyymm), the tenancy's settlement day and
// whether the bill is saved for the first time: the reading date and settlement day of the bill,
// and, on the first save of a month-end or first-of-month tenancy, its period moved as the office
// counts it.
struct SaveInputs {
    int month = 0;
    int settlementDay = 0; // the tenancy's jfdate
    bool firstSave = true;
    QDate from;            // cb_update
    QDate to;              // cb_thisdate
    QString settlementUsed; // jfdate1 so far
    double paid = 0;       // ssje, written in words (dxze)
    QString operatorName;
};
struct Saved {
    std::optional<QDate> from, to; // the period, where the save moves it
    QString settlementDay;         // jfdate1
    QDate readOn;                  // cbdatetime
    QString year, month;           // cb_year, cb_month
};
Saved saved(const SaveInputs& in);
QVariantHash savedColumns(const SaveInputs& in);
// The settlement day a new bill of the month starts with: the month's last day, two digits.
QString lastDayOfMonthText(int month);

// The meters among hot water, cold water, electricity and gas whose usage differs from the
// previous period's by more than the estate's limit (rs3, ls3, df3, mq3; 0: no check), by caption.
QStringList abnormalUsages(const ValueOf& bill, const EstateRules& rules);
// The same on plain values: usages and previous usages by meter slot.
QStringList abnormalUsages(const EstateRules& rules, const std::array<double, UtilityCharges::MeterCount>& usages,
                           const std::array<double, UtilityCharges::MeterCount>& previousUsages);

void apply(Dataset& bill, const QVariantHash& columns);

} // namespace UtilityBill
