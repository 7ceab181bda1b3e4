#pragma once

#include "framework/Result.h"

#include <QDate>
#include <QString>

class Database;

// One month of the estate's books in a few figures: the takings by kind, the expenses and refunds,
// the deposits held at the month's end, and how many unit-days stood vacant.
struct MonthSummary {
    QString month; // yyyy-MM
    double rent = 0;
    double utilities = 0;
    double lateFees = 0;
    double checkIns = 0;
    double supplementary = 0;
    double otherIncome = 0;
    double expenses = 0;
    double refunds = 0;
    double depositsHeld = 0;
    int units = 0;
    int vacantDays = 0;

    // The month of `day` as the estate's records stand.
    static Result<MonthSummary> of(Database& db, const QDate& day);
};
