#pragma once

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

    // Inserts a row with a new id and the kind; returns the id as text ("" when none was issued).
    QString AddRecord(Dataset& dataset, int kind, const ModeSwitch& toggleEditMode);
    bool EditRecord(Dataset& dataset, const ModeSwitch& toggleEditMode);
    // Saves when the code is free within the kind; otherwise shows label + "已经存在,请输入其他" +
    // label and leaves the row in its state.
    bool SaveRecord(int kind, Dataset& dataset, const ModeSwitch& toggleEditMode, const QString& label,
                    const QString& code);
    // With checkInUse, a row still referred to is refused with noun + "已经使用,不能进行删除!".
    bool DeleteRecord(int kind, Dataset& dataset, bool checkInUse, const QString& noun);
    void CancelEdit(Dataset& dataset, const ModeSwitch& toggleEditMode);

    QString previousCode() const { return m_previousCode; }

private:
    QString m_previousCode;
};
