/*
 * Builds a dialog that forcibly changes the stored details of let units: a filtered grid of units,
 * an editor box bound to the current unit, and edit, save and cancel buttons. The grid, the field
 * binder and the cycle box all work on the same dataset, m_units. Choosing a grid row makes it the
 * dataset's current row, which in turn refreshes the cycle box. Edit puts the dataset into
 * editing, save validates the numbers and writes through UnitForcedChange, and cancel drops the
 * changes. setEditing switches the window between browsing, where only the grid and the edit
 * button are usable, and editing.
 */
#include "tenancy/ui/TfrmYskbg.h"

#include "data/DataAccess.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/columns/UnitColumns.h"
#include "framework/Messages.h"
#include "runtime/TDM.h"
#include "tenancy/RentTerms.h"
#include "tenancy/UnitForcedChange.h"
#include "widgets/DataGrid.h"
#include "widgets/FieldBinder.h"
#include "widgets/UnsavedChangesGuard.h"
#include "widgets/WindowParts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using F = GridColumn::Format;
// Each button's shown caption paired with its object name. Buttons are created from this table and
// found again through it by button(), so a caption missing here has no button.
const QPair<QString, QString> ButtonNames[] = {{QStringLiteral("编辑"), QStringLiteral("edit")},
                                               {QStringLiteral("保存"), QStringLiteral("save")},
                                               {QStringLiteral("取消"), QStringLiteral("cancel")}};
} // namespace

TfrmYskbg::TfrmYskbg(TDM& dataModule, const QString& unitCode, QWidget* parent) : QDialog(parent), m_dm(dataModule)
{
    setObjectName(QStringLiteral("TfrmYskbg"));
    setWindowTitle(QStringLiteral("房屋信息强行变更"));
    // The dialog owns this dataset; the model, the binder and the grid all refer to it, so it is
    // created before any of them.
    m_units = std::make_unique<Dataset>(m_dm.db(), QStringLiteral("units"));
    auto* model = new DatasetModel(
        *m_units,
        {{QStringLiteral("code"), QStringLiteral("房号"), F::Text, GridColumn::Footer::Count, QStringLiteral("记录数：")},
         {UnitColumn::Office, QStringLiteral("管理处")},
         {QStringLiteral("dxze"), QStringLiteral("内部编码")},
         {QStringLiteral("zkhname"), QStringLiteral("客户名称")},
         {QStringLiteral("startdate"), QStringLiteral("合同开始日期"), F::Date},
         {QStringLiteral("zjyxq"), QStringLiteral("租金有效期"), F::Date},
         {QStringLiteral("yskye"), QStringLiteral("结余"), F::Money, GridColumn::Footer::Sum},
         {UnitColumn::LastCheckOut, QStringLiteral("退房日期"), F::Date},
         {QStringLiteral("jzlx"), QStringLiteral("收费类型")},
         {QStringLiteral("enddate"), QStringLiteral("合同结束日期"), F::Date},
         {UnitColumn::Rent, QStringLiteral("房屋租金"), F::Money},
         {QStringLiteral("ckzj"), QStringLiteral("参考租金"), F::Money},
         {UnitColumn::Let, QStringLiteral("已入住"), F::Check}},
        this);
    m_grid = new DataGrid(model, this);

    auto* searchRow = new QHBoxLayout;
    m_code = WindowParts::filterEdit(QStringLiteral("searchCode"), this);
    // The unit code passed in fills the filter before the first search, so the dialog opens on
    // that unit.
    m_code->setText(unitCode);
    m_internalCode = WindowParts::filterEdit(QStringLiteral("searchInternalCode"), this);
    auto* find = new QPushButton(QStringLiteral("查询显示"), this);
    auto* all = new QPushButton(QStringLiteral("全部数据"), this);
    find->setObjectName(QStringLiteral("search"));
    all->setObjectName(QStringLiteral("showAll"));
    searchRow->addWidget(new QLabel(QStringLiteral("房号："), this));
    searchRow->addWidget(m_code);
    searchRow->addWidget(new QLabel(QStringLiteral("内部编码："), this));
    searchRow->addWidget(m_internalCode);
    searchRow->addWidget(find);
    searchRow->addWidget(all);
    connect(find, &QPushButton::clicked, this, &TfrmYskbg::search);
    // Show all reloads the let units with no filter, and the filter fields keep their text.
    connect(all, &QPushButton::clicked, this, [this] { Reported(OpenQuery(UnitForcedChange::letUnits(), *m_units)); });

    m_box = new QGroupBox(QStringLiteral("房屋信息编辑框"), this);
    m_binder = new FieldBinder(*m_units, this);
    auto* code = new QLineEdit(m_box);
    code->setReadOnly(true);
    m_binder->bind(code, QStringLiteral("code"));
    auto* balance = new QLineEdit(m_box);
    balance->setObjectName(QStringLiteral("yskye"));
    m_binder->bindNumber(balance, QStringLiteral("yskye"));
    QDateEdit* paidUntil = WindowParts::dateEdit(QStringLiteral("zjyxq"), m_box);
    m_binder->bind(paidUntil, QStringLiteral("zjyxq"));
    // The cycle box is not bound through the binder. It is filled from RentTerms::cycles(), set
    // from UnitForcedChange::cycleOf whenever the current row changes, and its text is passed to
    // save directly.
    m_cycle = new QComboBox(m_box);
    m_cycle->setObjectName(QStringLiteral("cycle"));
    m_cycle->addItems(RentTerms::cycles());
    QDateEdit* checkOut = WindowParts::dateEdit(UnitColumn::LastCheckOut, m_box);
    m_binder->bind(checkOut, UnitColumn::LastCheckOut);
    auto* form = new QFormLayout(m_box);
    form->addRow(QStringLiteral("房号："), code);
    form->addRow(QStringLiteral("结余："), balance);
    form->addRow(QStringLiteral("租金有效期："), paidUntil);
    form->addRow(QStringLiteral("收费类型："), m_cycle);
    form->addRow(QStringLiteral("退房日期："), checkOut);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (const auto& [caption, name] : ButtonNames) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    connect(button(QStringLiteral("编辑")), &QPushButton::clicked, this, [this] {
        // An empty result has no row to edit, so a warning is shown instead of entering edit mode.
        if (m_units->isEmpty()) {
            Messages::current().warn(QStringLiteral("没有需要编辑的房屋信息！"));
            return;
        }
        // Edit mode is entered only if the dataset accepted the edit.
        if (m_units->edit())
            setEditing(true);
    });
    connect(button(QStringLiteral("保存")), &QPushButton::clicked, this, [this] {
        // The && short-circuits, so the unit is saved only after the number fields pass their
        // check, and edit mode is left only if both steps succeed.
        if (Reported(m_binder->checkNumbers()) && Reported(UnitForcedChange::save(*m_units, m_cycle->currentText()))) {
            setEditing(false);
            // The id is read before search() reloads the dataset, so that the saved unit can be
            // found again by id and made current.
            const int id = m_units->integer(QStringLiteral("id"));
            search();
            m_units->locate(QStringLiteral("id"), id);
        }
    });
    connect(button(QStringLiteral("取消")), &QPushButton::clicked, this, [this] {
        m_units->cancel();
        setEditing(false);
    });
    // Each change of the current row looks up that unit's rent cycle by its id and shows it in the
    // cycle box.
    connect(m_units.get(), &Dataset::currentRowChanged, this, [this] {
        m_cycle->setCurrentText(UnitForcedChange::cycleOf(m_dm.db(), m_units->integer(QStringLiteral("id"))));
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_box);
    layout->addLayout(buttons);
    new UnsavedChangesGuard(
        this, *m_units,
        [this] {
            // Given to the guard as its save action. It runs the normal save path, and the dataset
            // is still editing afterwards only when that save failed, so the return value tells
            // whether saving worked.
            button(QStringLiteral("保存"))->click();
            return !m_units->isEditing();
        },
        [this] { button(QStringLiteral("取消"))->click(); });
    // The dialog starts out browsing, and the initial search runs the filter prefilled with the
    // unit code.
    setEditing(false);
    search();
    resize(980, 620);
}

TfrmYskbg::~TfrmYskbg() = default;

// Returns the button whose caption matches, by way of its object name, or null for a caption not
// in ButtonNames.
QPushButton* TfrmYskbg::button(const QString& caption) const
{
    for (const auto& [shown, name] : ButtonNames) {
        if (shown == caption)
            return findChild<QPushButton*>(name);
    }
    return nullptr;
}

// The grid is disabled while editing, so the current row, and with it the record being edited,
// cannot change until the edit is saved or cancelled.
void TfrmYskbg::setEditing(bool editing)
{
    m_box->setEnabled(editing);
    m_grid->setEnabled(!editing);
    button(QStringLiteral("编辑"))->setEnabled(!editing);
    button(QStringLiteral("保存"))->setEnabled(editing);
    button(QStringLiteral("取消"))->setEnabled(editing);
}

// Filters the let units by the unit code and the internal code typed in the two search fields.
void TfrmYskbg::search() { Reported(OpenQuery(UnitForcedChange::letUnits(m_code->text(), m_internalCode->text()), *m_units)); }
