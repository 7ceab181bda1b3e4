#pragma once

#include "admin/BasicSettings.h"
#include "runtime/ModuleCodeScope.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TDM;

// 基本设置: on 基础信息 the estate's name and telephone and the default pay day; on 收费规则 the
// rules the money follows, each with an example worked out as they stand: when rent is billed,
// rounding, late fees, reading every month, usage thresholds and the SMS gateway. Saving ends the
// program and starts it again with the settings saved.
class TfrmSystem2 : public QDialog {
    Q_OBJECT
public:
    TfrmSystem2(TDM& dataModule, std::function<void()> restartProgram, QWidget* parent = nullptr);

    QLineEdit* companyBox() const { return m_company; }
    QLineEdit* phoneBox() const { return m_phone; }
    QSpinBox* payDayBox() const { return m_payDay; }
    QLineEdit* rateBox() const { return m_rentRate; }
    QPushButton* okButton() const { return m_ok; }

protected:
    // Esc or the close box with changes asks before they are dropped.
    void reject() override;

private:
    QWidget* basicPage(const BasicSettings::Entry& entry);
    QWidget* rulesPage(const BasicSettings::Entry& entry);
    QLabel* exampleLabel(const QString& name, QWidget* parent);
    BasicSettings::Entry entered() const;
    void showExamples();
    void save();

    ModuleCodeScope m_scope;
    TDM& m_dm;
    std::function<void()> m_restartProgram;
    QLineEdit* m_company = nullptr;
    QLineEdit* m_phone = nullptr;
    QSpinBox* m_payDay = nullptr;
    QCheckBox* m_rentWhenDue = nullptr;
    QCheckBox* m_wholeYuan = nullptr;
    QLineEdit* m_rentRate = nullptr;
    QLineEdit* m_rentFreeDays = nullptr;
    QLineEdit* m_otherRate = nullptr;
    QLineEdit* m_otherFreeDays = nullptr;
    QCheckBox* m_everyMonth = nullptr;
    std::array<QLineEdit*, 4> m_usageLimits{};
    QLineEdit* m_smsHost = nullptr;
    QLineEdit* m_smsPort = nullptr;
    // By rule: the example label and how it is worked out.
    QList<std::pair<QLabel*, QString (*)(const BasicSettings::Entry&)>> m_examples;
    QPushButton* m_ok = nullptr;
    BasicSettings::Entry m_shown;
};
