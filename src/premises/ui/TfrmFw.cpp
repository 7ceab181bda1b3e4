/*
 * Runs the unit register: a grid of units over the "cdsFw" dataset, a search row, buttons and a
 * context menu, and an editor panel beside the grid. A FieldBinder ties each editor widget to a
 * column of the current unit, and UnitEditor carries out add, edit, save, cancel and remove on the
 * same dataset. UnitEditor calls back toggleEditMode, which also switches the menu on or off.
 * Captions for the fee and meter fields come from TDM settings, so the grid headings, the editor
 * labels and the negative-value refusals all follow those settings. Actions that open another
 * module window reload the list afterwards, with reload keeping the current row where it can.
 */
#include "premises/ui/TfrmFw.h"

#include "data/DataAccess.h"
#include "data/Dataset.h"
#include "data/GridStyles.h"
#include "data/RecordLocks.h"
#include "data/columns/UnitColumns.h"
#include "framework/Clock.h"
#include "framework/Messages.h"
#include "premises/UnitRegister.h"
#include "runtime/ModuleCodes.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"
#include "widgets/DataGrid.h"
#include "widgets/EditMode.h"
#include "widgets/FieldBinder.h"
#include "widgets/GridExport.h"
#include "widgets/Printing.h"
#include "widgets/ModuleWindows.h"
#include "widgets/WindowParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
using F = GridColumn::Format;

// The meter captions of fields.ini in slot order.
QStringList meterKeys()
{
    // Slot i of the ten meters takes its caption from key i-1 of this list. For example, slot 3
    // (z3, bl3, shl3, sbsl3) is captioned by the setting "db".
    return {QStringLiteral("rs"), QStringLiteral("ls"), QStringLiteral("db"), QStringLiteral("mq"), QStringLiteral("b1"),
            QStringLiteral("b2"), QStringLiteral("b3"), QStringLiteral("b4"), QStringLiteral("b5"), QStringLiteral("b6")};
}

// The object name is the column name, so the editor of a column can later be found with findChild,
// as the buildings and save buttons do. Meter edits narrow the width of 90 down to 60 afterwards.
QLineEdit* lineEdit(const QString& column, QWidget* parent, bool readOnly = false)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(column);
    edit->setReadOnly(readOnly);
    edit->setMinimumWidth(90);
    return edit;
}
} // namespace

TfrmFw::TfrmFw(TDM& dataModule, ActionRunner runAction, QWidget* parent)
    : QDialog(parent), m_dm(dataModule), m_runAction(std::move(runAction))
{
    setObjectName(QStringLiteral("TfrmFw"));
    m_units = std::make_unique<Dataset>(m_dm.db(), QStringLiteral("cdsFw"));
    // The editor works on the same dataset as the grid, and it receives toggleEditMode as its
    // callback.
    m_editor = std::make_unique<UnitEditor>(*m_units, m_dm.setting(QStringLiteral("comp")), [this] { toggleEditMode(); });
    m_model = new DatasetModel(*m_units, gridColumns(), this);
    // Clock::today() is read on every call rather than captured once, so a row's colour is worked
    // out against the current date.
    m_model->setRowStyle([](const Dataset& units, int row) { return UnitRegister::rowStyle(units, row, Clock::today()); });
    m_grid = new DataGrid(m_model, this);
    m_grid->setObjectName(QStringLiteral("grid"));
    EditMode::setTag(m_grid, ModuleCode::Units);
    m_binder = new FieldBinder(*m_units, this);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_grid, 1);
    leftLayout->addWidget(new QLabel(QStringLiteral("白色是空房，绿色是已有人入住，红色为欠费房号。"), left));

    // The frame must exist before buildSearchRow and buildButtons, which add their fields and
    // buttons to it. buildEditor must run before place() because it creates the editor box and all
    // the bindings.
    m_frame = new RegisterFrame(this, ModuleCode::Units);
    buildSearchRow();
    buildButtons();
    m_frame->place(left, buildEditor(), RegisterFrame::EntryPlace::Beside, 430);
    m_frame->guardUnsavedChanges(*m_units);
    // The refusal names come from quantityLabels, so a negative value is reported with the same
    // caption the settings give the field.
    m_binder->refuseNegative(quantityLabels());
    // The menu is built last because it attaches to the view of the grid created above.
    buildMenu();

    // The first load shows every unit, unfiltered.
    reload(UnitRegister::units());
    resize(1280, 690);
}

TfrmFw::~TfrmFw()
{
    // The binder's leave hooks reach the editor; it goes before the editor and the dataset do.
    delete m_binder;
}

// The unit's quantities that cannot be negative, with the names the refusal gives them.
QHash<QString, QString> TfrmFw::quantityLabels() const
{
    // Fee captions come from the settings keys field0, field01 and field1 to field6, the same keys
    // the editor and the grid use for their labels.
    const auto name = [this](const QString& key) { return m_dm.setting(key); };
    QHash<QString, QString> labels{{UnitColumn::Area, QStringLiteral("面积")},
                                   {UnitColumn::RentPerArea, QStringLiteral("租金单价")},
                                   {UnitColumn::Rent, QStringLiteral("房屋租金")},
                                   {UnitColumn::ManagementFeePrice, QStringLiteral("管理费单价")},
                                   {UnitColumn::ColdWaterPerHead, QStringLiteral("每人每月冷水费")},
                                   {UnitColumn::ManagementFee, name(QStringLiteral("field0"))},
                                   {UnitColumn::OtherFee, name(QStringLiteral("field01"))},
                                   {QStringLiteral("yj1"), QStringLiteral("房屋押金")},
                                   {QStringLiteral("yj2"), QStringLiteral("水电押金")},
                                   {QStringLiteral("yj3"), QStringLiteral("设备押金")},
                                   {QStringLiteral("yj4"), QStringLiteral("其他押金")}};
    // Each of field1 to field6 is both the column name and the settings key for its caption.
    for (int i = 1; i <= 6; ++i)
        labels.insert(QStringLiteral("field%1").arg(i), name(QStringLiteral("field%1").arg(i)));
    const QStringList meters = meterKeys();
    // All ten meter slots get four entries each, even when the loss and minimum columns are
    // hidden. For example, i = 2 adds z2, bl2, shl2 and sbsl2, captioned with the "ls" setting
    // plus the suffixes for price, multiplier, loss rate and minimum usage.
    for (int i = 1; i <= 10; ++i) {
        const QString meter = name(meters[i - 1]);
        labels.insert(QStringLiteral("z%1").arg(i), meter + QStringLiteral("单价"));
        labels.insert(QStringLiteral("bl%1").arg(i), meter + QStringLiteral("倍率"));
        labels.insert(QStringLiteral("shl%1").arg(i), meter + QStringLiteral("损耗率"));
        labels.insert(QStringLiteral("sbsl%1").arg(i), meter + QStringLiteral("最低用量"));
    }
    return labels;
}

QList<GridColumn> TfrmFw::gridColumns() const
{
    const auto name = [this](const QString& key) { return m_dm.setting(key); };
    // Any setting value other than "0" turns the minimum-usage (is_zd) and loss-rate (is_sh)
    // columns on.
    const bool minimums = m_dm.setting(QStringLiteral("is_zd")) != QLatin1String("0");
    const bool losses = m_dm.setting(QStringLiteral("is_sh")) != QLatin1String("0");
    QList<GridColumn> columns{
        {UnitColumn::Office, QStringLiteral("管理处"), F::Text, GridColumn::Footer::Count, QStringLiteral("房间数：")},
        {UnitColumn::BuildingNumber, QStringLiteral("楼栋号"), F::Text, GridColumn::Footer::Count},
        {QStringLiteral("code"), QStringLiteral("房号")},
        {QStringLiteral("dxze"), QStringLiteral("内部编码")},
        {QStringLiteral("tp"), QStringLiteral("对应企业")},
        {QStringLiteral("zkhname"), QStringLiteral("客户")},
        {QStringLiteral("jzlx"), QStringLiteral("收费类型")},
        {QStringLiteral("yskye"), QStringLiteral("结余"), F::Money, GridColumn::Footer::Sum, QString(), GridStyles::HighlightStyle1},
        {QStringLiteral("zjyxq"), QStringLiteral("租金有效期"), F::Date, GridColumn::Footer::None, QString(), GridStyles::HighlightStyle1},
        {QStringLiteral("tp"), QStringLiteral("特殊标志")},
        {QStringLiteral("jfdate"), QStringLiteral("结算时间"), F::Integer},
        {UnitColumn::LastCheckOut, QStringLiteral("退房日期"), F::Date},
        {UnitColumn::Area, QStringLiteral("面积")},
        {UnitColumn::RentPerArea, QStringLiteral("租金单价")},
        {QStringLiteral("ckzj"), QStringLiteral("管理费单价"), F::Money},
        {UnitColumn::Rent, QStringLiteral("房屋租金"), F::Money},
        {UnitColumn::ManagementFee, name(QStringLiteral("field0")), F::Money},
        {UnitColumn::Let, QStringLiteral("已入住"), F::Check},
        {UnitColumn::DepositTotal, QStringLiteral("押金合计")},
        {UnitColumn::OtherFee, name(QStringLiteral("field01")), F::Money}};
    // After the fixed columns come, in order: field1 to field6, the prices of meters 1 to 4, two
    // deposits, then loss rates, minimums (each only when its setting allows) and multipliers for
    // meters 1 to 4. Meters 5 to 10 are edited in the panel but never shown in the grid.
    for (int i = 1; i <= 6; ++i)
        columns.append({QStringLiteral("field%1").arg(i), name(QStringLiteral("field%1").arg(i)), F::Money});
    const QStringList meters = meterKeys();
    for (int i = 1; i <= 4; ++i)
        columns.append({QStringLiteral("z%1").arg(i), name(meters[i - 1]) + QStringLiteral("单价"), F::Number});
    columns.append({QStringLiteral("yj1"), QStringLiteral("房屋押金"), F::Money});
    columns.append({QStringLiteral("yj2"), QStringLiteral("水电押金"), F::Money});
    // The setting is part of the loop condition, so when it is off the loop body never runs and no
    // loss column is added.
    for (int i = 1; i <= 4 && losses; ++i)
        columns.append({QStringLiteral("shl%1").arg(i), name(meters[i - 1]) + QStringLiteral("损耗率"), F::Number});
    for (int i = 1; i <= 4 && minimums; ++i)
        columns.append({QStringLiteral("sbsl%1").arg(i), QStringLiteral("最低用量"), F::Number});
    for (int i = 1; i <= 4; ++i)
        columns.append({QStringLiteral("bl%1").arg(i), name(meters[i - 1]) + QStringLiteral("倍率"), F::Number});
    columns.append({UnitColumn::Details, QStringLiteral("详细说明")});
    columns.append({QStringLiteral("js_man"), QStringLiteral("加锁人")});
    columns.append({QStringLiteral("js_date"), QStringLiteral("加锁/解锁时间"), F::DateTime});
    return columns;
}

void TfrmFw::buildSearchRow()
{
    // searchAgain reads these fields by index 0, 1 and 2, so this order (unit number, internal
    // code, customer name) must match the order of the arguments passed to UnitRegister::search.
    for (const QString& label : {QStringLiteral("房号"), QStringLiteral("内部编码"), QStringLiteral("客户名称")})
        m_frame->addSearchField(label);
    m_frame->addSearchButton(QStringLiteral("查询显示"), QStringLiteral("search"), [this] { searchAgain(); });
    // The vacant, let and all-data buttons reload with a fixed filter and ignore what is typed in
    // the search fields.
    m_frame->addSearchButton(QStringLiteral("闲置房"), QStringLiteral("vacant"),
                             [this] { reload(UnitRegister::units(UnitRegister::Filter::Vacant)); });
    m_frame->addSearchButton(QStringLiteral("已住房"), QStringLiteral("let"),
                             [this] { reload(UnitRegister::units(UnitRegister::Filter::Let)); });
    m_frame->addSearchButton(QStringLiteral("全部数据"), QStringLiteral("showAll"), [this] { reload(UnitRegister::units()); });
}

void TfrmFw::searchAgain()
{
    // Child windows call this when they close, so the list is rebuilt under the same search the
    // user last ran.
    reload(UnitRegister::search(searchEdit(0)->text(), searchEdit(1)->text(), searchEdit(2)->text()));
}

QWidget* TfrmFw::buildEditor()
{
    m_editorBox = WindowParts::editorBox(QStringLiteral("房屋信息输入框"), ModuleCode::Units);
    auto* grid = new QGridLayout(m_editorBox);
    int row = 0;
    // Each row holds two label and editor pairs: slot 0 takes grid columns 0 and 1, slot 1 takes
    // columns 2 and 3. The row number only advances after slot 1 is placed, so callers must
    // alternate slots or advance the row themselves.
    auto place = [&grid, &row](const QString& label, QWidget* editor, int slot) {
        grid->addWidget(new QLabel(label + QStringLiteral("："), editor->parentWidget()), row, slot * 2);
        grid->addWidget(editor, row, slot * 2 + 1);
        if (slot == 1)
            ++row;
    };
    auto* building = new QComboBox(m_editorBox);
    building->setObjectName(UnitColumn::BuildingNumber);
    // The building combo is filled from the buildings list once here; the buildings button rebinds
    // it after its window returns.
    m_binder->bindLookup(building, UnitColumn::BuildingNumber, UnitRegister::buildings(m_dm.db()));
    place(QStringLiteral("楼栋号"), building, 0);
    // The lock holder's name is read-only; it changes only through the lock and unlock menu
    // actions.
    QLineEdit* lockedBy = lineEdit(QStringLiteral("js_man"), m_editorBox, true);
    m_binder->bind(lockedBy, QStringLiteral("js_man"));
    place(QStringLiteral("加锁人"), lockedBy, 1);

    const QList<QPair<QString, QString>> texts{{QStringLiteral("房号"), QStringLiteral("code")},
                                               {QStringLiteral("内部编码"), QStringLiteral("dxze")},
                                               {QStringLiteral("管理处"), UnitColumn::Office}};
    for (int i = 0; i < texts.size(); ++i) {
        QLineEdit* edit = lineEdit(texts[i].second, m_editorBox);
        m_binder->bind(edit, texts[i].second);
        // i % 2 keeps the alternation going. Traced through: code goes to row 1 slot 0, dxze to
        // row 1 slot 1, and the office to row 2 slot 0, which leaves slot 1 for the area.
        place(texts[i].first, edit, i % 2);
    }
    QLineEdit* area = lineEdit(UnitColumn::Area, m_editorBox);
    m_binder->bindNumberText(area, UnitColumn::Area);
    place(QStringLiteral("面积"), area, 1);
    auto* unitType = new QComboBox(m_editorBox);
    unitType->setObjectName(UnitColumn::UnitTypeId);
    m_binder->bindLookup(unitType, UnitColumn::UnitTypeId, UnitRegister::unitTypes(m_dm.db()));
    place(QStringLiteral("房屋类型"), unitType, 0);
    QLineEdit* rentRate = lineEdit(UnitColumn::RentPerArea, m_editorBox);
    m_binder->bindNumberText(rentRate, UnitColumn::RentPerArea);
    place(QStringLiteral("租金单价"), rentRate, 1);
    const QList<QPair<QString, QString>> numbers{{QStringLiteral("管理费单价"), QStringLiteral("ckzj")},
                                                 {QStringLiteral("房屋押金"), QStringLiteral("yj1")},
                                                 {QStringLiteral("水电押金"), QStringLiteral("yj2")}};
    for (int i = 0; i < numbers.size(); ++i) {
        QLineEdit* edit = lineEdit(numbers[i].second, m_editorBox);
        m_binder->bindNumber(edit, numbers[i].second);
        place(numbers[i].first, edit, i % 2);
    }
    // The deposit total is shown read-only. The deposit fields' leave hooks below call the
    // editor's depositLeft.
    QLineEdit* total = lineEdit(UnitColumn::DepositTotal, m_editorBox, true);
    m_binder->bind(total, UnitColumn::DepositTotal);
    place(QStringLiteral("押金合计"), total, 1);
    QLineEdit* rent = lineEdit(UnitColumn::Rent, m_editorBox);
    m_binder->bindNumberText(rent, UnitColumn::Rent);
    place(QStringLiteral("房屋租金"), rent, 0);
    // The rent is placed in slot 0, which does not advance the row, so the row is moved on here.
    // That puts the fee group on row 7 instead of sharing row 6 with the rent.
    ++row;

    auto* fees = new QGroupBox(QStringLiteral("房屋费用"), m_editorBox);
    auto* feeGrid = new QGridLayout(fees);
    // These three lists stay index-aligned across all eight fees: column, settings key for the
    // caption, and check-in flag column. For example, index 2 is field1 with caption key field1
    // and flag is_field1.
    QStringList feeColumns{UnitColumn::ManagementFee, UnitColumn::OtherFee};
    QStringList feeKeys{QStringLiteral("field0"), QStringLiteral("field01")};
    QStringList flagColumns{UnitColumn::ManagementFeeAtCheckIn, UnitColumn::OtherFeeAtCheckIn};
    for (int i = 1; i <= 6; ++i) {
        feeColumns << QStringLiteral("field%1").arg(i);
        feeKeys << QStringLiteral("field%1").arg(i);
        flagColumns << QStringLiteral("is_field%1").arg(i);
    }
    for (int i = 0; i < feeColumns.size(); ++i) {
        const QString caption = m_dm.setting(feeKeys[i]);
        QLineEdit* edit = lineEdit(feeColumns[i], fees);
        m_binder->bindNumber(edit, feeColumns[i]);
        auto* charged = new QCheckBox(QStringLiteral("入住时收"), fees);
        charged->setObjectName(flagColumns[i]);
        m_binder->bind(charged, flagColumns[i]);
        // Each fee takes three cells. For example, i = 5 (field4) lands on row 2 in columns 3, 4
        // and 5, so the eight fees fill rows 0 to 3 and the cold-water controls go on row 4.
        feeGrid->addWidget(new QLabel(caption + QStringLiteral("："), fees), i / 2, (i % 2) * 3);
        feeGrid->addWidget(edit, i / 2, (i % 2) * 3 + 1);
        feeGrid->addWidget(charged, i / 2, (i % 2) * 3 + 2);
    }
    auto* perHead = new QCheckBox(QStringLiteral("平摊冷水费"), fees);
    perHead->setObjectName(UnitColumn::SharedColdWater);
    m_binder->bind(perHead, UnitColumn::SharedColdWater);
    QLineEdit* perHeadAmount = lineEdit(UnitColumn::ColdWaterPerHead, fees);
    m_binder->bindNumber(perHeadAmount, UnitColumn::ColdWaterPerHead);
    feeGrid->addWidget(perHead, 4, 0);
    feeGrid->addWidget(new QLabel(QStringLiteral("每人每月："), fees), 4, 3);
    feeGrid->addWidget(perHeadAmount, 4, 4);
    grid->addWidget(fees, row++, 0, 1, 4);

    auto* meters = new QGroupBox(QStringLiteral("表计设置"), m_editorBox);
    auto* meterGrid = new QGridLayout(meters);
    // These are the same two settings that gridColumns reads, so the editor and the grid show or
    // hide the same kinds of meter fields.
    const bool minimums = m_dm.setting(QStringLiteral("is_zd")) != QLatin1String("0");
    const bool losses = m_dm.setting(QStringLiteral("is_sh")) != QLatin1String("0");
    // heads[0] stands over the caption column and stays empty, which is why the header loop starts
    // at 1. The order of the other heads must match the per-slot column order below: price,
    // multiplier, then loss and minimum.
    QStringList heads{QString(), QStringLiteral("单价"), QStringLiteral("倍率")};
    if (losses)
        heads << QStringLiteral("损耗率");
    if (minimums)
        heads << QStringLiteral("最低用量");
    for (int c = 1; c < heads.size(); ++c)
        meterGrid->addWidget(new QLabel(heads[c], meters), 0, c);
    const QStringList keys = meterKeys();
    // All ten meter slots are editable here, while the grid shows only the first four.
    for (int slot = 1; slot <= 10; ++slot) {
        meterGrid->addWidget(new QLabel(m_dm.setting(keys[slot - 1]) + QStringLiteral("单价："), meters), slot, 0);
        QStringList columns{QStringLiteral("z%1").arg(slot), QStringLiteral("bl%1").arg(slot)};
        if (losses)
            columns << QStringLiteral("shl%1").arg(slot);
        if (minimums)
            columns << QStringLiteral("sbsl%1").arg(slot);
        for (int c = 0; c < columns.size(); ++c) {
            QLineEdit* edit = lineEdit(columns[c], meters);
            edit->setMinimumWidth(60);
            m_binder->bindNumber(edit, columns[c]);
            meterGrid->addWidget(edit, slot, c + 1);
        }
    }
    grid->addWidget(meters, row++, 0, 1, 4);

    auto* memo = new QPlainTextEdit(m_editorBox);
    memo->setObjectName(UnitColumn::Details);
    memo->setMaximumHeight(70);
    m_binder->bind(memo, UnitColumn::Details);
    grid->addWidget(new QLabel(QStringLiteral("详细说明："), m_editorBox), row, 0);
    grid->addWidget(memo, row, 1, 1, 3);

    // Leaving the area, the rent rate or the management-fee price field calls areaOrRateLeft.
    for (QLatin1String column : {UnitColumn::Area, UnitColumn::RentPerArea, UnitColumn::ManagementFeePrice})
        m_binder->onLeave(column, [this] { m_editor->areaOrRateLeft(); });
    for (const char* column : {"yj1", "yj2"})
        m_binder->onLeave(QString::fromLatin1(column), [this] { m_editor->depositLeft(); });
    m_binder->onLeave(UnitColumn::BuildingNumber, [this] { m_editor->buildingLeft(); });
    m_binder->onLeave(QStringLiteral("code"), [this] { m_editor->codeLeft(); });
    // The panel starts disabled while the register is only being browsed.
    m_editorBox->setEnabled(false);
    return m_editorBox;
}

void TfrmFw::buildButtons()
{
    m_frame->addButton(QStringLiteral("基本设置"), QStringLiteral("settings"), [this] { m_runAction(QStringLiteral("act_start_system")); });
    // The building lookup is rebound after the action returns, so the combo lists the buildings as
    // they are at that point.
    m_frame->addButton(QStringLiteral("房屋楼栋"), QStringLiteral("buildings"), [this] {
        m_runAction(QStringLiteral("act_base_add"));
        m_binder->bindLookup(findChild<QComboBox*>(UnitColumn::BuildingNumber), UnitColumn::BuildingNumber,
                             UnitRegister::buildings(m_dm.db()));
    });
    m_frame->addButton(QStringLiteral("入住登记"), QStringLiteral("checkIn"), [this] { checkIn(); });
    m_frame->addButton(QStringLiteral("退房处理"), QStringLiteral("checkOut"), [this] { checkOut(); });
    // Each print button passes its document name ("contract" or "yajin") and the current unit's
    // id, and does nothing when the list is empty.
    for (const auto& [caption, name, document] : {std::tuple{"打印合同", "printContract", "contract"}, std::tuple{"押金单", "printDeposits", "yajin"}}) {
        m_frame->addButton(QString::fromUtf8(caption), QString::fromLatin1(name), [this, document = QString::fromLatin1(document)] {
            if (!m_units->isEmpty())
                Printing::print({document, currentUnit().id, {}}, this);
        });
    }
    m_frame->addStretch();
    // After a successful add or edit, focus moves to the unit-number editor.
    auto focusCode = [this] { m_binder->editorOf(QStringLiteral("code"))->setFocus(); };
    m_frame->addButton(QStringLiteral("新增房间"), QStringLiteral("add"), [this, focusCode] {
        if (Reported(m_editor->add()))
            focusCode();
    });
    m_frame->addButton(QStringLiteral("编辑"), QStringLiteral("edit"), [this, focusCode] {
        if (Reported(m_editor->edit(ProgramValues::current().CurrentOperator.name())))
            focusCode();
    });
    m_frame->addButton(QStringLiteral("删除"), QStringLiteral("delete"), [this] { Reported(m_editor->remove(ProgramValues::current().CurrentOperator.name(), Messages::asker())); });
    m_frame->addButton(QStringLiteral("保存"), QStringLiteral("save"), [this] {
        // Saving happens only after the binder's number check succeeds. The unit type is passed as
        // the combo's displayed text. Save and cancel start disabled.
        if (Reported(m_binder->checkNumbers()))
            Reported(m_editor->save(findChild<QComboBox*>(UnitColumn::UnitTypeId)->currentText()));
    })->setEnabled(false);
    m_frame->addButton(QStringLiteral("取消"), QStringLiteral("cancel"), [this] { m_editor->cancel(); })->setEnabled(false);
}

SelectedUnit TfrmFw::currentUnit() const { return UnitRegister::selectedUnitOf(*m_units); }

void TfrmFw::checkIn()
{
    // A non-empty refusal text blocks the check-in and is shown as a warning.
    const QString refusal = UnitRegister::checkInRefusal(*m_units);
    if (!refusal.isEmpty()) {
        Messages::current().warn(refusal);
        return;
    }
    const SelectedUnit unit = currentUnit();
    ModuleWindows::openForUnit(QStringLiteral("客户入住登记"), unit, this);
    // After the check-in window, every unit is reloaded, which drops any search filter. The unit
    // is then found again by id so the selection stays on it.
    reload(UnitRegister::units());
    m_units->locate(QStringLiteral("id"), unit.id);
}

void TfrmFw::checkOut()
{
    if (const QString refusal = UnitRegister::checkOutRefusal(*m_units); !refusal.isEmpty()) {
        Messages::current().warn(refusal);
        return;
    }
    // The unit is captured before the confirmation question is asked.
    const SelectedUnit unit = currentUnit();
    if (!Messages::current().ask(UnitRegister::checkOutQuestion(*m_units)))
        return;
    ModuleWindows::openForUnit(QStringLiteral("退房处理"), unit, this);
    searchAgain();
}

void TfrmFw::openSupplementaryPayment()
{
    if (const QString refusal = UnitRegister::supplementRefusal(*m_units); !refusal.isEmpty()) {
        Messages::current().warn(refusal);
        return;
    }
    ModuleWindows::openForUnit(QStringLiteral("中途补交费用"), currentUnit(), this);
    searchAgain();
}

void TfrmFw::openCorrection()
{
    const SelectedUnit unit = currentUnit();
    // The module code is switched to CheckIn for as long as the correction window is open.
    // Afterwards it is set to Units, not to whatever value it had before.
    ProgramValues::current().CurrentModuleCode = ModuleCode::CheckIn;
    ModuleWindows::openForUnit(QStringLiteral("查看入住合同并纠正"), unit, this);
    ProgramValues::current().CurrentModuleCode = ModuleCode::Units;
    searchAgain();
}

void TfrmFw::buildMenu()
{
    m_menu = new QMenu(this);
    connect(m_menu->addAction(QStringLiteral("中途补交费用")), &QAction::triggered, this, &TfrmFw::openSupplementaryPayment);
    m_menu->addSeparator();
    connect(m_menu->addAction(QStringLiteral("查看入住合同并纠正")), &QAction::triggered, this, &TfrmFw::openCorrection);
    m_menu->addSeparator();
    connect(m_menu->addAction(QStringLiteral("房屋信息强行变更")), &QAction::triggered, this, &TfrmFw::openForcedChange);
    m_menu->addSeparator();
    // The lock and unlock actions pass the current operator's name, and Reported shows any
    // failure.
    connect(m_menu->addAction(QStringLiteral("数据加锁,只许本人操作")), &QAction::triggered, this,
            [this] { Reported(RecordLocks::Lock(*m_units, ProgramValues::current().CurrentOperator.name())); });
    m_menu->addSeparator();
    connect(m_menu->addAction(QStringLiteral("数据解锁,大家可修改数据")), &QAction::triggered, this,
            [this] { Reported(RecordLocks::Unlock(*m_units, ProgramValues::current().CurrentOperator.name())); });
    m_menu->addSeparator();
    connect(m_menu->addAction(QStringLiteral("用Excel导出数据")), &QAction::triggered, this, [this] { ExportGrid(*m_model, this); });
    m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the position in viewport coordinates, so it is mapped from the viewport,
    // not from the view, to place the menu under the cursor.
    connect(m_grid->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_grid->view()->viewport()->mapToGlobal(at)); });
}

QWidget* TfrmFw::editorOf(const QString& column) const { return m_binder->editorOf(column); }

void TfrmFw::toggleEditMode()
{
    ToggleEditMode(this, true);
    // The enabled state of the add button is used as the sign of browsing mode, so every menu
    // action is disabled while a unit is being edited.
    const bool browsing = m_frame->button(QStringLiteral("新增房间"))->isEnabled();
    for (QAction* action : m_menu->actions())
        action->setEnabled(browsing);
}

// The query reopens the dataset and tries to stay on the row that was current before.
void TfrmFw::reload(const SqlStatement& statement) { Reported(OpenQueryKeepingRow(statement, *m_units)); }

void TfrmFw::openForcedChange()
{
    ModuleWindows::openForUnit(QStringLiteral("房屋信息强行变更"), currentUnit(), this);
    searchAgain();
}
