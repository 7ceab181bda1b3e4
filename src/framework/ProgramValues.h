#pragma once

#include <QString>

// The values the whole program shares for the run: where the data folder is, who is logged in
// and which module is being opened. The data module fills them; everything else reads them.
// The unit a register or dialog hands to the window it opens.
struct SelectedUnit {
    int id = 0;
    QString code;
    QString internalCode;
    QString office;
    double balance = 0;
    QString waterMeter;
    QString powerMeter;
};

// The tenant a dialog or the card window hands to the window that opened it (id 0: none).
struct SelectedTenant {
    int id = 0;
    QString idNumber;
    QString name;
    QString contact;
    QString phone;
};

struct ProgramValues {
    QString AppDir; // the data folder, ending with '/'
    QString ComputerName;
    QString CurrentOperatorName;
    int CurrentModuleCode = 0;
    QString CurrentModuleCaption;
    SelectedUnit selectedUnit;
    SelectedTenant selectedTenant;

    static ProgramValues& current();
};
