#pragma once

#include "runtime/ModuleCodeScope.h"

#include <QDialog>

class Settings;

// About the program: its title and the supplier's contact details from login.ini.
class TfrmWelcome : public QDialog {
    Q_OBJECT
public:
    TfrmWelcome(const Settings& settings, QWidget* parent = nullptr);

private:
    ModuleCodeScope m_scope;
};
