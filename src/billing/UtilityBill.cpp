#include "billing/UtilityBill.h"

#include "data/Dataset.h"
#include "data/columns/TenantColumns.h"
#include "data/columns/UnitColumns.h"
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

QDate dateIn(const QVariant& value) { return QDate::fromString(value.toString().left(10), Qt::ISODate); }

bool isOn(const QVariant& flag) { return flag.toBool() || flag.toString() == QLatin1String("1"); }

// The four main meters and the setting that holds each one's limit of usage change.
constexpr std::pair<UtilityCharges::Meter, const char*> UsageLimits[] = {
    {UtilityCharges::Hot, "rs3"}, {UtilityCharges::Cold, "ls3"}, {UtilityCharges::Power, "df3"}, {UtilityCharges::Gas, "mq3"}};
} // namespace

ValueOf valuesOf(const Dataset& dataset)
{
    return [&dataset](const QString& column) { return dataset.value(column); };
}

QVariantHash tenancyColumns(const ValueOf& tenancyWithUnit, const QString& cycle)
{
    QVariantHash columns;
    for (int slot = 0; slot < UtilityCharges::MeterCount; ++slot)
        columns.insert(UtilityBillColumn::names(slot).price, tenancyWithUnit(UtilityBillColumn::unitPrice(slot)));
    columns.insert(QStringLiteral("kh_id"), tenancyWithUnit(QStringLiteral("kh_id")));
    columns.insert(QStringLiteral("jfdate"), tenancyWithUnit(QStringLiteral("jfdate")));
    columns.insert(QStringLiteral("zfdate"), dateIn(tenancyWithUnit(QStringLiteral("startdate"))));
    columns.insert(QStringLiteral("jzlx"), cycle);
    return columns;
}

QVariantHash termsColumns(const ValueOf& tenancyWithUnit, int month)
{
    const QDate first(month / 100, month % 100, 1);
    return {{QStringLiteral("enddate"), dateIn(tenancyWithUnit(QStringLiteral("enddate")))},
            {QStringLiteral("fwzj_new"), tenancyWithUnit(UnitColumn::Rent).toDouble()},
            {QStringLiteral("kh_id"), tenancyWithUnit(QStringLiteral("kh_id"))},
            {QStringLiteral("jfdate"), tenancyWithUnit(QStringLiteral("jfdate"))},
            {QStringLiteral("jfdate1"), QStringLiteral("%1").arg(first.daysInMonth(), 2, 10, QLatin1Char('0'))}};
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
    const bool found = static_cast<bool>(previousBill);
    const ValueOf& source = found ? previousBill : tenancy;
    QVariantHash columns;
    columns.reserve(40);
    for (int slot = 0; slot < UtilityCharges::MeterCount; ++slot) {
        const UtilityBillColumn::MeterNames& meter = UtilityBillColumn::names(slot);
        const double reading = source(meter.reading).toDouble();
        columns.insert(meter.previous, reading);
        columns.insert(meter.reading, reading);
        columns.insert(meter.previousUsage, found ? previousBill(meter.usage).toDouble() : 0.0);
    }
    columns.insert(QStringLiteral("upthismonth"), previousMonth);
    const QVariant readOn = found ? previousBill(QStringLiteral("cbdatetime")) : tenancy(QStringLiteral("cs_cb_date"));
    columns.insert(QStringLiteral("up_cbdatetime"), dateIn(readOn));
    if (period) {
        columns.insert(QStringLiteral("cb_update"), period->from);
        columns.insert(QStringLiteral("cb_thisdate"), period->to);
    }
    return columns;
}

Result<UtilityCharges::Bill> chargeInputs(const ValueOf& bill, const ValueOf& tenancyWithUnit, const Settings& settings,
                                          double fixedWaterFee)
{
    UtilityCharges::Bill inputs;
    for (int slot = 0; slot < UtilityCharges::MeterCount; ++slot) {
        const UtilityBillColumn::MeterNames& meter = UtilityBillColumn::names(slot);
        const std::optional<double> price = numberIn(bill(meter.price));
        if (!price)
            return Result<UtilityCharges::Bill>::failure(QStringLiteral("%1的单价（%2）为空或不是数值，请输入单价!")
                                                             .arg(settings.value(meter.captionKey), meter.price));
        const QString lossBaseText = settings.value(meter.lossBase).trimmed();
        const std::optional<double> lossBase = lossBaseText.isEmpty() ? 0.0 : numberIn(lossBaseText);
        if (!lossBase)
            return Result<UtilityCharges::Bill>::failure(QStringLiteral("%1的损耗基数（login.ini 中的 %2）不是数值，请改正后再抄表!")
                                                             .arg(settings.value(meter.captionKey), meter.lossBase));
        UtilityCharges::MeterInput& in = inputs.meters[slot];
        in.reading = bill(meter.reading).toDouble();
        in.previous = bill(meter.previous).toDouble();
        in.typedUsage = bill(meter.usage).toDouble();
        in.replaced = isOn(bill(meter.replaced));
        in.price = *price;
        in.multiplier = tenancyWithUnit(meter.multiplier).toDouble();
        in.lossRate = tenancyWithUnit(meter.lossRate).toDouble();
        in.minimum = tenancyWithUnit(meter.minimum).toDouble();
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
    columns.reserve(64);
    for (int slot = 0; slot < UtilityCharges::MeterCount; ++slot) {
        const UtilityBillColumn::MeterNames& meter = UtilityBillColumn::names(slot);
        const UtilityCharges::MeterCharge& out = outcome.charges->meters[slot];
        columns.insert(meter.reading, out.reading);
        columns.insert(meter.previous, out.previous);
        columns.insert(meter.usage, out.usage);
        columns.insert(meter.fee, out.fee);
        if (out.lossFee)
            columns.insert(meter.lossFee, *out.lossFee);
        if (out.takesUnitMultiplier)
            columns.insert(meter.multiplier, inputs.meters[slot].multiplier);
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
        const UtilityBillColumn::MeterNames& meter = UtilityBillColumn::names(slot);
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
