#pragma once

#include "framework/Result.h"

#include <QString>

class Dataset;

// The estate's basic settings (the one row of table cs) as the settings window enters them:
// checked, the unset prices and thresholds stored as 0, and saved. The program reads them at
// its next start.
namespace BasicSettings {

struct Entry {
    QString company;
    QString phone;
    bool wholeYuan = false;
    int payDay = 3; // −1: the day of check-in; 0: the month's end; else 1..28
    QString rentLateRate;
    QString rentFreeDays;
    QString otherLateRate;
    QString otherFreeDays;
};

Entry of(const Dataset& cs);
// Refuses a missing company or phone, a pay day outside −1..28 and a rate or day count that is
// no number; nothing is stored then.
Status save(Dataset& cs, const Entry& entry);

inline const QString RestartNotice = QStringLiteral("启动系统成功,请重新启动本系统!");

} // namespace BasicSettings
