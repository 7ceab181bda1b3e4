#pragma once

#include "framework/Result.h"

#include <functional>

class Database;
class Settings;

// 每月租金核算: one rent bill for every let unit due this calendar month and without a rent bill of
// this month yet, stamped with the month chosen, with the cycle's rent and fees, the arrears
// carried, the total and the rent-valid-until date once paid. The whole run is one transaction.
class RentAccounting {
public:
    RentAccounting(Database& db, const Settings& settings) : m_db(db), m_settings(settings) {}

    // The number of bills made; progress is told the bills done and the candidates now and then.
    Result<int> run(int billMonth, const QString& operatorName, const std::function<void(int done, int total)>& progress = {});

private:
    Database& m_db;
    const Settings& m_settings;
};
