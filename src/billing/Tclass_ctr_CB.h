#pragma once

#include <QString>

class Database;
class Dataset;
class Settings;

// The billing controller: scales monthly fees to one bill of a rent cycle, works out the rent a
// bill carries and prepares a rent bill from a unit's tenancy.
class Tclass_ctr_CB {
public:
    Tclass_ctr_CB(Database& db, const Settings& settings) : m_db(db), m_settings(settings) {}

    // Fee 0 and fee 01: nothing when the tenancy is exempt; the monthly amount when every unit is
    // billed monthly (iscb); otherwise the amount times the cycle's months.
    double ScaleFeeByCycle(bool exempt, const QString& cycle, double monthlyAmount) const;
    // The six custom fees, which have no exemption.
    double ScaleFeeByCycle(const QString& cycle, double monthlyAmount) const;
    // The fixed cold-water fee: as the fees, but a text that is no cycle gives 0.
    double ScaleFixedWaterFee(const QString& cycle, double monthlyAmount) const;

    // A whole cycle's rent when the unit's rent runs out in the bill month ("yyyymm") or sf_zj is
    // "0"; otherwise 0.
    double RentForMonth(int unitId, const QString& billMonth, const QString& cycle) const;

    // Fills the current row of a rent-bill dataset in insert state from the unit's tenancy, unit
    // and tenant. The row is not posted. False when the unit has no current tenancy.
    bool PrepareRentBill(int unitId, const QString& billMonth, Dataset& bill) const;

private:
    bool everyMonth() const;

    Database& m_db;
    const Settings& m_settings;
};
