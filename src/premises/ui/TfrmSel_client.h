#pragma once

#include "premises/ui/SelectionDialog.h"
#include "runtime/Selections.h"

#include <optional>

// Picks one active tenant for the window that opened it; "返回" chooses none.
class TfrmSel_client : public SelectionDialog {
    Q_OBJECT
public:
    explicit TfrmSel_client(TDM& dataModule, QWidget* parent = nullptr);

    Dataset& tenants() const { return rows(); }
    void choose() override;
    const std::optional<SelectedTenant>& chosen() const { return m_chosen; }

    // Opens the dialog modally and returns its choice.
    static std::optional<SelectedTenant> pick(TDM& dataModule, QWidget* parent);

private:
    std::optional<SelectedTenant> m_chosen;
};
