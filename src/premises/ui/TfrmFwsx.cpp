/*
 * Lets the user set the display order of units by typing numbers into the grid's order column
 * (bm_id). OrderModel makes only that column editable, and it writes and posts each accepted value
 * to the dataset at once. The clear button resets every unit's order through
 * UnitRegister::clearDisplayOrder and then reloads the list. Because each edit is already posted,
 * the save button only confirms.
 */
#include "premises/ui/TfrmFwsx.h"

#include "data/DataAccess.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/GridStyles.h"
#include "data/columns/UnitColumns.h"
#include "framework/Messages.h"
#include "premises/UnitRegister.h"
#include "runtime/TDM.h"
#include "widgets/DataGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Lets the order column be typed into; every change is posted at once.
class OrderModel : public DatasetModel {
public:
    using DatasetModel::DatasetModel;
    // The editable column is found by its field name at the index's grid column, so only bm_id
    // cells accept input.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags flags = DatasetModel::flags(index);
        return gridColumns().at(index.column()).field == QStringLiteral("bm_id") ? flags | Qt::ItemIsEditable : flags;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        // The text is trimmed and must parse as an integer. For example, " 12 " becomes 12, while
        // "1.5" or "" is refused with a warning. A role other than EditRole also gets the warning
        // and is refused.
        bool isNumber = false;
        const int order = value.toString().trimmed().toInt(&isNumber);
        if (role != Qt::EditRole || !isNumber) {
            Messages::current().warn(QStringLiteral("输入不正确,请输入数值型!"));
            return false;
        }
        Dataset& units = dataset();
        // The dataset's current row is moved to the edited grid row before editing. If either step
        // fails, the change is refused without a message.
        if (!units.setCurrentRow(index.row()) || !units.edit())
            return false;
        units.setField(QStringLiteral("bm_id"), order);
        if (units.post())
            return true;
        Messages::current().warn(QStringLiteral("保存失败：") + units.lastError());
        // On a failed post the error is shown and the edit is cancelled, so the dataset leaves
        // edit state and the old value stays.
        units.cancel();
        return false;
    }
};

} // namespace

TfrmFwsx::TfrmFwsx(TDM& dataModule, QWidget* parent) : QDialog(parent), m_dm(dataModule)
{
    setObjectName(QStringLiteral("TfrmFwsx"));
    setWindowTitle(QStringLiteral("房屋信息显示的顺序调整窗体"));
    m_units = std::make_unique<Dataset>(m_dm.db(), QStringLiteral("units"));
    auto* model = new OrderModel(
        *m_units,
        {{UnitColumn::Office, QStringLiteral("管理处"), GridColumn::Format::Text, GridColumn::Footer::Count,
          QStringLiteral("房间数：")},
         {QStringLiteral("code"), QStringLiteral("房号")},
         {QStringLiteral("dxze"), QStringLiteral("内部编码")},
         {QStringLiteral("bm_id"), QStringLiteral("顺序序号"), GridColumn::Format::Integer, GridColumn::Footer::None,
          QString(), GridStyles::HighlightStyle2}},
        this);
    auto* grid = new DataGrid(model, this);
    grid->setObjectName(QStringLiteral("grid"));
    // AnyKeyPressed lets typing a digit over a cell start editing it directly.
    grid->view()->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed);

    auto* note = new QLabel(QStringLiteral("房屋信息功能的房屋顺序将按照顺序序号进行前后显示，直接改变顺序序号，序号输入整"
                                           "数，从0开始输入，0为最上面第一个。"),
                            this);
    note->setWordWrap(true);
    auto* clear = new QPushButton(QStringLiteral("清除全部顺序序号"), this);
    auto* save = new QPushButton(QStringLiteral("保存新序号"), this);
    clear->setObjectName(QStringLiteral("clearOrder"));
    save->setObjectName(QStringLiteral("saveOrder"));
    connect(clear, &QPushButton::clicked, this, [this] {
        if (!Messages::current().ask(QStringLiteral("确定要清除所有的顺序序号吗？")))
            return;
        // On failure, the database's last error is shown and the list is not reloaded.
        if (!UnitRegister::clearDisplayOrder(m_dm.db())) {
            Messages::current().warn(QStringLiteral("序号清除失败：") + m_dm.db().lastError());
            return;
        }
        Messages::current().info(QStringLiteral("序号清除成功！"));
        reload();
    });
    // Nothing is written here; every order change was already posted in setData.
    connect(save, &QPushButton::clicked, this, [] { Messages::current().info(QStringLiteral("新序号保存成功！")); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(clear);
    buttons->addWidget(save);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid, 1);
    layout->addWidget(note);
    layout->addLayout(buttons);
    reload();
    resize(560, 600);
}

TfrmFwsx::~TfrmFwsx() = default;

// The view is found through the grid's object name "grid" set in the constructor.
QTableView* TfrmFwsx::view() const { return findChild<DataGrid*>(QStringLiteral("grid"))->view(); }

// Unlike the unit register's reload, this reopens the query without keeping the current row.
void TfrmFwsx::reload() { Reported(OpenQuery(UnitRegister::displayOrder(), *m_units)); }
