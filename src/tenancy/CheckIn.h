#pragma once

#include "framework/Result.h"
#include "runtime/EstateRules.h"
#include "runtime/Selections.h"

class Dataset;

// A new tenancy of a vacant unit: its defaults, the unit's rent and deposits, the last check-out
// readings, the entry charges and dates, and the save that lets the unit.
class CheckIn {
public:
    CheckIn(Dataset& tenancy, const EstateRules& rules);
    CheckIn(Dataset&, EstateRules&&) = delete; // the rules are held, not copied

    // Starts the new tenancy row for the unit.
    Status start(const SelectedUnit& unit);
    // A date was left: entry charges and dates again.
    void termsChanged();
    // The pay day was left: as a date, when it is a day 0..31; otherwise nothing is recomputed and
    // the range is the reason (text that is no number at all is the number check's to tell).
    Status payDayChanged();
    // The cycle was chosen.
    void cycleChanged();
    // A fee or the rent charged was left: the total due again.
    void amountsChanged();
    void depositsChanged();
    // The amount received was left: what is still owed.
    void receivedChanged();
    void tenantChosen(const SelectedTenant& tenant);
    // Whether the unit has a price for any of its main meters (hot and cold water, power, gas):
    // without one its readings would be charged nothing.
    bool unitHasMeterPrices() const;
    static inline const QString NoMeterPrices =
        QStringLiteral("该房间还没有设置水电单价，入住后抄表的水电费将为0。是否仍然入住？（可以先在房屋信息里设置单价）");
    // Checks, then lets the unit, links the tenant and posts the tenancy registered by the operator,
    // in one transaction.
    Status save(const QString& operatorName);

private:
    void updateDates();

    Dataset& m_tenancy;
    const EstateRules& m_rules;
};
