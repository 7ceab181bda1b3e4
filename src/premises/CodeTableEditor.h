#pragma once

#include "data/Operator.h"
#include "data/Tclass_ctr_Baseinfo.h"
#include "premises/CodeTablePages.h"

#include <functional>

class Database;
class Dataset;

// The behaviour of one register of the code-table editor, without its window: add, edit, save,
// cancel, delete, locks and the deposit offset, on the register's dataset.
class CodeTableEditor {
public:
    using ModeSwitch = Tclass_ctr_Baseinfo::ModeSwitch;

    CodeTableEditor(const CodeTablePage& page, Dataset& dataset, ModeSwitch toggleEditMode);

    const CodeTablePage& page() const { return m_page; }
    Status refresh();
    // who: works in the register; a new row may carry their name, a record locked by someone else is
    // refused, and the operators' register needs their 操作员管理 permission.
    Status add(const Operator& who);
    Status edit(const Operator& who);
    // newPassword: for operators, the password typed into the entry box ("" keeps the stored one).
    // An operator's row is saved together with its row of the operation log.
    Status save(const Operator& who, const QString& newPassword = {});
    void cancel();
    Status remove(const Operator& who, const Confirm& confirm);
    Status lock(const Operator& who);
    Status unlock(const Operator& who);
    // Takes the unit chosen in the unit dialog (booking deposits and other income): its id, code and
    // office, and for other income the current tenant and company (empty for a vacant unit).
    void unitPicked(int unitId, const QString& code, const QString& office);

    // Adds the offsetting row of the current booking deposit, after the user agrees.
    Status offsetDeposit(const Confirm& confirm);

    // The rows of a type list (kind 22 or 114) as text and id, for the type drop-downs.
    static QList<QPair<QString, QVariant>> typeChoices(Database& db, int kind);

private:
    // Success unless this is the operators' register and `who` may not manage operators.
    Status mayChange(const Operator& who) const;
    Status saveRow(const QString& newPassword, const std::function<bool()>& beforeSaving = {});
    // An operator's permissions as granted, and the changes of an edited operator, in words.
    QString granted() const;
    QString operatorChanges(const QString& newPassword) const;

    QString typeText(int kind, const QVariant& id);

    const CodeTablePage& m_page;
    Dataset& m_dataset;
    ModeSwitch m_toggle;
};
