#pragma once

#include "framework/Result.h"
#include "runtime/EstateRules.h"

#include <functional>

class Database;

// 每月租金核算: one rent bill for every let unit due this calendar month and without a rent bill of
// this month yet, stamped with the month chosen, with the cycle's rent and fees, the arrears
// carried, the total and the rent-valid-until date once paid. The whole run is one transaction.
class RentAccounting {
public:
    RentAccounting(Database& db, const EstateRules& rules) : m_db(db), m_rules(rules) {}
    RentAccounting(Database&, EstateRules&&) = delete; // the rules are held, not copied

    struct Made {
        int bills = 0;
        double due = 0; // the bills' amounts due together
    };

    // The bills made; progress is told the bills done and the candidates now and then.
    Result<Made> run(int billMonth, const QString& operatorName, const std::function<void(int done, int total)>& progress = {});

private:
    // The run's row of the operation log, in its transaction.
    bool logRun(int billMonth, const QString& operatorName, const Made& made);

    Database& m_db;
    const EstateRules& m_rules;
};
