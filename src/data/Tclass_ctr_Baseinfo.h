#pragma once

#include "framework/Result.h"

#include <QString>

#include <functional>

class Dataset;

// Add, edit, save, delete and cancel on a code-table dataset (baseinfo and tables like it).
// The window hands in what it does to switch between browse and edit mode (enable its editors,
// focus the first box); the controller decides when that happens.
class Tclass_ctr_Baseinfo {
public:
    using ModeSwitch = std::function<void()>;

    static Tclass_ctr_Baseinfo& instance();

    // Inserts a row with a new id and the kind; returns the id.
    Result<int> AddRecord(Dataset& dataset, int kind, const ModeSwitch& toggleEditMode);
    Status EditRecord(Dataset& dataset, const ModeSwitch& toggleEditMode);
    // Saves when the code is free within the kind; otherwise label + "已经存在,请输入其他" + label,
    // and the row stays in its state.
    Status SaveRecord(int kind, Dataset& dataset, const ModeSwitch& toggleEditMode, const QString& label,
                      const QString& code);
    // With checkInUse, a row still referred to is refused with noun + "已经使用,不能进行删除!";
    // otherwise confirm is asked before the row goes.
    Status DeleteRecord(int kind, Dataset& dataset, bool checkInUse, const QString& noun, const Confirm& confirm,
                        const QString& operatorName);
    void CancelEdit(Dataset& dataset, const ModeSwitch& toggleEditMode);

    QString previousCode() const { return m_previousCode; }

private:
    QString m_previousCode;
};
