/*
 * Works out what a new tenancy pays at check-in. unitFees reads the unit's eight fee amounts and
 * the flags that charge them at check-in. compute turns the cycle, rent, dates and pay day into
 * days charged, entry rent, per-fee amounts and a rounded total. ComputeEntryCharges takes its
 * inputs from a tenancy row, runs compute and writes the results back. total re-adds the amounts
 * as they stand in the row.
 */
#include "tenancy/EntryCharges.h"

#include "data/Database.h"
#include "data/Dataset.h"
#include "data/columns/TenancyColumns.h"
#include "data/columns/UnitColumns.h"
#include "framework/Money.h"
#include "tenancy/RentTerms.h"

#include <QSqlQuery>

namespace EntryCharges {
namespace {
// The three tables are aligned by index: tenancy fee column i receives unit amount i, gated by
// unit flag i.
const char* const FeeColumns[8] = {"rzds", "rzqt", "field1", "field2", "field3", "field4", "field5", "field6"};
constexpr QLatin1String UnitAmounts[8] = {UnitColumn::ManagementFee, UnitColumn::OtherFee,  QLatin1String("field1"),
                                          QLatin1String("field2"),   QLatin1String("field3"), QLatin1String("field4"),
                                          QLatin1String("field5"),   QLatin1String("field6")};
constexpr QLatin1String UnitFlags[8] = {UnitColumn::ManagementFeeAtCheckIn, UnitColumn::OtherFeeAtCheckIn,
                                        QLatin1String("is_field1"),          QLatin1String("is_field2"),
                                        QLatin1String("is_field3"),          QLatin1String("is_field4"),
                                        QLatin1String("is_field5"),          QLatin1String("is_field6")};
} // namespace

UnitFees unitFees(Database& db, int unitId)
{
    UnitFees fees;
    QSqlQuery unit;
    SqlStatement statement(QStringLiteral("select * from baseinfo where flag = 4 and id = :id"));
    if (!db.run(unit, statement.bind(QStringLiteral("id"), unitId)) || !unit.next())
        return fees;
    for (int i = 0; i < 8; ++i) {
        fees.monthly[i] = unit.value(QString(UnitAmounts[i])).toString().toDouble();
        fees.charged[i] = unit.value(QString(UnitFlags[i])).toBool();
    }
    return fees;
}

Charges compute(const Inputs& in)
{
    Charges out;
    const bool daily = in.cycle == RentTerms::Daily;
    const std::optional<int> months = RentTerms::cycleMonths(in.cycle);
    const bool monthBased = months.has_value() && !daily;
    // k counts the whole months after the first; for example, quarterly gives 2.
    const int k = monthBased ? *months - 1 : 0;

    // Pay day 0 stands for the last day of the start month.
    const int payDay = in.payDay != 0 ? in.payDay : in.start.daysInMonth(); // not clamped to the month here
    // For cycles that are not month-based, rent is charged per day over start to end, or one day
    // when they are equal.
    if (in.end == in.start) {
        out.rent = in.rent;
    } else {
        out.days = static_cast<int>(in.start.daysTo(in.end));
        out.rent = out.days * in.rent;
    }
    const int a = in.start.daysInMonth();
    const int d = in.start.day();
    int s = 0;
    if (d == payDay) {
        s = a;
        if (monthBased)
            out.rent = in.rent * *months;
    } else {
        // s is the number of days from the start through the pay day, inclusive. For example, a
        // start on the 10th in a 30-day month with pay day 25 gives 16, and a start on the 28th
        // with pay day 5 gives 30-28+5+1 = 8. A quarterly rent of 3000 with s 16 then gives
        // 3000*16/30 + 3000*2 = 7600.
        s = d < payDay ? payDay - d + 1 : a - d + payDay + 1;
        if (monthBased)
            out.rent = in.rent * s / a + in.rent * k;
    }
    for (int i = 0; i < 8; ++i) {
        const double v = in.fees.monthly[i];
        if (!in.fees.charged[i])
            out.fees[i] = 0;
        else if (daily || !monthBased)
            out.fees[i] = v;
        else
            out.fees[i] = k * v + v * s / a;
        out.fees[i] = RoundMoney(out.fees[i], in.wholeYuan);
    }
    out.rent = RoundMoney(out.rent, in.wholeYuan);
    // Daily keeps the day count from the dates; other cycles report s.
    if (!daily)
        out.days = s;
    double sum = in.deposits + out.rent;
    for (double fee : out.fees)
        sum += fee;
    out.total = RoundMoney(sum, in.wholeYuan);
    return out;
}

double total(const Dataset& tenancy, bool wholeYuan)
{
    double sum = tenancy.number(TenancyColumn::DepositTotal) + tenancy.number(TenancyColumn::EntryRent);
    for (const char* column : FeeColumns)
        sum += tenancy.number(QString::fromLatin1(column));
    return RoundMoney(sum, wholeYuan);
}

void ComputeEntryCharges(const QString& cycle, Dataset& tenancy, bool wholeYuan)
{
    Inputs in;
    in.cycle = cycle;
    in.rent = tenancy.number(TenancyColumn::Rent);
    in.start = tenancy.date(TenancyColumn::Start);
    in.end = tenancy.date(TenancyColumn::End);
    in.payDay = tenancy.integer(TenancyColumn::PayDay);
    in.deposits = tenancy.number(TenancyColumn::DepositTotal);
    in.wholeYuan = wholeYuan;
    in.fees = unitFees(tenancy.database(), tenancy.integer(TenancyColumn::UnitId));
    // Without a valid start nothing is written, and the row keeps its amounts.
    if (!in.start.isValid())
        return;
    if (!in.end.isValid())
        in.end = in.start;
    const Charges out = compute(in);
    tenancy.setField(TenancyColumn::DaysCharged, out.days);
    tenancy.setField(TenancyColumn::EntryRent, out.rent);
    for (int i = 0; i < 8; ++i)
        tenancy.setField(QString::fromLatin1(FeeColumns[i]), out.fees[i]);
    tenancy.setField(TenancyColumn::Received, out.total);
    tenancy.setField(TenancyColumn::Due, out.total);
}

} // namespace EntryCharges
