#pragma once

#include "framework/Result.h"
#include "runtime/EstateRules.h"
#include "runtime/Selections.h"

#include <QDate>

#include <array>
#include <functional>

class Database;
class Dataset;

// The end of a tenancy: the final readings priced like a bill's, the refund the deposit leaves after
// what is still owed, and the check-out itself — its record, the tenancy ended, the unit freed and
// its tenant unlinked, the unit's readings closed — all in one transaction.
class CheckOut {
public:
    static constexpr int MeterCount = 10;
    using Texts = std::array<QString, MeterCount>;

    // Where the final readings start: the tenant's last reading, or the check-in readings for a
    // daily tenant and before the first reading; and the balance the unit carries.
    struct LastReading {
        QString tenant;
        QString cycle;
        QDate readOn;
        std::array<double, MeterCount> readings{};
        double balance = 0;
    };

    struct FinalMeter {
        double previous = 0; // the reading the check-out starts from, whatever was typed over it
        double reading = 0;
        double usage = 0;
        double fee = 0;
    };
    using FinalMeters = std::array<FinalMeter, MeterCount>;

    static Result<LastReading> lastReading(Database& db, int unit);
    // The typed previous and final readings priced with the unit's meters; a box that holds no
    // number is named by its meter's caption and nothing is priced.
    static Result<FinalMeters> finalMeters(Database& db, int unit, const LastReading& last, const Texts& previous,
                                           const Texts& final, const std::function<QString(int slot)>& meterName);

    CheckOut(Dataset& record, const EstateRules& rules);
    CheckOut(Dataset&, EstateRules&&) = delete; // the rules are held, not copied

    // Starts the check-out record of the unit: readings and fees, the tenancy's deposit, the
    // unit's fixed charges, today's dates, and the refund.
    Status start(const SelectedUnit& unit, const LastReading& last, const FinalMeters& meters, const QString& operatorName);
    // An amount was left: the refund again.
    void amountsChanged();
    // Refused while the unit has a reading not yet collected; otherwise all or nothing.
    Status confirm();
    // The statement is printed after a check-out (dy_tf).
    bool printsStatement() const { return m_rules.printsCheckOutStatement; }

    // What the deposit leaves after rent, penalty, balance, meter fees and fixed charges.
    static double refund(const Dataset& record, bool wholeYuan);

private:
    Dataset& m_record;
    const EstateRules& m_rules;
};
