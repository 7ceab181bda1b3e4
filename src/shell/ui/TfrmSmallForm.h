#pragma once

#include "runtime/ModuleCodeScope.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QStackedWidget;
class TDM;

// The small utility window; which page shows depends on the module it was opened for.
// Page "更改密码" (module 40) lets any operator whose old password is known be given a new one.
class TfrmSmallForm : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSmallForm(TDM& dataModule, QWidget* parent = nullptr);

    QComboBox* operatorBox() const { return m_operator; }

private:
    QWidget* buildPasswordPage();
    void changePassword();

    ModuleCodeScope m_scope;
    TDM& m_dm;
    QStackedWidget* m_pages;
    QComboBox* m_operator = nullptr;
    QLineEdit* m_old = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_confirm = nullptr;
};
