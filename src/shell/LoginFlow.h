#pragma once

#include <QHash>
#include <QString>

#include <functional>

class TDM;

// What pressing "确定" in the login window does: connect, refresh the home page, check the
// operator. The window shows the outcome.
class LoginFlow {
public:
    struct Outcome {
        bool accepted = false;      // the window may close
        bool focusCode = false;     // the operator code box wants the focus
        bool operatorsExist = true; // false: accepted without testing anybody
        QHash<QString, bool> permissions;
        QString operatorText; // status panel 2
        QString loginText;    // status panel 3
        QString serverText;   // status panel 4
        QString message;      // why the login was refused, or a warning beside an accepted one
    };

    LoginFlow(TDM& dataModule, std::function<void()> refreshHomePage)
        : m_dm(dataModule), m_refreshHomePage(std::move(refreshHomePage))
    {
    }

    Outcome attempt(const QString& code, const QString& password);

private:
    TDM& m_dm;
    std::function<void()> m_refreshHomePage;
};
