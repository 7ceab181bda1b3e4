#pragma once

#include "framework/Result.h"

#include <QString>

#include <array>

class Dataset;
class Settings;

// The estate's basic settings as the settings window enters them — the one row of table cs, and
// the charge rules kept in login.ini — checked, the unset prices and thresholds stored as 0, and
// saved. The program reads them at its next start.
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
    bool rentWhenDue = true;             // sf_zj (login.ini): a rent bill only in the month the rent runs out
    bool everyMonth = false;             // iscb: every unit read and billed monthly, whatever its cycle
    std::array<QString, 4> usageLimits;  // rs3, ls3, df3, mq3: usage change that counts as abnormal
    QString smsHost;                     // sms_host, sms_port (login.ini)
    QString smsPort;

    bool operator==(const Entry&) const = default;
};

Entry of(const Dataset& cs, const Settings& settings);
// Refuses a missing company or phone, a pay day outside −1..28, a rate, day count or threshold
// that is no number and an SMS port that is no port; nothing is stored then.
Status save(Dataset& cs, const Entry& entry, const QString& loginIni, const QString& operatorName);

// Each charge rule explained by an example worked out with the values as entered.
namespace Example {
QString rentBilling(const Entry& entry);
QString rounding(const Entry& entry);
QString lateFees(const Entry& entry);
QString everyMonth(const Entry& entry);
QString usageLimits(const Entry& entry);
QString smsGateway(const Entry& entry);
} // namespace Example

inline const QString RestartNotice = QStringLiteral("设置已保存。程序现在重新启动，以新的设置运行。");

} // namespace BasicSettings
