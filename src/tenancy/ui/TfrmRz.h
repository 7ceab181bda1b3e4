#pragma once

#include "CheckIn.h"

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
    // chooseTenant and readCard open the tenant dialog and the card window; both leave their
    // choice in the selected tenant.
    TfrmRz(TDM& dataModule, const SelectedUnit& unit, Opener chooseTenant, Opener readCard, Opener tenantRegister,
           QWidget* parent = nullptr);
    ~TfrmRz() override;

    Dataset& tenancy() const { return *m_tenancy; }
    CheckIn& checkIn() { return m_checkIn; }
    QWidget* editorOf(const QString& column) const;
    bool confirm();

private:
    QWidget* buildTerms(const Opener& chooseTenant, const Opener& readCard);
    QWidget* buildPayments();

    TDM& m_dm;
    std::unique_ptr<Dataset> m_tenancy;
    CheckIn m_checkIn;
    FieldBinder* m_binder = nullptr;
    QLabel* m_rentLabel = nullptr;
};
