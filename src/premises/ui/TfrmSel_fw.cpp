#include "TfrmSel_fw.h"

#include "DataAccess.h"
#include "DataGrid.h"
#include "Dataset.h"
#include "DatasetModel.h"
#include "GridStyles.h"
#include "ProgramValues.h"
#include "TDM.h"
#include "WindowParts.h"
#include "UnitRegister.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfrmSel_fw::TfrmSel_fw(TDM& dataModule, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmSel_fw"));
    setWindowTitle(QStringLiteral("房屋选择窗体"));
    m_units = std::make_unique<Dataset>(dataModule.db(), QStringLiteral("units"));
    using F = GridColumn::Format;
    auto* model = new DatasetModel(
        *m_units,
        {{QStringLiteral("expand30"), QStringLiteral("管理处"), F::Text, GridColumn::Footer::Count, QStringLiteral("房间数：")},
         {QStringLiteral("expand7"), QStringLiteral("楼栋号")},
         {QStringLiteral("code"), QStringLiteral("房号")},
         {QStringLiteral("dxze"), QStringLiteral("内部编码")},
         {QStringLiteral("zkhname"), QStringLiteral("客户名称")},
         {QStringLiteral("startdate"), QStringLiteral("合同开始日期"), F::Date},
         {QStringLiteral("jzlx"), QStringLiteral("收费类型")},
         {QStringLiteral("zjyxq"), QStringLiteral("租金有效期"), F::Date, GridColumn::Footer::None, QString(),
          GridStyles::HighlightStyle1},
         {QStringLiteral("typename"), QStringLiteral("房屋类型")},
         {QStringLiteral("yskye"), QStringLiteral("结余"), F::Money}},
        this);
    auto* grid = new DataGrid(model, this);
    connect(grid->view(), &QTableView::doubleClicked, this, &TfrmSel_fw::choose);

    auto* search = new QHBoxLayout;
    const QStringList labels{QStringLiteral("房号"), QStringLiteral("内部编码"), QStringLiteral("客户名称")};
    for (int i = 0; i < 3; ++i) {
        m_search[i] = new QLineEdit(this);
        search->addWidget(new QLabel(labels[i] + QStringLiteral("："), this));
        search->addWidget(m_search[i]);
    }
    const auto withType = UnitRegister::withTypeName;
    auto* find = new QPushButton(QStringLiteral("查询显示"), this);
    auto* all = new QPushButton(QStringLiteral("全部数据"), this);
    connect(find, &QPushButton::clicked, this, [this, withType] {
        OpenQuery(withType(UnitRegister::search(m_search[0]->text(), m_search[1]->text(), m_search[2]->text())), *m_units);
    });
    connect(all, &QPushButton::clicked, this, [this, withType] { OpenQuery(withType(UnitRegister::units()), *m_units); });
    search->addWidget(find);
    search->addWidget(all);

    QList<QPushButton*> choices;
    QHBoxLayout* buttons = WindowParts::buttonRow(this, {QStringLiteral("选择"), QStringLiteral("返回")}, &choices);
    choices[0]->setObjectName(QStringLiteral("choose"));
    choices[1]->setObjectName(QStringLiteral("back"));
    connect(choices[0], &QPushButton::clicked, this, &TfrmSel_fw::choose);
    connect(choices[1], &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    ProgramValues::current().selectedUnit = {};
    all->click();
    resize(900, 560);
}

TfrmSel_fw::~TfrmSel_fw() = default;

void TfrmSel_fw::choose()
{
    if (m_units->isEmpty())
        return;
    const Dataset& u = *m_units;
    ProgramValues::current().selectedUnit = {u.integer(QStringLiteral("id")),       u.text(QStringLiteral("code")),
                                             u.text(QStringLiteral("dxze")),        u.text(QStringLiteral("expand30")),
                                             u.number(QStringLiteral("yskye")),     u.text(QStringLiteral("expand6")),
                                             u.text(QStringLiteral("zdb"))};
    accept();
}
