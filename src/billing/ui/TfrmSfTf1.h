#pragma once

#include "billing/ui/CorrectionWindow.h"

// 退房信息纠正: the check-outs, newest first, with their amounts corrected by hand, deleted, or their
// statement printed again. Nothing here touches the tenancy, the unit or the readings.
class TfrmSfTf1 : public CorrectionWindow {
    Q_OBJECT
public:
    TfrmSfTf1(TDM& dataModule, QWidget* parent = nullptr);

private:
    QGroupBox* buildEditor();
    void reprint();
};
