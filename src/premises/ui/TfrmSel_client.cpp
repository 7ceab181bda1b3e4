#include "TfrmSel_client.h"

#include "DataAccess.h"
#include "DataGrid.h"
#include "Dataset.h"
#include "DatasetModel.h"
#include "ProgramValues.h"
#include "TDM.h"
#include "WindowParts.h"
#include "TenantRegister.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfrmSel_client::TfrmSel_client(TDM& dataModule, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmSel_client"));
    setWindowTitle(QStringLiteral("客户选择窗体"));
    m_tenants = std::make_unique<Dataset>(dataModule.db(), QStringLiteral("tenants"));
    auto* model = new DatasetModel(*m_tenants,
                                   {{QStringLiteral("unitcode"), QStringLiteral("房号"), GridColumn::Format::Text,
                                     GridColumn::Footer::Count, QStringLiteral("客户数：")},
                                    {QStringLiteral("expand3"), QStringLiteral("对应企业")},
                                    {QStringLiteral("name"), QStringLiteral("客户名称")}},
                                   this);
    auto* grid = new DataGrid(model, this);
    connect(grid->view(), &QTableView::doubleClicked, this, &TfrmSel_client::choose);

    m_name = new QLineEdit(this);
    auto* find = new QPushButton(QStringLiteral("查询显示"), this);
    auto* all = new QPushButton(QStringLiteral("全部数据"), this);
    connect(find, &QPushButton::clicked, this,
            [this] { OpenQuery(TenantRegister::search(m_name->text(), QString()), *m_tenants); });
    connect(all, &QPushButton::clicked, this, [this] { OpenQuery(TenantRegister::activeTenants(), *m_tenants); });
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("客户名称："), this));
    search->addWidget(m_name);
    search->addWidget(find);
    search->addWidget(all);

    QList<QPushButton*> choices;
    QHBoxLayout* buttons = WindowParts::buttonRow(this, {QStringLiteral("选择"), QStringLiteral("返回")}, &choices);
    choices[0]->setObjectName(QStringLiteral("choose"));
    choices[1]->setObjectName(QStringLiteral("back"));
    connect(choices[0], &QPushButton::clicked, this, &TfrmSel_client::choose);
    connect(choices[1], &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    ProgramValues::current().selectedTenant = {};
    all->click();
    resize(640, 520);
}

TfrmSel_client::~TfrmSel_client() = default;

void TfrmSel_client::choose()
{
    if (m_tenants->isEmpty())
        return;
    const Dataset& t = *m_tenants;
    ProgramValues::current().selectedTenant = {t.integer(QStringLiteral("id")), t.text(QStringLiteral("expand2")),
                                               t.text(QStringLiteral("name")), t.text(QStringLiteral("expand3")),
                                               t.text(QStringLiteral("expand4"))};
    accept();
}
