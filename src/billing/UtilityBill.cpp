/*
 * Turns the rows of a unit, tenancy, tenant and earlier bill into the columns of a utility bill,
 * and works out its charges. Rows come in as ValueOf functions from a column name to a value, so a
 * query or a dataset can feed the same code. Results go out as a QVariantHash of column names to
 * values, which apply writes onto the bill's current row. Charges are computed in steps:
 * chargeInputs gathers readings, rates and switches, priced adds checked prices and loss bases,
 * and chargeColumns runs UtilityCharges::compute and lays out the result. saved and savedColumns
 * stamp the period and reading date, and abnormalUsages flags meters whose usage jumped.
 */
#include "billing/UtilityBill.h"

#include "data/Dataset.h"
#include "data/columns/TenantColumns.h"
#include "data/columns/UnitColumns.h"
#include "data/columns/UtilityBillColumns.h"
#include "framework/AmountInWords.h"
#include "framework/DateText.h"
#include "framework/NumberText.h"

#include <cmath>

namespace UtilityBill {
namespace {
using UtilityBillColumn::Meters;

// A price or loss base as a number; none for an empty text or one that is no number.
std::optional<double> numberIn(const QVariant& value)
{
    // A number stored as one reads as itself, as its text would.
    switch (value.typeId()) {
    // A value stored as a number is accepted only when IsWritableAmount allows it. Every other
    // type is read as text by NumberIn, so an empty or non-numeric text gives none.
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return IsWritableAmount(value.toDouble()) ? std::optional(value.toDouble()) : std::nullopt;
    default:
        break;
    }
    return NumberIn(value.toString());
}

QDate dateIn(const QVariant& value) { return QDate::fromString(value.toString().left(10), Qt::ISODate); }

// Accepts either a boolean true or the text "1" as on.
bool isOn(const QVariant& flag) { return flag.toBool() || flag.toString() == QLatin1String("1"); }

// The four main meters and the setting that holds each one's limit of usage change.
} // namespace

ValueOf valuesOf(const Dataset& dataset)
{
    // The dataset is held by reference and read at call time, so the function sees whatever row is
    // current when it is called, and the dataset must outlive it.
    return [&dataset](const QString& column) { return dataset.value(column); };
}

QVariantHash tenancyColumns(const ValueOf& tenancyWithUnit, const QString& cycle)
{
    QVariantHash columns;
    // Each meter's price column on the bill takes the unit's price for that meter.
    for (int slot = 0; slot < UtilityCharges::MeterCount; ++slot)
        columns.insert(UtilityBillColumn::names(slot).price, tenancyWithUnit(UtilityBillColumn::unitPrice(slot)));
    columns.insert(QStringLiteral("kh_id"), tenancyWithUnit(QStringLiteral("kh_id")));
    columns.insert(QStringLiteral("jfdate"), tenancyWithUnit(QStringLiteral("jfdate")));
    // zfdate keeps only the date part of the tenancy's startdate.
    columns.insert(QStringLiteral("zfdate"), dateIn(tenancyWithUnit(QStringLiteral("startdate"))));
    columns.insert(QStringLiteral("jzlx"), cycle);
    return columns;
}

QVariantHash termsColumns(const ValueOf& tenancyWithUnit, int month)
{
    // jfdate1 is the number of days in the bill month as two-digit text; month 4 of any year gives
    // "30".
    return {{QStringLiteral("enddate"), dateIn(tenancyWithUnit(QStringLiteral("enddate")))},
            {QStringLiteral("fwzj_new"), tenancyWithUnit(UnitColumn::Rent).toDouble()},
            {QStringLiteral("kh_id"), tenancyWithUnit(QStringLiteral("kh_id"))},
            {QStringLiteral("jfdate"), tenancyWithUnit(QStringLiteral("jfdate"))},
            {QStringLiteral("jfdate1"), lastDayOfMonthText(month)}};
}

QVariantHash contactColumns(const ValueOf& tenant)
{
    return {{QStringLiteral("lxr"), tenant(QStringLiteral("name"))},
            {QStringLiteral("qymc"), tenant(TenantColumn::Contact)},
            {QStringLiteral("lxdh"), tenant(TenantColumn::Phone)},
            {QStringLiteral("sfzh"), tenant(TenantColumn::IdNumber)}};
}

QVariantHash previousReadingColumns(const ValueOf& previousBill, const ValueOf& tenancy, int previousMonth,
                                    const std::optional<ReadingPeriod::Period>& period)
{
    // An empty ValueOf means there is no previous bill: readings then come from the tenancy and
    // previous usages are 0.
    const bool found = static_cast<bool>(previousBill);
    const ValueOf& source = found ? previousBill : tenancy;
    QVariantHash columns;
    columns.reserve(40);
    for (int slot = 0; slot < UtilityCharges::MeterCount; ++slot) {
        const UtilityBillColumn::MeterNames& meter = UtilityBillColumn::names(slot);
        const double reading = source(meter.reading).toDouble();
        columns.insert(meter.previous, reading);
        // The current reading is reset to the previous one, so until a new reading is entered the
        // meter shows no usage.
        columns.insert(meter.reading, reading);
        columns.insert(meter.previousUsage, found ? previousBill(meter.usage).toDouble() : 0.0);
    }
    columns.insert(QStringLiteral("upthismonth"), previousMonth);
    // The previous reading date is the previous bill's reading time, or failing that the tenancy's
    // check-in reading date.
    const QVariant readOn = found ? previousBill(QStringLiteral("cbdatetime")) : tenancy(QStringLiteral("cs_cb_date"));
    columns.insert(QStringLiteral("up_cbdatetime"), dateIn(readOn));
    // The period columns are written only when a period could be worked out; otherwise those
    // columns keep their values.
    if (period) {
        columns.insert(QStringLiteral("cb_update"), period->from);
        columns.insert(QStringLiteral("cb_thisdate"), period->to);
    }
    return columns;
}

std::optional<double> priceIn(const QVariant& value) { return numberIn(value); }

Result<UtilityCharges::Bill> priced(UtilityCharges::Bill inputs, const Prices& prices, const EstateRules& rules)
{
    for (int slot = 0; slot < UtilityCharges::MeterCount; ++slot) {
        const UtilityBillColumn::MeterNames& meter = UtilityBillColumn::names(slot);
        // Checked meter by meter in slot order. The first meter with no price or no loss base
        // stops pricing, and its caption and column name go into the message.
        if (!prices[slot])
            return Result<UtilityCharges::Bill>::failure(QStringLiteral("%1的单价（%2）为空或不是数值，请输入单价!")
                                                             .arg(rules.meterCaptions[slot], meter.price));
        if (!rules.lossBases[slot])
            return Result<UtilityCharges::Bill>::failure(QStringLiteral("%1的损耗基数（login.ini 中的 %2）不是数值，请改正后再抄表!")
                                                             .arg(rules.meterCaptions[slot], meter.lossBase));
        inputs.meters[slot].price = *prices[slot];
        inputs.meters[slot].lossBase = *rules.lossBases[slot];
    }
    // The whole-yuan setting travels with the inputs so that compute can apply it.
    inputs.wholeYuan = rules.wholeYuan;
    return inputs;
}

Result<UtilityCharges::Charges> charges(const UtilityCharges::Bill& inputs, const EstateRules& rules)
{
    const UtilityCharges::Outcome outcome = UtilityCharges::compute(inputs);
    if (outcome.charges)
        return *outcome.charges;
    // When compute gives no charges, it names the meter whose reading fell, and the message is
    // built from that meter and its caption.
    const UtilityCharges::Meter fallen = *outcome.fallingMeter;
    return Result<UtilityCharges::Charges>::failure(UtilityCharges::fallingReadingMessage(fallen, rules.meterCaptions[fallen]));
}

Result<UtilityCharges::Bill> chargeInputs(const ValueOf& bill, const ValueOf& tenancyWithUnit, const EstateRules& rules,
                                          double fixedWaterFee)
{
    UtilityCharges::Bill inputs;
    Prices prices;
    for (int slot = 0; slot < UtilityCharges::MeterCount; ++slot) {
        const UtilityBillColumn::MeterNames& meter = UtilityBillColumn::names(slot);
        prices[slot] = numberIn(bill(meter.price));
        UtilityCharges::MeterInput& in = inputs.meters[slot];
        in.reading = bill(meter.reading).toDouble();
        in.previous = bill(meter.previous).toDouble();
        in.typedUsage = bill(meter.usage).toDouble();
        in.replaced = isOn(bill(meter.replaced));
        in.multiplier = tenancyWithUnit(meter.multiplier).toDouble();
        in.lossRate = tenancyWithUnit(meter.lossRate).toDouble();
        in.minimum = tenancyWithUnit(meter.minimum).toDouble();
    }
    // The four off switches come from the tenancy-and-unit row, not from the bill.
    inputs.coldOff = isOn(tenancyWithUnit(QStringLiteral("isls")));
    inputs.hotOff = isOn(tenancyWithUnit(QStringLiteral("isrs")));
    inputs.powerOff = isOn(tenancyWithUnit(QStringLiteral("isdf")));
    inputs.gasOff = isOn(tenancyWithUnit(QStringLiteral("ismq")));
    inputs.fixedWaterFee = fixedWaterFee;
    inputs.rent = bill(QStringLiteral("fwzj")).toDouble();
    // Prices are read from the bill itself, so a price typed on the bill takes the place of the
    // unit's rate that tenancyColumns copied in.
    return priced(inputs, prices, rules);
}

Result<QVariantHash> chargeColumns(const UtilityCharges::Bill& inputs, const EstateRules& rules)
{
    const auto computed = charges(inputs, rules);
    if (!computed)
        return Result<QVariantHash>::failure(computed.error());
    QVariantHash columns;
    columns.reserve(64);
    for (int slot = 0; slot < UtilityCharges::MeterCount; ++slot) {
        const UtilityBillColumn::MeterNames& meter = UtilityBillColumn::names(slot);
        const UtilityCharges::MeterCharge& out = computed->meters[slot];
        columns.insert(meter.reading, out.reading);
        columns.insert(meter.previous, out.previous);
        columns.insert(meter.usage, out.usage);
        columns.insert(meter.fee, out.fee);
        // The loss fee and the unit multiplier are written only when compute gives them, so
        // otherwise those columns keep what the bill held.
        if (out.lossFee)
            columns.insert(meter.lossFee, *out.lossFee);
        if (out.takesUnitMultiplier)
            columns.insert(meter.multiplier, inputs.meters[slot].multiplier);
    }
    columns.insert(QStringLiteral("zj"), computed->total);
    columns.insert(QStringLiteral("ysje"), computed->due);
    columns.insert(QStringLiteral("ssje"), computed->paid);
    return columns;
}

Saved saved(const SaveInputs& in)
{
    // in.month is yyyymm: the year is the part above 100 and the month is the last two digits, so
    // 123407 splits into year 1234 and month 7.
    const int year = in.month / 100;
    const int month = in.month % 100;
    const QDate first(year, month, 1);
    Saved out;
    QString day;
    // A set settlement day is kept as it is. With none, the first save starts the period the day
    // after from, ends it at the end of to's month, and settles on the month's last day.
    if (in.settlementDay != 0) {
        day = QString::number(in.settlementDay);
    } else if (in.firstSave) {
        // A month-end tenancy's first bill covers the whole of the next month.
        if (in.from.isValid())
            out.from = in.from.addDays(1);
        if (in.to.isValid())
            out.to = DateText::EndOfMonth(in.to);
        day = QString::number(first.daysInMonth());
    }
    // A tenancy settled on day 1 ends its first period the day before to.
    if (in.settlementDay == 1 && in.firstSave && in.to.isValid())
        out.to = in.to.addDays(-1);
    // When neither case chose a day, as on a later save with no settlement day, the day already in
    // use is kept. If that text is not a number it reads as 0 and is clamped to day 1 below.
    out.settlementDay = day.isEmpty() ? in.settlementUsed : day;
    // A settlement day the month does not have (29–31) reads on the month's last day.
    out.readOn = QDate(year, month, std::clamp(out.settlementDay.toInt(), 1, first.daysInMonth()));
    out.year = QString::number(year);
    // The month becomes two-digit text, so 7 becomes "07".
    out.month = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    return out;
}

QVariantHash savedColumns(const SaveInputs& in)
{
    const Saved out = saved(in);
    QVariantHash columns{{QStringLiteral("iscb"), true},
                         {QStringLiteral("istrue"), true},
                         {QStringLiteral("jfdate1"), out.settlementDay},
                         {QStringLiteral("cbdatetime"), out.readOn},
                         {QStringLiteral("cb_year"), out.year},
                         {QStringLiteral("cb_month"), out.month},
                         {QStringLiteral("thismonth"), in.month},
                         {QStringLiteral("oprman_cb"), in.operatorName},
                         {QStringLiteral("dxze"), AmountInWords(in.paid)}};
    // The period columns are written only when saved set them, which happens only on a first save.
    if (out.from)
        columns.insert(QStringLiteral("cb_update"), *out.from);
    if (out.to)
        columns.insert(QStringLiteral("cb_thisdate"), *out.to);
    return columns;
}

QString lastDayOfMonthText(int month)
{
    // month/100 and month%100 split yyyymm into year and month, and the day count is padded to two
    // digits.
    return QStringLiteral("%1").arg(QDate(month / 100, month % 100, 1).daysInMonth(), 2, 10, QLatin1Char('0'));
}

QStringList abnormalUsages(const EstateRules& rules, const std::array<double, UtilityCharges::MeterCount>& usages,
                           const std::array<double, UtilityCharges::MeterCount>& previousUsages)
{
    QStringList meters;
    for (int slot = 0; slot < UtilityCharges::MeterCount; ++slot) {
        // A limit of 0 or less turns the check off for that meter. Otherwise a change above the
        // limit in either direction is flagged: with a limit of 50, a usage of 120 against 60 is
        // flagged, while 110 against 60 is not.
        const double limit = rules.usageLimits[slot];
        if (limit > 0 && std::abs(usages[slot] - previousUsages[slot]) > limit)
            meters << rules.meterCaptions[slot];
    }
    return meters;
}

QStringList abnormalUsages(const ValueOf& bill, const EstateRules& rules)
{
    std::array<double, UtilityCharges::MeterCount> usages{}, previousUsages{};
    for (int slot = 0; slot < UtilityCharges::MeterCount; ++slot) {
        // Compares this bill's usages with the previous usages that previousReadingColumns copied
        // onto the bill.
        usages[slot] = bill(UtilityBillColumn::names(slot).usage).toDouble();
        previousUsages[slot] = bill(UtilityBillColumn::names(slot).previousUsage).toDouble();
    }
    return abnormalUsages(rules, usages, previousUsages);
}

void apply(Dataset& bill, const QVariantHash& columns)
{
    // QHash has no set order, so the fields are written in no particular order, and no caller can
    // count on one column being set before another.
    for (auto column = columns.constBegin(); column != columns.constEnd(); ++column)
        bill.setField(column.key(), column.value());
}

} // namespace UtilityBill
