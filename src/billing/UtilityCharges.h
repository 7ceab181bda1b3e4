#pragma once

#include <QString>

#include <array>
#include <optional>

// The charge computation of a utility bill, on plain values: readings become usages, usages fees,
// fees the bill's total and amount due. Nothing is written unless every meter passed its check.
namespace UtilityCharges {

// The ten meters in the bill's slot order.
enum Meter { Hot, Cold, Power, Gas, Extra1, Extra2, Extra3, Extra4, Extra5, Extra6, MeterCount };

// One meter as the bill and the unit give it.
struct MeterInput {
    double reading = 0;  // this period's position
    double previous = 0; // the previous period's position
    double typedUsage = 0; // the usage typed by hand, used when the meter was replaced
    bool replaced = false;
    double price = 0; // the bill's price
    double multiplier = 0;
    double lossRate = 0;
    double minimum = 0;
    double lossBase = 0;
};

struct Bill {
    std::array<MeterInput, MeterCount> meters;
    // The tenancy's switches: a service switched off is not charged (hot water takes the six extra
    // meters with it).
    bool coldOff = false, hotOff = false, powerOff = false, gasOff = false;
    double fixedWaterFee = 0; // cold water per head instead of by meter when not 0
    double rent = 0;          // the rent the bill carries (fwzj)
    bool wholeYuan = false;   // the ismoney setting
};

struct MeterCharge {
    double reading = 0;
    double previous = 0;
    double usage = 0;
    double fee = 0;
    std::optional<double> lossFee;    // none: a meter switched off leaves the bill's loss fee as it is
    bool takesUnitMultiplier = false; // the bill's multiplier column is set from the unit's
};

struct Charges {
    std::array<MeterCharge, MeterCount> meters;
    double total = 0; // zj
    double due = 0;   // ysje
    double paid = 0;  // ssje, preset to the amount due
};

struct Outcome {
    std::optional<Charges> charges;
    std::optional<Meter> fallingMeter; // the first meter whose reading is below the previous one
};

Outcome compute(const Bill& bill);

// A meter at check-out, priced as on a bill without a loss base: the minimum replaces any smaller
// usage, so a reading that fell is charged the minimum (nothing without one).
MeterCharge finalCharge(const MeterInput& meter);

// The message for a reading below the previous one; caption is the meter's name from fields.ini.
QString fallingReadingMessage(Meter meter, const QString& caption);

} // namespace UtilityCharges
