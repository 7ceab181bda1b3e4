/*
 * A unit picker on SelectionDialog: unitColumns() lays out the grid, and three boxes search by
 * house number, internal code and tenant name. choose() hands the current row to
 * UnitRegister::selectedUnitOf and accepts.
 */
#include "premises/ui/TfrmSel_fw.h"

#include "data/Dataset.h"
#include "data/GridStyles.h"
#include "data/columns/UnitColumns.h"
#include "premises/UnitRegister.h"

namespace {
using F = GridColumn::Format;

QList<GridColumn> unitColumns()
{
    // The first column's footer counts the rooms, the rent validity date is drawn in
    // HighlightStyle1, and the balance uses the money format.
    return {{UnitColumn::Office, QStringLiteral("管理处"), F::Text, GridColumn::Footer::Count, QStringLiteral("房间数：")},
            {UnitColumn::BuildingNumber, QStringLiteral("楼栋号")},
            {QStringLiteral("code"), QStringLiteral("房号")},
            {QStringLiteral("dxze"), QStringLiteral("内部编码")},
            {QStringLiteral("zkhname"), QStringLiteral("客户名称")},
            {QStringLiteral("startdate"), QStringLiteral("合同开始日期"), F::Date},
            {QStringLiteral("jzlx"), QStringLiteral("收费类型")},
            {QStringLiteral("zjyxq"), QStringLiteral("租金有效期"), F::Date, GridColumn::Footer::None, QString(),
             GridStyles::HighlightStyle1},
            {QStringLiteral("typename"), QStringLiteral("房屋类型")},
            {QStringLiteral("yskye"), QStringLiteral("结余"), F::Money}};
}
} // namespace

TfrmSel_fw::TfrmSel_fw(TDM& dataModule, QWidget* parent)
    : SelectionDialog(
          dataModule, QStringLiteral("房屋选择窗体"), unitColumns(),
          {QStringLiteral("房号"), QStringLiteral("内部编码"), QStringLiteral("客户名称")},
          [](const QStringList& texts) {
              // texts follow the order of the box captions above. withTypeName wraps both the
              // search and the first list, so 房屋类型 is filled either way.
              return UnitRegister::withTypeName(UnitRegister::search(texts[0], texts[1], texts[2]));
          },
          UnitRegister::withTypeName(UnitRegister::units()), parent)
{
    setObjectName(QStringLiteral("TfrmSel_fw"));
    resize(900, 560);
}

void TfrmSel_fw::choose()
{
    // An empty list keeps the dialog open with nothing chosen.
    if (units().isEmpty())
        return;
    m_chosen = UnitRegister::selectedUnitOf(units());
    accept();
}
