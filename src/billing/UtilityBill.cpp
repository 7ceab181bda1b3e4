#include "billing/UtilityBill.h"

#include "data/Dataset.h"
#include "data/columns/UtilityBillColumns.h"
#include "framework/AmountInWords.h"
#include "framework/DateText.h"
#include "runtime/Settings.h"

#include <cmath>

namespace UtilityBill {
namespace {
using UtilityBillColumn::Meters;

// A price or loss base as a number; none for an empty text or one that is no number.
std::optional<double> numberIn(const QVariant& value)
{
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

bool isOn(const QVariant& flag) { return flag.toBool() || flag.toString() == QLatin1String("1"); }

// The four main meters and the setting that holds each one's limit of usage change.
constexpr std::pair<UtilityCharges::Meter, const char*> UsageLimits[] = {
    {UtilityCharges::Hot, "rs3"}, {UtilityCharges::Cold, "ls3"}, {UtilityCharges::Power, "df3"}, {UtilityCharges::Gas, "mq3"}};
} // namespace

ValueOf valuesOf(const Dataset& dataset)
{
    return [&dataset](const QString& column) { return dataset.value(column); };
}

Result<UtilityCharges::Bill> chargeInputs(const ValueOf& bill, const ValueOf& tenancyWithUnit, const Settings& settings,
                                          double fixedWaterFee)
{
    UtilityCharges::Bill inputs;
    for (int slot = 0; slot < UtilityCharges::MeterCount; ++slot) {
        const UtilityBillColumn::Meter& meter = Meters[slot];
        const QString caption = settings.value(meter.captionKey);
        const std::optional<double> price = numberIn(bill(meter.price));
        if (!price)
            return Result<UtilityCharges::Bill>::failure(
                QStringLiteral("%1的单价（%2）为空或不是数值，请输入单价!").arg(caption, QString(meter.price)));
        const QString lossBaseText = settings.value(UtilityBillColumn::lossBase(slot)).trimmed();
        const std::optional<double> lossBase = lossBaseText.isEmpty() ? 0.0 : numberIn(lossBaseText);
        if (!lossBase)
            return Result<UtilityCharges::Bill>::failure(
                QStringLiteral("%1的损耗基数（login.ini 中的 %2）不是数值，请改正后再抄表!").arg(caption, UtilityBillColumn::lossBase(slot)));
        UtilityCharges::MeterInput& in = inputs.meters[slot];
        in.reading = bill(meter.reading).toDouble();
        in.previous = bill(meter.previous).toDouble();
        in.typedUsage = bill(meter.usage).toDouble();
        in.replaced = isOn(bill(meter.replaced));
        in.price = *price;
        in.multiplier = tenancyWithUnit(UtilityBillColumn::multiplier(slot)).toDouble();
        in.lossRate = tenancyWithUnit(UtilityBillColumn::lossRate(slot)).toDouble();
        in.minimum = tenancyWithUnit(UtilityBillColumn::minimum(slot)).toDouble();
        in.lossBase = *lossBase;
    }
    inputs.coldOff = isOn(tenancyWithUnit(QStringLiteral("isls")));
    inputs.hotOff = isOn(tenancyWithUnit(QStringLiteral("isrs")));
    inputs.powerOff = isOn(tenancyWithUnit(QStringLiteral("isdf")));
    inputs.gasOff = isOn(tenancyWithUnit(QStringLiteral("ismq")));
    inputs.fixedWaterFee = fixedWaterFee;
    inputs.rent = bill(QStringLiteral("fwzj")).toDouble();
    inputs.wholeYuan = settings.value(QStringLiteral("ismoney")) == QLatin1String("1");
    return inputs;
}

Result<QVariantHash> chargeColumns(const UtilityCharges::Bill& inputs, const Settings& settings)
{
    const UtilityCharges::Outcome outcome = UtilityCharges::compute(inputs);
    if (!outcome.charges) {
        const UtilityCharges::Meter fallen = *outcome.fallingMeter;
        return Result<QVariantHash>::failure(
            UtilityCharges::fallingReadingMessage(fallen, settings.value(Meters[fallen].captionKey)));
    }
    QVariantHash columns;
    for (int slot = 0; slot < UtilityCharges::MeterCount; ++slot) {
        const UtilityBillColumn::Meter& meter = Meters[slot];
        const UtilityCharges::MeterCharge& out = outcome.charges->meters[slot];
        columns.insert(meter.reading, out.reading);
        columns.insert(meter.previous, out.previous);
        columns.insert(meter.usage, out.usage);
        columns.insert(meter.fee, out.fee);
        if (out.lossFee)
            columns.insert(meter.lossFee, *out.lossFee);
        if (out.takesUnitMultiplier)
            columns.insert(UtilityBillColumn::multiplier(slot), inputs.meters[slot].multiplier);
    }
    columns.insert(QStringLiteral("zj"), outcome.charges->total);
    columns.insert(QStringLiteral("ysje"), outcome.charges->due);
    columns.insert(QStringLiteral("ssje"), outcome.charges->paid);
    return columns;
}

QVariantHash savedColumns(const SaveInputs& in)
{
    const int year = in.month / 100;
    const int month = in.month % 100;
    const QDate first(year, month, 1);
    QVariantHash columns{{QStringLiteral("iscb"), true}, {QStringLiteral("istrue"), true}};
    QString day;
    if (in.settlementDay != 0) {
        day = QString::number(in.settlementDay);
    } else if (in.firstSave) {
        // A month-end tenancy's first bill covers the whole of the next month.
        if (in.from.isValid())
            columns.insert(QStringLiteral("cb_update"), in.from.addDays(1));
        if (in.to.isValid())
            columns.insert(QStringLiteral("cb_thisdate"), DateText::EndOfMonth(in.to));
        day = QString::number(first.daysInMonth());
    }
    if (in.settlementDay == 1 && in.firstSave && in.to.isValid())
        columns.insert(QStringLiteral("cb_thisdate"), in.to.addDays(-1));
    const QString settlement = day.isEmpty() ? in.settlementUsed : day;
    columns.insert(QStringLiteral("jfdate1"), settlement);
    // A settlement day the month does not have (29–31) reads on the month's last day.
    const int readingDay = std::clamp(settlement.toInt(), 1, first.daysInMonth());
    columns.insert(QStringLiteral("cbdatetime"), QDate(year, month, readingDay));
    columns.insert(QStringLiteral("cb_year"), QString::number(year));
    columns.insert(QStringLiteral("cb_month"), QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')));
    columns.insert(QStringLiteral("thismonth"), in.month);
    columns.insert(QStringLiteral("oprman_cb"), in.operatorName);
    columns.insert(QStringLiteral("dxze"), AmountInWords(in.paid));
    return columns;
}

QStringList abnormalUsages(const ValueOf& bill, const Settings& settings)
{
    QStringList meters;
    for (const auto& [slot, key] : UsageLimits) {
        const double limit = settings.value(QString::fromLatin1(key)).toDouble();
        const UtilityBillColumn::Meter& meter = Meters[slot];
        if (limit > 0 && std::abs(bill(meter.usage).toDouble() - bill(meter.previousUsage).toDouble()) > limit)
            meters << settings.value(meter.captionKey);
    }
    return meters;
}

void apply(Dataset& bill, const QVariantHash& columns)
{
    for (auto column = columns.constBegin(); column != columns.constEnd(); ++column)
        bill.setField(column.key(), column.value());
}

} // namespace UtilityBill
