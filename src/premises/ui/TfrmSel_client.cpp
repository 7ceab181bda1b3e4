/*
 * A tenant picker on SelectionDialog: the grid starts with the active tenants and one 客户名称 box
 * searches them. choose() turns the current row into a SelectedTenant and accepts, and pick()
 * wraps the modal run.
 */
#include "premises/ui/TfrmSel_client.h"

#include "data/Dataset.h"
#include "data/columns/TenantColumns.h"
#include "premises/TenantRegister.h"

// The search passes the one box's text and an empty second argument, so only the name narrows the
// list; the 房号 column's footer counts the rows.
TfrmSel_client::TfrmSel_client(TDM& dataModule, QWidget* parent)
    : SelectionDialog(dataModule, QStringLiteral("客户选择窗体"),
                      {{QStringLiteral("unitcode"), QStringLiteral("房号"), GridColumn::Format::Text,
                        GridColumn::Footer::Count, QStringLiteral("客户数：")},
                       {TenantColumn::Contact, QStringLiteral("对应企业")},
                       {QStringLiteral("name"), QStringLiteral("客户名称")}},
                      {QStringLiteral("客户名称")},
                      [](const QStringList& texts) { return TenantRegister::search(texts[0], QString()); },
                      TenantRegister::activeTenants(), parent)
{
    setObjectName(QStringLiteral("TfrmSel_client"));
    resize(640, 520);
}

void TfrmSel_client::choose()
{
    // With no rows the dialog stays open and m_chosen stays empty, so pick() then returns none.
    if (tenants().isEmpty())
        return;
    const Dataset& t = tenants();
    m_chosen = SelectedTenant{t.integer(QStringLiteral("id")), t.text(TenantColumn::IdNumber),
                              t.text(QStringLiteral("name")), t.text(TenantColumn::Contact),
                              t.text(TenantColumn::Phone)};
    accept();
}

std::optional<SelectedTenant> TfrmSel_client::pick(TDM& dataModule, QWidget* parent)
{
    TfrmSel_client dialog(dataModule, parent);
    dialog.exec();
    return dialog.chosen();
}
