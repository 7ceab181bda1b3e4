/*
 * Carries out the record actions of a code-table window on its Dataset and calls the window's mode
 * switch after each successful change. One shared instance keeps the code a row had when editing
 * began. EditRecord records that code and SaveRecord passes it to the uniqueness check for edits,
 * so EditRecord must come before SaveRecord on an existing row.
 */
#include "data/Tclass_ctr_Baseinfo.h"

#include "data/CodeTableRules.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/IdGenerator.h"
#include "data/RecordServices.h"

namespace {
void run(const Tclass_ctr_Baseinfo::ModeSwitch& toggle)
{
    // An empty ModeSwitch is allowed and simply skipped.
    if (toggle)
        toggle();
}
} // namespace

Tclass_ctr_Baseinfo& Tclass_ctr_Baseinfo::instance()
{
    static Tclass_ctr_Baseinfo controller;
    return controller;
}

Result<int> Tclass_ctr_Baseinfo::AddRecord(Dataset& dataset, int kind, const ModeSwitch& toggleEditMode)
{
    // An id of 0 is taken as failure of NextId; the id is fetched before the row is appended.
    const int id = NextId(dataset.database(), dataset.updateTable());
    if (id == 0 || !dataset.append())
        return Result<int>::failure(QStringLiteral("无法新增记录：") + dataset.database().lastError());
    dataset.setField(QStringLiteral("id"), id);
    dataset.setField(QStringLiteral("flag"), kind);
    run(toggleEditMode);
    return id;
}

Status Tclass_ctr_Baseinfo::EditRecord(Dataset& dataset, const ModeSwitch& toggleEditMode)
{
    if (!dataset.edit())
        return Status::failure({});
    // The code column depends on the row's kind in flag; keeping the code lets an edited row keep
    // its own code without it being reported as taken.
    m_previousCode = dataset.text(CodeColumnOf(dataset.integer(QStringLiteral("flag"))));
    run(toggleEditMode);
    return Status::success();
}

Status Tclass_ctr_Baseinfo::SaveRecord(int kind, Dataset& dataset, const ModeSwitch& toggleEditMode,
                                     const QString& label, const QString& code)
{
    Database& db = dataset.database();
    const bool inserting = dataset.state() == Dataset::State::Insert;
    // A new row needs a code unused in its kind; an edited one may keep m_previousCode.
    const bool free = inserting ? CodeIsFreeForNew(db, kind, code) : CodeIsFreeForEdit(db, kind, code, m_previousCode);
    if (!free)
        return Status::failure(label + QStringLiteral("已经存在,请输入其他") + label);
    // A new row is posted and the dataset reopened, while an existing one is only posted; on
    // failure the mode is left unchanged.
    if (Status saved = inserting ? PostAndReopen(dataset) : PostRow(dataset); !saved)
        return saved;
    run(toggleEditMode);
    return Status::success();
}

Status Tclass_ctr_Baseinfo::DeleteRecord(int kind, Dataset& dataset, bool checkInUse, const QString& noun,
                                         const Confirm& confirm, const QString& operatorName)
{
    // An empty dataset fails with an empty message.
    if (dataset.isEmpty())
        return Status::failure({});
    if (checkInUse && !IsUnused(dataset.database(), kind, dataset.integer(QStringLiteral("id"))))
        return Status::failure(noun + QStringLiteral("已经使用,不能进行删除!"));
    return ConfirmDelete(dataset, noun, confirm, operatorName);
}

void Tclass_ctr_Baseinfo::CancelEdit(Dataset& dataset, const ModeSwitch& toggleEditMode)
{
    // The mode is switched back whether or not anything was being edited.
    dataset.cancel();
    run(toggleEditMode);
}
