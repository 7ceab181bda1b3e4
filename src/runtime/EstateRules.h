#pragma once

#include <QString>

#include <array>
#include <optional>

class Settings;

// The estate's settings the money logic works by, read once from the settings as typed values.
// Check-in, check-out, collection, rent bills and utility bills take this value, never the
// settings by key.
struct EstateRules {
    static constexpr int MeterCount = 10;

    bool wholeYuan = false;               // ismoney: amounts rounded to whole yuan
    bool everyMonth = false;              // iscb: every unit read and billed monthly, whatever its cycle
    bool everyUnit = false;               // sf_zj "0": every let unit billed every month, due or not
    bool printsCheckOutStatement = false; // dy_tf
    QString defaultPayDay;                // mrjz: a new tenancy's pay day

    struct LateFee {
        double rentFreeDays = 0;   // fday
        double rentRate = 0;       // znl: per day of arrears, of the rent
        double chargeFreeDays = 0; // start_n
        double chargeRate = 0;     // khbh: per day of arrears, of the other charges
    } lateFee;

    // By meter slot: the caption, the loss base (none for a setting that is no number; an empty
    // setting is 0) and the usage change between periods that counts as abnormal (hot and cold
    // water, electricity and gas; 0: no check).
    std::array<QString, MeterCount> meterCaptions;
    std::array<std::optional<double>, MeterCount> lossBases{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    std::array<double, MeterCount> usageLimits{};

    static EstateRules of(const Settings& settings);
};
