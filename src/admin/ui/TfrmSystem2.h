#pragma once

#include "runtime/ModuleCodeScope.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TDM;

// 基本设置: the estate's name and telephone, whole-yuan rounding, the default pay day and the late
// fee rates. Saving ends the program; the settings apply from its next start.
class TfrmSystem2 : public QDialog {
    Q_OBJECT
public:
    TfrmSystem2(TDM& dataModule, std::function<void()> endProgram, QWidget* parent = nullptr);

    QLineEdit* companyBox() const { return m_company; }
    QLineEdit* phoneBox() const { return m_phone; }
    QSpinBox* payDayBox() const { return m_payDay; }
    QLineEdit* rateBox() const { return m_rentRate; }
    QPushButton* okButton() const { return m_ok; }

private:
    void save();

    ModuleCodeScope m_scope;
    TDM& m_dm;
    std::function<void()> m_endProgram;
    QLineEdit* m_company;
    QLineEdit* m_phone;
    QCheckBox* m_wholeYuan;
    QSpinBox* m_payDay;
    QLineEdit* m_rentRate;
    QLineEdit* m_rentFreeDays;
    QLineEdit* m_otherRate;
    QLineEdit* m_otherFreeDays;
    QPushButton* m_ok;
};
