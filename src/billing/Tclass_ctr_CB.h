#pragma once

#include "framework/Result.h"
#include "runtime/EstateRules.h"

#include <QString>

class Database;
class Dataset;

// The billing controller: scales monthly fees to one bill of a rent cycle, works out the rent a
// bill carries, prepares a rent bill from a unit's tenancy, and fills and computes a utility bill.
// The bill methods work on the current row of a bill dataset in insert or edit state; they never
// post it.
class Tclass_ctr_CB {
public:
    Tclass_ctr_CB(Database& db, const EstateRules& rules) : m_db(db), m_rules(rules) {}
    Tclass_ctr_CB(Database&, EstateRules&&) = delete; // the rules are held, not copied

    // Fee 0 and fee 01: nothing when the tenancy is exempt; the monthly amount when every unit is
    // billed monthly (iscb); otherwise the amount times the cycle's months.
    double ScaleFeeByCycle(bool exempt, const QString& cycle, double monthlyAmount) const;
    // The six custom fees, which have no exemption.
    double ScaleFeeByCycle(const QString& cycle, double monthlyAmount) const;
    // The fixed cold-water fee: as the fees, but a text that is no cycle gives 0 unless every month is
    // billed.
    double ScaleFixedWaterFee(const QString& cycle, double monthlyAmount) const;

    // A whole cycle's rent when the unit's rent runs out in the bill month ("yyyymm") or sf_zj is
    // "0"; otherwise 0.
    double RentForMonth(int unitId, const QString& billMonth, const QString& cycle) const;

    // Fills the current row of a rent-bill dataset in insert state from the unit's tenancy, unit
    // and tenant. The row is not posted. False when the unit has no current tenancy.
    bool PrepareRentBill(int unitId, const QString& billMonth, Dataset& bill) const;

    // Utility bills (table cb); billMonth is yyyymm.
    // The previous readings and usages (from the bill one rent cycle back, else the month before,
    // else the tenancy's check-in readings), the period the bill covers, and the current readings
    // reset to the previous ones. Nothing for an empty settlement day.
    void FillPreviousReadings(Dataset& bill, int billMonth, int unitId, const QString& settlementDay,
                              const QString& cycle) const;
    // The fixed cold-water fee of a bill: the amount, scaled as the fees, when water is charged per
    // head and the tenancy is not exempt from it; otherwise 0.
    double FixedWaterFee(bool perHead, bool notCharged, const QString& cycle, double amount) const;
    void CopyTenantContact(Dataset& bill, int tenantId) const;
    // Usages, fees, total, amount due and amount paid from the readings, the bill's prices and the
    // unit's rates. Nothing is written when a reading fell or a price or loss base is no number.
    Status ComputeUtilityCharges(Dataset& bill, double fixedWaterFee) const;
    // The tenancy, tenant and unit columns of the bill, then ComputeUtilityCharges.
    Status PrepareUtilityBill(Dataset& bill, int unitId, int billMonth) const;

    const EstateRules& rules() const { return m_rules; }

private:
    Database& m_db;
    const EstateRules& m_rules;
};
