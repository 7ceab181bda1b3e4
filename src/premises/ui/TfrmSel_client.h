#pragma once

#include "SelectionDialog.h"

// Picks one active tenant for the window that opened it; "返回" leaves the selection empty.
class TfrmSel_client : public SelectionDialog {
    Q_OBJECT
public:
    explicit TfrmSel_client(TDM& dataModule, QWidget* parent = nullptr);

    Dataset& tenants() const { return rows(); }
    void choose() override;
};
