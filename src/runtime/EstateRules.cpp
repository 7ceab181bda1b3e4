#include "runtime/EstateRules.h"

#include "data/columns/UtilityBillColumns.h"
#include "framework/NumberText.h"
#include "runtime/Settings.h"

namespace {
constexpr const char* UsageLimitKeys[] = {"rs3", "ls3", "df3", "mq3"};

// Only the exact text "1" counts as on; "true" or " 1" is off.
bool isOn(const Settings& settings, const char* key) { return settings.value(QLatin1String(key)) == QLatin1String("1"); }

// A missing or non-numeric setting reads as 0.
double numberOf(const Settings& settings, const char* key) { return settings.value(QLatin1String(key)).toDouble(); }
} // namespace

EstateRules EstateRules::of(const Settings& settings)
{
    EstateRules rules;
    rules.wholeYuan = isOn(settings, "ismoney");
    rules.everyMonth = isOn(settings, "iscb");
    // This switch is inverted: it is on only when sf_zj is exactly "0", so an empty setting leaves
    // it off.
    rules.everyUnit = settings.value(QStringLiteral("sf_zj")) == QLatin1String("0");
    rules.printsCheckOutStatement = isOn(settings, "dy_tf");
    rules.defaultPayDay = settings.value(QStringLiteral("mrjz"));
    rules.lateFee = {numberOf(settings, "fday"), numberOf(settings, "znl"), numberOf(settings, "start_n"),
                     numberOf(settings, "khbh")};
    for (int slot = 0; slot < MeterCount; ++slot) {
        const UtilityBillColumn::MeterNames& meter = UtilityBillColumn::names(slot);
        rules.meterCaptions[slot] = settings.value(meter.captionKey);
        const QString lossBase = settings.value(meter.lossBase).trimmed();
        // A blank loss base is 0; otherwise the slot holds whatever NumberIn makes of the text.
        rules.lossBases[slot] = lossBase.isEmpty() ? 0.0 : NumberIn(lossBase);
    }
    // Only the first four slots are set; the other six keep the 0 from value initialisation.
    for (std::size_t slot = 0; slot < std::size(UsageLimitKeys); ++slot)
        rules.usageLimits[slot] = numberOf(settings, UsageLimitKeys[slot]);
    return rules;
}
