#pragma once

#include "SelectionDialog.h"

// Picks one unit for the window that opened it; "返回" leaves the selected unit empty.
class TfrmSel_fw : public SelectionDialog {
    Q_OBJECT
public:
    explicit TfrmSel_fw(TDM& dataModule, QWidget* parent = nullptr);

    Dataset& units() const { return rows(); }
    void choose() override;
};
