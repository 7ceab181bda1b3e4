/*
 * Works out a rent bill's money from plain values. feesFor scales the unit's fees by the cycle and
 * takes the rent from rentForMonth. account adds the fees and the carried arrears, then works out
 * the period, settlement day and paid-until date. The two column builders feed these functions:
 * one from a tenancy row when a bill is prepared, one from prepared columns when it is accounted.
 * EstateRules decides whether bills are monthly or per cycle, whether every unit or only one whose
 * rent runs out is billed, and whether amounts round to whole yuan.
 */
#include "billing/RentBill.h"

#include "data/columns/BillColumns.h"
#include "data/columns/RentBillColumns.h"
#include "data/columns/TenancyColumns.h"
#include "data/columns/UnitColumns.h"
#include "framework/AmountInWords.h"
#include "framework/DateText.h"
#include "framework/Money.h"
#include "tenancy/RentTerms.h"

namespace RentBill {
namespace {
// Reads only the first ten characters, so a date or a date-time text both parse as an ISO date;
// any other text gives an invalid date.
QDate dateIn(const QVariant& value) { return QDate::fromString(value.toString().left(10), Qt::ISODate); }

// A flag is on when it converts to true or is the text "1".
bool isOn(const QVariant& flag) { return flag.toBool() || flag.toString() == QLatin1String("1"); }

QString column(QLatin1String name) { return QString(name); }
} // namespace

// With a 3-month cycle, a monthly 100 gives 300 unless every month is billed. A text with no month
// count counts as one month.
double scaled(const QString& cycle, double monthly, const EstateRules& rules)
{
    if (rules.everyMonth)
        return monthly;
    return monthly * RentTerms::cycleMonths(cycle).value_or(1);
}

// Returns a whole cycle's rent (1500 a month on a 3-month cycle gives 4500), with no monthly rule
// applied. It is charged only when paidUntil falls in the bill month, such as 2024-03-20 for
// 202403, or when every unit is billed. An invalid paidUntil never runs out.
double rentForMonth(double monthlyRent, const QDate& paidUntil, int month, const QString& cycle, const EstateRules& rules)
{
    const std::optional<int> months = RentTerms::cycleMonths(cycle);
    if (!months)
        return 0;
    const bool runsOut = paidUntil.isValid() && paidUntil.year() * 100 + paidUntil.month() == month;
    if (!runsOut && !rules.everyUnit)
        return 0;
    return monthlyRent * *months;
}

Fees feesFor(const Terms& terms, int month, const EstateRules& rules)
{
    // The multiplier is scaled applied to 1: it is 1 when every month is billed and the cycle's
    // months otherwise.
    const double factor = scaled(terms.cycle, 1, rules);
    Fees fees;
    fees.managementFee = terms.managementFeeExempt ? 0 : factor * terms.managementFee;
    fees.otherFee = terms.otherFeeExempt ? 0 : factor * terms.otherFee;
    fees.rent = rentForMonth(terms.rent, terms.paidUntil, month, terms.cycle, rules);
    for (std::size_t i = 0; i < fees.customFees.size(); ++i)
        fees.customFees[i] = factor * terms.customFees[i];
    return fees;
}

Account account(const Fees& fees, double carried, const QString& cycle, int payDay, int month, const EstateRules& rules)
{
    // The total is the rent, the six custom fees, both fees and the carried balance.
    double total = fees.rent;
    for (double fee : fees.customFees)
        total += fee;
    total += fees.managementFee;
    total += fees.otherFee;
    total += carried;
    Account bill;
    bill.total = RoundMoney(total, rules.wholeYuan);
    bill.due = RoundMoney(bill.total, rules.wholeYuan);
    bill.inWords = AmountInWords(bill.due);

    const QDate first(month / 100, month % 100, 1);
    bill.period = ReadingPeriod::covered(month, QString::number(payDay), cycle);
    bill.settlementDay = payDay;
    // Pay day 0 means month-end. The settlement day becomes the month's last day, the period
    // starts the day after it and ends at a month end. In 202402, from moves from 2024-02-29 to
    // 2024-03-01.
    if (payDay == 0) {
        bill.settlementDay = first.daysInMonth();
        if (bill.period) {
            bill.period->from = bill.period->from.addDays(1);
            bill.period->to = DateText::EndOfMonth(bill.period->to);
        }
    }
    // Kept within 1 and the month's length, so a settlement day of 31 in a 30-day month settles on
    // the 30th.
    bill.settled = QDate(first.year(), first.month(), std::clamp(bill.settlementDay, 1, first.daysInMonth()));
    // A month-end bill pays for the whole months after the bill month: its rent runs until the last of
    // them, counted from the first day after the settlement.
    const QDate base = payDay == 0 ? bill.settled.addDays(1) : bill.settled;
    const std::optional<QDate> paidUntil = RentTerms::NextDueDate(cycle, QString::number(payDay), base);
    // A daily cycle has no paid-until date, and neither does a cycle for which NextDueDate gives
    // no date.
    if (cycle != RentTerms::Daily && paidUntil)
        bill.paidUntil = *paidUntil;
    return bill;
}

QString lastDayOfMonth(int month)
{
    // Two digits; 202402 gives "29" and 202404 gives "30".
    return QStringLiteral("%1").arg(QDate(month / 100, month % 100, 1).daysInMonth(), 2, 10, QLatin1Char('0'));
}

// The settlement day starts here as the month's last day; accountedColumns later replaces it with
// the one worked out from the pay day.
QVariantHash preparedColumns(const UtilityBill::ValueOf& tenancyWithUnit, const UtilityBill::ValueOf& tenant, int month,
                             const EstateRules& rules)
{
    Terms terms;
    terms.cycle = tenancyWithUnit(column(BillColumn::Cycle)).toString();
    terms.rent = tenancyWithUnit(UnitColumn::Rent).toDouble();
    terms.managementFee = tenancyWithUnit(UnitColumn::ManagementFee).toDouble();
    terms.otherFee = tenancyWithUnit(UnitColumn::OtherFee).toDouble();
    terms.managementFeeExempt = isOn(tenancyWithUnit(column(TenancyColumn::ManagementFeeExempt)));
    terms.otherFeeExempt = isOn(tenancyWithUnit(column(TenancyColumn::OtherFeeExempt)));
    terms.paidUntil = dateIn(tenancyWithUnit(QStringLiteral("yxq")));
    for (std::size_t i = 0; i < terms.customFees.size(); ++i)
        terms.customFees[i] = tenancyWithUnit(column(BillColumn::CustomFees[i])).toDouble();
    const Fees fees = feesFor(terms, month, rules);
    QVariantHash columns{{column(BillColumn::ContractEnd), dateIn(tenancyWithUnit(column(BillColumn::ContractEnd)))},
                         {column(BillColumn::NewRent), terms.rent},
                         {column(BillColumn::TenantId), tenancyWithUnit(column(BillColumn::TenantId))},
                         {column(BillColumn::PayDay), tenancyWithUnit(column(BillColumn::PayDay))},
                         {column(BillColumn::SettlementDay), lastDayOfMonth(month)},
                         {column(BillColumn::Heads), tenancyWithUnit(column(TenancyColumn::Heads))},
                         {column(BillColumn::ManagementFee), fees.managementFee},
                         {column(BillColumn::OtherFee), fees.otherFee},
                         {column(RentBillColumn::ManagementFeeOfCycle), fees.managementFee},
                         {column(RentBillColumn::OtherFeeOfCycle), fees.otherFee},
                         {column(BillColumn::Rent), fees.rent}};
    for (std::size_t i = 0; i < fees.customFees.size(); ++i)
        columns.insert(column(BillColumn::CustomFees[i]), fees.customFees[i]);
    // Contact columns are added only when tenant is set.
    if (tenant)
        columns.insert(UtilityBill::contactColumns(tenant));
    return columns;
}

// Rebuilds the Fees from the prepared columns, where a missing column reads as 0, and runs
// account. Paid is preset to the amount due, and a date column is null where account gives no
// date.
QVariantHash accountedColumns(const QVariantHash& prepared, int month, const EstateRules& rules)
{
    const auto number = [&prepared](QLatin1String name) { return prepared.value(column(name)).toDouble(); };
    Fees fees;
    fees.rent = number(BillColumn::Rent);
    fees.managementFee = number(BillColumn::ManagementFee);
    fees.otherFee = number(BillColumn::OtherFee);
    for (std::size_t i = 0; i < fees.customFees.size(); ++i)
        fees.customFees[i] = number(BillColumn::CustomFees[i]);
    const QString cycle = prepared.value(column(BillColumn::Cycle)).toString();
    const Account bill = account(fees, number(BillColumn::Carried), cycle, prepared.value(column(BillColumn::PayDay)).toInt(),
                                 month, rules);
    return {{column(BillColumn::Total), bill.total},
            {column(BillColumn::Due), bill.due},
            {column(BillColumn::Paid), bill.due},
            {column(BillColumn::AmountInWords), bill.inWords},
            {column(BillColumn::PeriodFrom), bill.period ? QVariant(bill.period->from) : QVariant()},
            {column(BillColumn::PeriodTo), bill.period ? QVariant(bill.period->to) : QVariant()},
            {column(BillColumn::SettlementDay), QString::number(bill.settlementDay)},
            {column(BillColumn::Settled), bill.settled},
            {column(BillColumn::RentPaidUntil), bill.paidUntil ? QVariant(*bill.paidUntil) : QVariant()}};
}

} // namespace RentBill
