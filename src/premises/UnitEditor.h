#pragma once

#include "data/Tclass_ctr_Baseinfo.h"

class Dataset;

// Adding, editing, saving and deleting units on the unit register's dataset, with the field
// rules that run when a box is left.
class UnitEditor {
public:
    using ModeSwitch = Tclass_ctr_Baseinfo::ModeSwitch;

    UnitEditor(Dataset& units, QString companyName, ModeSwitch toggleEditMode);

    Status add();
    Status edit(const QString& operatorName);
    // unitTypeText: the unit type as the drop-down shows it, stored in fwlx.
    Status save(const QString& unitTypeText);
    void cancel();
    Status remove(const QString& operatorName, const Confirm& confirm);

    // Rules run when a box is left: rent and fee 0 from area and rates, the deposit total, the
    // building's letting and unit types, the default internal code.
    void areaOrRateLeft();
    void depositLeft();
    void buildingLeft();
    void codeLeft();

private:
    void setNumberText(const QString& column, double value);

    Dataset& m_units;
    QString m_company;
    ModeSwitch m_toggle;
    QString m_previousInternalCode;
};
