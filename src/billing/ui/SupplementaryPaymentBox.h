#pragma once

#include "widgets/Pickers.h"

#include <QGroupBox>

class Dataset;
class FieldBinder;
class QLineEdit;
class SupplementaryPayment;
class TDM;

// 信息输入框 of a supplementary payment: the unit (with "选" to choose it, unless the window was
// opened for one), tenant, day, memo, the balance carried and the 费用框 of every amount, re-totalled
// as each amount is left.
class SupplementaryPaymentBox : public QGroupBox {
    Q_OBJECT
public:
    // chooseUnit empty: the unit is given and "选" is hidden.
    SupplementaryPaymentBox(TDM& dataModule, Dataset& payments, SupplementaryPayment& payment, Pickers::UnitPicker chooseUnit,
                            QWidget* parent = nullptr);
    ~SupplementaryPaymentBox() override;

    FieldBinder& binder() const { return *m_binder; }
    QWidget* editorOf(const QString& column) const;

private:
    QLineEdit* amountBox(QWidget* parent, const QString& column, bool editable = true);

    SupplementaryPayment& m_payment;
    FieldBinder* m_binder;
};
