#pragma once

#include "billing/ui/CorrectionWindow.h"

// 退房信息纠正: the check-outs, newest first, with their amounts corrected by hand, deleted, or their
// statement printed again. Nothing here touches the tenancy, the unit or the readings.
class TfrmSfTf1 : public CorrectionWindow {
    Q_OBJECT
public:
    TfrmSfTf1(TDM& dataModule, QWidget* parent = nullptr);

protected:
    Status saveCorrection(Dataset& records, const Operator& who) override;

private:
    QGroupBox* buildEditor();
    // An amount taken from the deposit, the refund following it when left.
    QLineEdit* takenBox(QWidget* parent, const QString& column);
    void reprint();
};
