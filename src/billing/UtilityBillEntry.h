#pragma once

#include "framework/Result.h"
#include "runtime/Selections.h"

class Dataset;
class Tclass_ctr_CB;

// Recording a unit's meter readings for a month as its utility bill: a new bill or an open one
// edited, the unit and month chosen, the previous readings fetched, and the save that checks,
// computes and writes the bill, with a price changed on it carried back to the unit once the clerk
// confirms it, in one transaction.
class UtilityBillEntry {
public:
    UtilityBillEntry(Dataset& bills, const Tclass_ctr_CB& billing);

    // The open bills, or those whose room number and internal code contain the texts.
    Status list(const QString& unitCode = {}, const QString& internalCode = {});
    // A new bill of this month, dated today.
    Status startNew();
    // The operator may edit the current bill unless another operator has locked it.
    Status edit(const QString& operatorName);
    bool isNew() const { return m_new; }

    // Takes the chosen unit and fills the bill for it.
    Status unitChosen(const SelectedUnit& unit);
    // The unit or the month changed: the tenancy's prices and terms and the previous readings.
    Status unitOrMonthChanged();
    // 重取前刻度: the previous readings again.
    Status fetchPreviousAgain();
    // The month the bill's year and month make (yyyymm); 0 when they make none.
    int month() const;

    // The bill's charges worked out from the readings as they stand, so that the amount shows
    // before saving; when they cannot be worked out yet the amount due is blank.
    Status preview();
    // Checks and saves as the operator's; an abnormal usage is confirmed first, and a price changed
    // on the bill becomes the unit's only when confirmed. Stays in its state when refused.
    Status save(const Confirm& confirm, const QString& operatorName);
    void cancel();
    Status remove(const Confirm& confirm, const QString& operatorName);

    static inline const QString OneReadingPerMonth =
        QStringLiteral("一个房号,一个月只能抄表一次，如果是退房，请在退房的地方输入抄表刻度！");

private:
    Status checkBeforeSave(int unitId, int billMonth) const;
    // The meters whose price on the bill differs from the unit's, as "热水 25 → 31".
    QStringList changedPrices() const;
    bool billExists(int unitId, int billMonth) const;

    Dataset& m_bills;
    const Tclass_ctr_CB& m_billing;
    bool m_new = false;
};
