/*
 * Builds the monthly utility billing dialog: a grid of bill rows from the "cdsCb" dataset above an
 * entry box for a unit's meter readings of one month. The dataset is wrapped by a
 * UtilityBillEntry, which also uses a Tclass_ctr_CB built from the database and the rules.
 * Listing, new, edit, delete, save, cancel, refetching previous readings, choosing a unit and
 * changing the month all go through that entry and are reported. A FieldBinder ties each editor to
 * a dataset column, and the grid, buttons and context menu switch together between browsing and
 * editing.
 */
#include "billing/ui/TfrmOperation.h"

#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/columns/UtilityBillColumns.h"
#include "framework/Clock.h"
#include "framework/Messages.h"
#include "runtime/ModuleCodes.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"
#include "widgets/DataGrid.h"
#include "widgets/EditMode.h"
#include "widgets/FieldBinder.h"
#include "widgets/GridExport.h"
#include "widgets/RegisterFrame.h"
#include "widgets/WindowParts.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

namespace {
using F = GridColumn::Format;
using Sum = GridColumn::Footer;
// Module code given to the grid tag, the register frame and the editor box.
constexpr int Module = ModuleCode::MeterReading;
using UtilityBillColumn::Meters;
} // namespace

// The initialiser list relies on the header's member order: m_entry takes *m_bills and m_billing,
// and both are declared before it.
TfrmOperation::TfrmOperation(TDM& dataModule, Pickers::UnitPicker chooseUnit, QWidget* parent)
    : QDialog(parent), m_dm(dataModule),
      m_bills(std::make_unique<Dataset>(dataModule.db(), QStringLiteral("cdsCb"))),
      m_billing(dataModule.db(), dataModule.rules()), m_entry(*m_bills, m_billing)
{
    setObjectName(QStringLiteral("TfrmOperation"));
    setWindowTitle(QStringLiteral("每月水电核算"));
    const auto caption = [this](QLatin1String key, const QString& suffix) { return m_dm.setting(key) + suffix; };
    // Nine fixed columns, then two per meter for the first four meters, previous and current
    // reading, captioned from the meter's setting plus a suffix.
    QList<GridColumn> columns{
        {QStringLiteral("thismonth"), QStringLiteral("抄表月份"), F::Integer, Sum::Count, QStringLiteral("记录数：")},
        {QStringLiteral("glc"), QStringLiteral("管理处")},
        {QStringLiteral("fw_code"), QStringLiteral("房号")},
        {QStringLiteral("fwcode"), QStringLiteral("内部编码")},
        {QStringLiteral("zfdate"), QStringLiteral("合同开始日期"), F::Date},
        {QStringLiteral("upthismonth"), QStringLiteral("上次抄表月份"), F::Integer},
        {QStringLiteral("jzlx"), QStringLiteral("收费类型")},
        {QStringLiteral("jfdate1"), QStringLiteral("结算时间")},
        {QStringLiteral("fwzj"), QStringLiteral("房屋租金"), F::Money}};
    for (int slot = 0; slot < 4; ++slot) {
        const QLatin1String key = Meters[slot].captionKey;
        columns.append({Meters[slot].previous, caption(key, QStringLiteral("前刻度")), F::Number});
        columns.append({Meters[slot].reading, caption(key, QStringLiteral("现刻度")), F::Number});
    }
    m_model = new DatasetModel(*m_bills, columns, this);
    m_grid = new DataGrid(m_model, this);
    EditMode::setTag(m_grid, Module);
    // The binder must exist before buildEditor, which binds every editor through it; buildEditor
    // also creates m_box, which place uses below.
    m_binder = new FieldBinder(*m_bills, this);

    m_frame = new RegisterFrame(this, Module);
    m_frame->addSearchField(QStringLiteral("房号"));
    m_frame->addSearchField(QStringLiteral("内部编码"));
    m_frame->addSearchButton(QStringLiteral("查询显示"), QStringLiteral("search"), [this] { search(); });
    // 全部数据 lists with no search texts, as the constructor does at its end.
    m_frame->addSearchButton(QStringLiteral("全部数据"), QStringLiteral("showAll"), [this] { Reported(m_entry.list()); });
    buildEditor(chooseUnit);

    const auto exportList = [this] { ExportGrid(*m_model, this); };
    m_frame->addButton(QStringLiteral("导出抄表单"), QStringLiteral("export"), exportList);
    m_frame->addStretch();
    m_frame->addButton(QStringLiteral("单个抄表"), QStringLiteral("add"), [this] { startNew(); });
    m_frame->addButton(QStringLiteral("编辑"), QStringLiteral("edit"), [this] { edit(); });
    m_frame->addButton(QStringLiteral("删除"), QStringLiteral("delete"), [this] { Reported(m_entry.remove(Messages::asker(), ProgramValues::current().CurrentOperator.name())); });
    m_frame->addButton(QStringLiteral("保存"), QStringLiteral("save"), [this] { save(); })->setEnabled(false);
    m_frame->addButton(QStringLiteral("取消"), QStringLiteral("cancel"), [this] { cancel(); })->setEnabled(false);

    m_menu = new QMenu(this);
    // A menu caption may differ from the button it clicks, for example 数据编辑 clicks 编辑.
    // this->button is written out because the structured binding named button hides the member
    // function in this loop.
    for (const auto& [text, button] : {std::pair{"单个抄表", "单个抄表"}, std::pair{"数据编辑", "编辑"}, std::pair{"数据删除", "删除"}})
        connect(m_menu->addAction(QString::fromUtf8(text)), &QAction::triggered, this->button(QString::fromUtf8(button)),
                &QPushButton::click);
    connect(m_menu->addAction(QStringLiteral("导出抄表单")), &QAction::triggered, this, exportList);
    m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_grid->view()->viewport()->mapToGlobal(at)); });

    m_frame->place(m_grid, m_box, RegisterFrame::EntryPlace::Below);
    m_frame->guardUnsavedChanges(*m_bills);
    Reported(m_entry.list());
    resize(1320, 690);
}

// The binder is deleted here, before the members, m_bills among them, are destroyed and before
// QDialog deletes its children.
TfrmOperation::~TfrmOperation() { delete m_binder; }

QPushButton* TfrmOperation::button(const QString& caption) const { return m_frame->button(caption); }

QWidget* TfrmOperation::editorOf(const QString& column) const { return m_binder->editorOf(column); }

void TfrmOperation::buildEditor(const Pickers::UnitPicker& chooseUnit)
{
    m_box = WindowParts::editorBox(QStringLiteral("抄表输入框"), Module);
    auto* layout = new QVBoxLayout(m_box);

    auto* head = new QHBoxLayout;
    auto* unit = new QLineEdit(m_box);
    unit->setObjectName(QStringLiteral("fw_code"));
    unit->setReadOnly(true);
    m_binder->bind(unit, QStringLiteral("fw_code"));
    auto* pick = new QPushButton(QStringLiteral("选"), m_box);
    pick->setObjectName(QStringLiteral("chooseUnit"));
    // Auto-default is off so that Enter pressed in the editor does not click this button, as
    // QDialog would do with an auto-default button.
    pick->setAutoDefault(false);
    pick->setMaximumWidth(36);
    connect(pick, &QPushButton::clicked, this, [this, chooseUnit] {
        // A cancelled choice does nothing. After a unit is applied the entry's month is recorded,
        // so month box updates caused by unitChosen are not taken for a user's month change in
        // monthChanged.
        if (const auto chosen = chooseUnit(this)) {
            Reported(m_entry.unitChosen(*chosen));
            m_shownMonth = m_entry.month();
        }
    });
    auto* cycle = new QLineEdit(m_box);
    cycle->setObjectName(QStringLiteral("jzlx"));
    cycle->setReadOnly(true);
    m_binder->bind(cycle, QStringLiteral("jzlx"));
    QDateEdit* start = WindowParts::dateEdit(QStringLiteral("zfdate"), m_box);
    start->setEnabled(false);
    m_binder->bind(start, QStringLiteral("zfdate"));
    auto* month = new QHBoxLayout;
    const auto boxes = WindowParts::monthBoxes(month, m_box, QStringLiteral("抄表月份："), Clock::today(), QStringLiteral("cb_year"),
                                               QStringLiteral("cb_month"));
    m_year = boxes.year;
    m_month = boxes.month;
    m_binder->bind(m_year, QStringLiteral("cb_year"));
    m_binder->bind(m_month, QStringLiteral("cb_month"));
    // Either box changing calls monthChanged, which filters out changes that come from showing a
    // row.
    for (QSpinBox* spin : {m_year, m_month})
        connect(spin, &QSpinBox::valueChanged, this, [this] { monthChanged(); });
    auto* refetch = new QPushButton(QStringLiteral("重取前刻度"), m_box);
    refetch->setObjectName(QStringLiteral("fetchPrevious"));
    refetch->setAutoDefault(false);
    connect(refetch, &QPushButton::clicked, this, [this] { Reported(m_entry.fetchPreviousAgain()); });
    head->addWidget(new QLabel(QStringLiteral("房号："), m_box));
    head->addWidget(unit, 2);
    head->addWidget(pick);
    head->addSpacing(12);
    head->addWidget(new QLabel(QStringLiteral("收费类型："), m_box));
    head->addWidget(cycle, 1);
    head->addWidget(new QLabel(QStringLiteral("合同开始日期："), m_box));
    head->addWidget(start, 1);
    head->addSpacing(12);
    head->addLayout(month);
    head->addWidget(refetch);
    layout->addLayout(head);

    auto* meters = new QGroupBox(QStringLiteral("抄刻度"), m_box);
    meters->setObjectName(QStringLiteral("meterBox"));
    auto* grid = new QGridLayout(meters);
    grid->setVerticalSpacing(2);
    // Ten meter lines: slots 0 to 4 fill rows 0 to 4 from column 0, and slots 5 to 9 fill the same
    // rows from column 10.
    for (int slot = 0; slot < 10; ++slot)
        addMeterLine(grid, slot);
    // Column 9 is the gap between the two halves, and column 19 takes the spare width.
    grid->setColumnMinimumWidth(9, 24);
    grid->setColumnStretch(19, 1);
    // Runs after all meter lines exist, since it looks each editor up by column.
    orderByColumns();
    layout->addWidget(meters);

    // The previous readings and the prices are the program's to fill; the clerk changes them on purpose.
    auto* unlock = new QCheckBox(QStringLiteral("修改前刻度和单价"), m_box);
    unlock->setObjectName(QStringLiteral("unlockPreviousAndPrices"));
    connect(unlock, &QCheckBox::toggled, this, [this](bool on) { lockPreviousAndPrices(!on); });
    auto* due = new QLineEdit(m_box);
    due->setObjectName(QStringLiteral("ysje"));
    due->setReadOnly(true);
    due->setMaximumWidth(120);
    m_binder->bindNumber(due, QStringLiteral("ysje"));
    auto* foot = new QHBoxLayout;
    foot->addWidget(unlock);
    foot->addStretch();
    foot->addWidget(new QLabel(QStringLiteral("本次应收金额："), m_box));
    foot->addWidget(due);
    layout->addLayout(foot);
    // The box starts with previous readings and prices locked.
    lockPreviousAndPrices(true);
    // Leaving any current-reading editor runs a preview through the entry; its result is
    // discarded, so nothing is reported from here.
    for (const UtilityBillColumn::Meter& meter : Meters)
        m_binder->onLeave(meter.reading, [this] { (void)m_entry.preview(); });

    // Maps each reading, previous, usage and price column to a caption built from the meter's
    // setting, for refuseNegative.
    QHash<QString, QString> nonNegative;
    for (const UtilityBillColumn::Meter& meter : Meters) {
        const QString name = m_dm.setting(meter.captionKey);
        nonNegative.insert(meter.reading, name + QStringLiteral("现刻度"));
        nonNegative.insert(meter.previous, name + QStringLiteral("前刻度"));
        nonNegative.insert(meter.usage, name + QStringLiteral("用量"));
        nonNegative.insert(meter.price, name + QStringLiteral("单价"));
    }
    m_binder->refuseNegative(nonNegative);
    // The whole box stays disabled until editing starts.
    m_box->setEnabled(false);
}

// One meter on a row of the grid from column `base`: its current and previous readings, the
// replaced-meter mark, the usage typed when the meter was replaced (shown only then) and the price.
void TfrmOperation::addMeterLine(QGridLayout* grid, int slot)
{
    const UtilityBillColumn::Meter& meter = Meters[slot];
    QWidget* box = grid->parentWidget();
    // Worked example: slot 7 gives row 2 and base 10, so its caption sits in column 10, its
    // current reading in 11 and its price in 18; slot 2 uses row 2 from column 0.
    const int row = slot % 5;
    const int base = (slot / 5) * 10;
    // numberBox makes a line edit at most 90 wide, named after its column; keepText picks
    // bindNumberText, used only for the price, over bindNumber.
    const auto numberBox = [this, box](const QString& column, bool keepText) {
        auto* edit = new QLineEdit(box);
        edit->setObjectName(column);
        edit->setMaximumWidth(90);
        if (keepText)
            m_binder->bindNumberText(edit, column);
        else
            m_binder->bindNumber(edit, column);
        return edit;
    };
    auto* caption = new QLabel(m_dm.setting(meter.captionKey) + QStringLiteral("现刻度："), box);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(caption, row, base);
    grid->addWidget(numberBox(meter.reading, false), row, base + 1);
    grid->addWidget(new QLabel(QStringLiteral("前刻度："), box), row, base + 2);
    grid->addWidget(numberBox(meter.previous, false), row, base + 3);
    auto* replaced = new QCheckBox(QStringLiteral("换表"), box);
    replaced->setObjectName(meter.replaced);
    m_binder->bind(replaced, meter.replaced);
    grid->addWidget(replaced, row, base + 4);
    auto* usageLabel = new QLabel(QStringLiteral("用量："), box);
    QLineEdit* usage = numberBox(meter.usage, false);
    grid->addWidget(usageLabel, row, base + 5);
    grid->addWidget(usage, row, base + 6);
    // The usage label and field start hidden and follow the 换表 box: checking it shows them,
    // unchecking hides them.
    for (QWidget* shownWhenReplaced : {static_cast<QWidget*>(usageLabel), static_cast<QWidget*>(usage)}) {
        shownWhenReplaced->setVisible(false);
        connect(replaced, &QCheckBox::toggled, shownWhenReplaced, &QWidget::setVisible);
    }
    grid->addWidget(new QLabel(QStringLiteral("单价："), box), row, base + 7);
    grid->addWidget(numberBox(meter.price, true), row, base + 8);
}

// Tab and Enter go down the current readings first, then through the rest of each meter.
void TfrmOperation::orderByColumns()
{
    // Example with two meters: reading 0, reading 1, then previous 0, replaced 0, usage 0, price
    // 0, then the same four for meter 1.
    QList<QWidget*> order;
    for (const UtilityBillColumn::Meter& meter : Meters)
        order << editorOf(meter.reading);
    for (const UtilityBillColumn::Meter& meter : Meters)
        order << editorOf(meter.previous) << editorOf(meter.replaced) << editorOf(meter.usage) << editorOf(meter.price);
    // Links each neighbour pair in turn; the last widget gets no successor from here.
    for (int i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

void TfrmOperation::lockPreviousAndPrices(bool locked)
{
    for (const UtilityBillColumn::Meter& meter : Meters) {
        for (const QLatin1String column : {meter.previous, meter.price}) {
            // The previous and price editors are the QLineEdits made by numberBox, and the cast
            // relies on that.
            auto* box = qobject_cast<QLineEdit*>(editorOf(column));
            box->setReadOnly(locked);
            // Locked fields are read-only, take no focus so Tab skips them, and are drawn greyed;
            // unlocked they get a light yellow background.
            box->setFocusPolicy(locked ? Qt::NoFocus : Qt::StrongFocus);
            box->setStyleSheet(locked ? QStringLiteral("QLineEdit { background: palette(window); color: palette(dark); }")
                                      : QStringLiteral("QLineEdit { background: #fff8dc; }"));
        }
    }
}

void TfrmOperation::search()
{
    // Unit code and internal code come from search fields 0 and 1, in the order they were added.
    Reported(m_entry.list(m_frame->searchEdit(0)->text(), m_frame->searchEdit(1)->text()));
}

void TfrmOperation::setEditing(bool editing)
{
    // The save button's enabled state stands for the current mode. When it already equals the
    // request the method returns before anything is switched, so a second call with the same value
    // does nothing.
    if (m_frame->button(QStringLiteral("保存"))->isEnabled() == editing)
        return;
    ToggleEditMode(this, true);
    for (QAction* action : m_menu->actions())
        action->setEnabled(!editing);
    // Every bill starts with the previous readings and prices locked.
    findChild<QCheckBox*>(QStringLiteral("unlockPreviousAndPrices"))->setChecked(false);
}

void TfrmOperation::startNew()
{
    // A refused start stays browsing. On success the entry's month is recorded before setEditing,
    // so month box updates do not count as a user change, and focus goes to the first meter's
    // current reading.
    if (!Reported(m_entry.startNew()))
        return;
    m_shownMonth = m_entry.month();
    setEditing(true);
    if (QWidget* hot = editorOf(Meters[0].reading))
        hot->setFocus();
}

void TfrmOperation::edit()
{
    // Same month bookkeeping as startNew, with the operator's name given to the entry; focus is
    // left where it is.
    if (!Reported(m_entry.edit(ProgramValues::current().CurrentOperator.name())))
        return;
    m_shownMonth = m_entry.month();
    setEditing(true);
}

void TfrmOperation::save()
{
    const QString& me = ProgramValues::current().CurrentOperator.name();
    // The number check runs first, and a failure there skips the save; either failure keeps
    // editing on.
    if (!Reported(m_binder->checkNumbers()) || !Reported(m_entry.save(Messages::asker(), me)))
        return;
    setEditing(false);
}

void TfrmOperation::cancel()
{
    // Cancel always leaves editing, whatever the entry did with the record.
    m_entry.cancel();
    setEditing(false);
}

void TfrmOperation::monthChanged()
{
    // The spin boxes also change when a row is shown; only a month the user chose counts.
    const int month = m_entry.month();
    // Example: m_shownMonth holds the month recorded at startNew; the user changes the month box,
    // month() now differs, so it is recorded and unitOrMonthChanged runs once. The same month
    // again, or any change while the dataset is not editing, returns early.
    if (!m_bills->isEditing() || month == m_shownMonth)
        return;
    m_shownMonth = month;
    Reported(m_entry.unitOrMonthChanged());
}
