/*
 * Turns one bill's plain meter inputs into usages, fees, a total and an amount due, with no
 * database or UI involved. compute goes group by group (cold, the hot group, power, gas). It stops
 * at the first reading that fell and then returns only that meter. finalCharge prices a single
 * meter on its own, and fallingReadingMessage words the error.
 */
#include "billing/UtilityCharges.h"

#include "framework/Money.h"

namespace UtilityCharges {
namespace {
using Extended = long double;

// Step 1: the usage from the readings, or the typed usage of a replaced meter; none when the
// reading fell.
std::optional<double> usageOf(const MeterInput& meter)
{
    // A replaced meter's typed usage is taken as it is, without comparing readings.
    if (meter.replaced)
        return meter.typedUsage;
    const double difference = meter.reading - meter.previous;
    if (difference < 0)
        return std::nullopt;
    return difference;
}

// Steps 2 to 4 on a usage: the minimum, the loss fee on loss base plus usage, and the fee.
void charge(const MeterInput& meter, double usage, MeterCharge& out, bool withFee = true)
{
    // The minimum replaces any smaller usage: a usage of 3 with a minimum of 5 is charged as 5.
    out.usage = usage < meter.minimum ? meter.minimum : usage;
    // Loss fee = price × (loss base + usage) × loss rate × multiplier, kept in long double until
    // the end. For example, price 2, base 10, usage 5, rate 0.1 and multiplier 1 give 3. The fee
    // adds 2×5×1, for 13.
    const Extended loss = Extended(meter.price) * ((Extended(meter.lossBase) + out.usage) * meter.lossRate) * meter.multiplier;
    out.lossFee = static_cast<double>(loss);
    if (withFee)
        out.fee = static_cast<double>(loss + Extended(meter.price) * out.usage * meter.multiplier);
}

// Every meter starts as read, with no usage, fee or loss fee, until its service decides more.
MeterCharge asRead(const MeterInput& meter) { return {meter.reading, meter.previous, 0, 0, std::nullopt, false}; }

// All zero with no loss fee, so a switched-off meter adds nothing and leaves the bill's loss fee
// column as it is.
MeterCharge switchedOff() { return {}; }
} // namespace

Outcome compute(const Bill& bill)
{
    const auto& in = bill.meters;
    Charges out;
    for (int m = 0; m < MeterCount; ++m)
        out.meters[m] = asRead(in[m]);

    if (bill.coldOff) {
        out.meters[Cold] = switchedOff();
    } else if (bill.fixedWaterFee != 0) {
        charge(in[Cold], 0, out.meters[Cold], false);
        out.meters[Cold].fee = bill.fixedWaterFee;
    } else {
        const auto usage = usageOf(in[Cold]);
        if (!usage)
            return {std::nullopt, Cold};
        out.meters[Cold].takesUnitMultiplier = true;
        charge(in[Cold], *usage, out.meters[Cold]);
    }

    static constexpr Meter hotGroup[] = {Hot, Extra1, Extra2, Extra3, Extra4, Extra5, Extra6};
    if (bill.hotOff) {
        for (Meter m : hotGroup)
            out.meters[m] = switchedOff();
    } else {
        std::array<double, MeterCount> usages{};
        // Every hot-group reading is checked before any of them is charged.
        for (Meter m : hotGroup) {
            const auto usage = usageOf(in[m]);
            if (!usage)
                return {std::nullopt, m};
            usages[m] = *usage;
        }
        for (Meter m : hotGroup) {
            out.meters[m].takesUnitMultiplier = true;
            charge(in[m], usages[m], out.meters[m]);
        }
    }

    // Power and then gas, each on its own switch.
    for (const auto& [meter, off] : {std::pair{Power, bill.powerOff}, std::pair{Gas, bill.gasOff}}) {
        if (off) {
            out.meters[meter] = switchedOff();
            continue;
        }
        const auto usage = usageOf(in[meter]);
        if (!usage)
            return {std::nullopt, meter};
        out.meters[meter].takesUnitMultiplier = true;
        charge(in[meter], *usage, out.meters[meter]);
    }

    // The total starts from the rent; each meter's fee already includes its loss fee.
    Extended total = bill.rent;
    for (Meter m : {Gas, Cold, Hot, Power, Extra1, Extra2, Extra3, Extra4, Extra5, Extra6})
        total += out.meters[m].fee;
    out.total = RoundMoney(static_cast<double>(total), bill.wholeYuan);
    out.due = RoundMoney(out.total, bill.wholeYuan);
    // Paid is preset to the amount due.
    out.paid = out.due;
    return {out, std::nullopt};
}

MeterCharge finalCharge(const MeterInput& meter)
{
    MeterCharge out = asRead(meter);
    // A reading that fell gives a negative usage, which charge raises to the minimum.
    charge(meter, meter.reading - meter.previous, out);
    return out;
}

QString fallingReadingMessage(Meter meter, const QString& caption)
{
    // Cold water's message has no brackets around the caption; every other meter's message has
    // them.
    if (meter == Cold)
        return caption + QStringLiteral("刻度本月刻度不能小于上月或初始刻度,请核对!");
    return QStringLiteral("(") + caption + QStringLiteral("刻度)本月刻度不能小于上月或初始刻度,请核对!");
}

} // namespace UtilityCharges
