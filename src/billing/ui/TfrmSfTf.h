#pragma once

#include "billing/CheckOut.h"

#include <QDialog>

#include <memory>

class Dataset;
class FieldBinder;
class QGridLayout;
class QLineEdit;
class QPushButton;
class TDM;

// 退房处理: the check-out of a let unit after its final readings — the charges the deposit meets,
// the refund, the dates, and the confirmation that ends the tenancy (and prints the statement
// when the office prints one).
class TfrmSfTf : public QDialog {
    Q_OBJECT
public:
    TfrmSfTf(TDM& dataModule, const SelectedUnit& unit, const CheckOut::LastReading& last, const CheckOut::FinalMeters& meters,
             QWidget* parent = nullptr);
    ~TfrmSfTf() override;

    // False when the record could not be started; the reason was shown.
    bool started() const { return m_started; }
    Dataset& record() const { return *m_record; }
    QWidget* editorOf(const QString& column) const;
    QPushButton* confirmButton() const { return m_confirm; }

private:
    QLineEdit* amountBox(QWidget* parent, const QString& column, bool editable);
    void placePair(QGridLayout* grid, int n, int perRow, const QString& label, QWidget* editor);
    void confirm();

    TDM& m_dm;
    std::unique_ptr<Dataset> m_record;
    CheckOut m_checkOut;
    FieldBinder* m_binder = nullptr;
    QPushButton* m_confirm = nullptr;
    bool m_started = false;
};
