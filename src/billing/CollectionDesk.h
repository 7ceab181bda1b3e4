#pragma once

#include "framework/Result.h"
#include "runtime/EstateRules.h"

#include <QDate>

#include <functional>

class Dataset;

// One page of 租户交钱: the open rent bills or the open utility bills, their correction, late fees
// (rent bills) and collection.
class CollectionDesk {
public:
    enum class Page { Rent, Utility };

    CollectionDesk(Dataset& bills, Page page, const EstateRules& rules);
    CollectionDesk(Dataset&, Page, EstateRules&&) = delete; // the rules are held, not copied

    Page page() const { return m_page; }
    // The open bills, or those whose room number and internal code contain the texts.
    Status list(const QString& unitCode = {}, const QString& internalCode = {});
    Status edit();
    // The amount paid becomes the amount due; the bill is posted.
    Status save();
    Status remove(const Confirm& confirm, const QString& operatorName);
    void cancel();
    // A fee of the bill in edit state was left: its total and amounts again.
    void feeChanged();

    // The late fee of the current rent bill, or of every listed one, posted.
    Status applyLateFee(const QDate& today, const QString& operatorName);
    Status applyLateFees(const QDate& today, const QString& operatorName);

    // The payment dialog opens: the bill in edit state, dated today; what it offers to pay is kept.
    Status startCollecting(const QDate& today);
    // The amount paid was left: the remainder is what was offered less what is paid.
    void paidChanged();
    // Closes the bill (see Collection::collect), which then leaves the list without the list being
    // read again; the bill's id for its receipt.
    Result<int> collect(const QString& operatorName);

    static inline const QString NothingToEdit = QStringLiteral("没有可编辑的数据!");
    static inline const QString NothingToCollect = QStringLiteral("没有可收费的抄表记录!");

private:
    // beforeSaving runs in the saving's transaction once the fee is worked out.
    bool lateFeeOfCurrent(const QDate& today, const std::function<bool()>& beforeSaving);
    // Every listed bill's late fee in one transaction; bills collected, voided or deleted meanwhile
    // are left alone and named in leftAlone.
    Status lateFeesOfList(const QDate& today, const QString& operatorName, QStringList& leftAlone);
    // Why the current bill was left alone when another workstation had collected, voided or deleted
    // it meanwhile, ending with what was not done.
    QString changedMeanwhile(const QString& notDone) const;

    Dataset& m_bills;
    Page m_page;
    const EstateRules& m_rules;
    double m_offered = 0;
};
