#pragma once

#include <QDate>
#include <QString>

class Database;
class Dataset;

// The charges a new tenancy pays at check-in: the rent up to the first pay day (or a whole cycle
// when it starts on the pay day), the fees the unit charges at check-in, and the total due.
namespace EntryCharges {

struct UnitFees {
    double monthly[8] = {};  // fee 0, fee 01, custom fees 1..6
    bool charged[8] = {};    // expand21, expand22, is_field1..6
};
UnitFees unitFees(Database& db, int unitId);

struct Inputs {
    QString cycle;
    double rent = 0; // per month, per day for the daily cycle
    QDate start;
    QDate end;
    int payDay = 0;
    double deposits = 0;
    bool wholeYuan = false;
    UnitFees fees;
};

struct Charges {
    int days = 0;       // rzfzts
    double rent = 0;    // yjfy
    double fees[8] = {}; // rzds, rzqt, field1..6
    double total = 0;   // hj and ysje
};

Charges compute(const Inputs& in);

// The total due from the amounts as they stand in the tenancy row.
double total(const Dataset& tenancy, bool wholeYuan);

// Recomputes rzfzts, yjfy, the fees, hj and ysje of a tenancy row in edit or insert state.
void ComputeEntryCharges(const QString& cycle, Dataset& tenancy, bool wholeYuan);

} // namespace EntryCharges
