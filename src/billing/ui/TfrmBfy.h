/*
 * Declares two supplementary-payment dialogs built the same way. Each owns a "bfy" Dataset,
 * wrapped by a SupplementaryPayment and edited through a SupplementaryPaymentBox. TfrmBfy browses,
 * searches and edits a date range of payments; TfrmBfy1 enters a single payment for one unit.
 */
#pragma once

#include "billing/SupplementaryPayment.h"
#include "widgets/Pickers.h"

#include <QDialog>

#include <memory>

class DataGrid;
class Dataset;
class DatasetModel;
class QDateEdit;
class QMenu;
class QPushButton;
class RegisterFrame;
class SupplementaryPaymentBox;
class TDM;

// 中途补交费用: the supplementary payments of a period, added, corrected, deleted and printed.
class TfrmBfy : public QDialog {
    Q_OBJECT
public:
    TfrmBfy(TDM& dataModule, Pickers::UnitPicker chooseUnit, QWidget* parent = nullptr);
    ~TfrmBfy() override;

    // These accessors hand out the inner dataset and widgets without passing ownership.
    Dataset& payments() const { return *m_payments; }
    SupplementaryPaymentBox* editorBox() const { return m_box; }
    QPushButton* button(const QString& caption) const;
    QDateEdit* fromBox() const { return m_from; }
    QDateEdit* toBox() const { return m_to; }

private:
    void search();
    void startNew();
    void edit();
    void save();
    void cancel();
    void print(const QString& document);
    void setEditing(bool editing);

    TDM& m_dm;
    // Declared before m_payment because m_payment is built from *m_payments and members are
    // initialised in declaration order.
    std::unique_ptr<Dataset> m_payments;
    SupplementaryPayment m_payment;
    DatasetModel* m_model = nullptr;
    DataGrid* m_grid = nullptr;
    RegisterFrame* m_frame = nullptr;
    SupplementaryPaymentBox* m_box = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QMenu* m_menu = nullptr;
};

// 中途补交费用 for the unit chosen in the unit register: one new payment, saved and printed.
class TfrmBfy1 : public QDialog {
    Q_OBJECT
public:
    TfrmBfy1(TDM& dataModule, const SelectedUnit& unit, QWidget* parent = nullptr);
    ~TfrmBfy1() override;

    Dataset& payments() const { return *m_payments; }
    SupplementaryPaymentBox* editorBox() const { return m_box; }
    QPushButton* saveButton() const { return m_save; }

private:
    void save();

    // Same order rule as in TfrmBfy: m_payment is built from *m_payments.
    std::unique_ptr<Dataset> m_payments;
    SupplementaryPayment m_payment;
    SupplementaryPaymentBox* m_box = nullptr;
    QPushButton* m_save = nullptr;
};
