#pragma once

#include "tenancy/CheckIn.h"
#include "widgets/Pickers.h"

#include <QDialog>

#include <functional>
#include <memory>

class Dataset;
class FieldBinder;
class QLabel;
class TDM;

// Check-in of the unit chosen in the unit register: the new tenancy's terms, readings and entry
// charges, saved with "确定".
class TfrmRz : public QDialog {
    Q_OBJECT
public:
    using Opener = std::function<void(QWidget* parent)>;
    // chooseTenant and readCard open the tenant dialog and the card window and return the tenant
    // chosen or registered.
    TfrmRz(TDM& dataModule, const SelectedUnit& unit, Pickers::TenantPicker chooseTenant,
           Pickers::TenantPicker readCard, Opener tenantRegister, QWidget* parent = nullptr);
    ~TfrmRz() override;

    Dataset& tenancy() const { return *m_tenancy; }
    CheckIn& checkIn() { return m_checkIn; }
    QWidget* editorOf(const QString& column) const;
    bool confirm();

private:
    QWidget* buildTerms(const Pickers::TenantPicker& chooseTenant, const Pickers::TenantPicker& readCard);
    QWidget* buildPayments();
    void refuseNegativeAmounts();
    // Checks the numbers typed, then saves the check-in as the logged-in operator's.
    bool saved();

    TDM& m_dm;
    std::unique_ptr<Dataset> m_tenancy;
    CheckIn m_checkIn;
    FieldBinder* m_binder = nullptr;
    QLabel* m_rentLabel = nullptr;
};
