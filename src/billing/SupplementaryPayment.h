#pragma once

#include "data/Operator.h"
#include "data/SqlStatement.h"
#include "framework/Result.h"
#include "runtime/Selections.h"

#include <QDate>

class Dataset;

// A payment between billing cycles (table bfy): a deposit, rent ahead, a utility charge, a fee, a
// late fee or part of the balance the unit carries. A new payment starts from that balance, and
// saving it writes what is left back to the unit in the same transaction. A correction works out
// what is left again and moves the unit's balance by the difference; corrections and deletions are
// written to the operation log.
class SupplementaryPayment {
public:
    explicit SupplementaryPayment(Dataset& payments);

    // The payments of the days from..to whose room number and tenant name contain the texts.
    static SqlStatement payments(const QString& unitCode, const QString& tenantName, const QDate& from, const QDate& to);
    Status search(const QString& unitCode, const QString& tenantName, const QDate& from, const QDate& to);

    // A new payment of today with every amount 0.
    Status startNew(const QDate& today);
    // The unit it is for: the balance the unit carries now, its tenant and company.
    Status unitChosen(const SelectedUnit& unit);
    // An amount was left: the amount received becomes everything owed, nothing left.
    void amountChanged();
    // The amount received was left: what is left unpaid.
    void receivedChanged();
    Status save(const Operator& who);
    void cancel();
    Status edit(const Operator& who);
    Status remove(const Operator& who, const Confirm& confirm);

    static const QStringList& amountColumns();

private:
    double owed() const;
    Status saveCorrection(const Operator& who);

    Dataset& m_payments;
};
