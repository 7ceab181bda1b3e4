#pragma once

#include <QString>

// The unit a register or picker hands to the window it opens.
struct SelectedUnit {
    int id = 0;
    QString code;
    QString internalCode;
    QString office;
    double balance = 0;
    QString waterMeter;
    QString powerMeter;
};

// The tenant a picker or the card window hands back to the window that opened it.
struct SelectedTenant {
    int id = 0;
    QString idNumber;
    QString name;
    QString contact;
    QString phone;
};
