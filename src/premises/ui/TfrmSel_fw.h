#pragma once

#include "premises/ui/SelectionDialog.h"
#include "runtime/Selections.h"

#include <optional>

// Picks one unit for the window that opened it; "返回" chooses none.
class TfrmSel_fw : public SelectionDialog {
    Q_OBJECT
public:
    explicit TfrmSel_fw(TDM& dataModule, QWidget* parent = nullptr);

    Dataset& units() const { return rows(); }
    void choose() override;
    const std::optional<SelectedUnit>& chosen() const { return m_chosen; }

private:
    std::optional<SelectedUnit> m_chosen;
};
