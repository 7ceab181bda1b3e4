#include "data/Tclass_ctr_Baseinfo.h"

#include "data/CodeTableRules.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/IdGenerator.h"
#include "data/RecordServices.h"
#include "framework/Messages.h"

namespace {
void run(const Tclass_ctr_Baseinfo::ModeSwitch& toggle)
{
    if (toggle)
        toggle();
}
} // namespace

Tclass_ctr_Baseinfo& Tclass_ctr_Baseinfo::instance()
{
    static Tclass_ctr_Baseinfo controller;
    return controller;
}

QString Tclass_ctr_Baseinfo::AddRecord(Dataset& dataset, int kind, const ModeSwitch& toggleEditMode)
{
    const int id = NextId(dataset.database(), dataset.updateTable());
    if (id == 0 || !dataset.append()) {
        Messages::current().warn(QStringLiteral("无法新增记录：") + dataset.database().lastError());
        return {};
    }
    dataset.setField(QStringLiteral("id"), id);
    dataset.setField(QStringLiteral("flag"), kind);
    run(toggleEditMode);
    return QString::number(id);
}

bool Tclass_ctr_Baseinfo::EditRecord(Dataset& dataset, const ModeSwitch& toggleEditMode)
{
    if (!dataset.edit())
        return false;
    m_previousCode = dataset.text(CodeColumnOf(dataset.integer(QStringLiteral("flag"))));
    run(toggleEditMode);
    return true;
}

bool Tclass_ctr_Baseinfo::SaveRecord(int kind, Dataset& dataset, const ModeSwitch& toggleEditMode,
                                     const QString& label, const QString& code)
{
    Database& db = dataset.database();
    const bool inserting = dataset.state() == Dataset::State::Insert;
    const bool free = inserting ? CodeIsFreeForNew(db, kind, code) : CodeIsFreeForEdit(db, kind, code, m_previousCode);
    if (!free) {
        Messages::current().warn(label + QStringLiteral("已经存在,请输入其他") + label);
        return false;
    }
    if (!(inserting ? PostAndReopen(dataset) : PostRow(dataset)))
        return false;
    run(toggleEditMode);
    return true;
}

bool Tclass_ctr_Baseinfo::DeleteRecord(int kind, Dataset& dataset, bool checkInUse, const QString& noun)
{
    if (dataset.isEmpty())
        return false;
    if (checkInUse && !IsUnused(dataset.database(), kind, dataset.integer(QStringLiteral("id")))) {
        Messages::current().warn(noun + QStringLiteral("已经使用,不能进行删除!"));
        return false;
    }
    return ConfirmDelete(dataset, noun);
}

void Tclass_ctr_Baseinfo::CancelEdit(Dataset& dataset, const ModeSwitch& toggleEditMode)
{
    dataset.cancel();
    run(toggleEditMode);
}
