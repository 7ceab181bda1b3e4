/*
 * Check-in correction register: a grid of tenancies searched by unit code, internal code and
 * tenant name, beside an editor box bound to the same Dataset. Grid, box and frame are tagged with
 * module 26, and toggleEditMode switches between browsing and editing; edit and save call it only
 * when their step succeeds, cancel always does. Rules live in CheckInCorrection and RecordLocks,
 * which receive the dataset and the logged-in operator. The right-click menu presses the same
 * buttons, so its commands pass the same checks.
 */
#include "tenancy/ui/TfrmRz1.h"

#include "data/columns/CodeTableColumns.h"
#include "data/columns/TenancyColumns.h"
#include "tenancy/TenantLink.h"

#include "data/DataAccess.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/RecordLocks.h"
#include "framework/Messages.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"
#include "tenancy/CheckInCorrection.h"
#include "tenancy/RentTerms.h"
#include "tenancy/ui/TenancyAmountLabels.h"
#include "widgets/DataGrid.h"
#include "widgets/EditMode.h"
#include "widgets/FieldBinder.h"
#include "widgets/GridExport.h"
#include "widgets/WindowParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Module number shared by the EditMode tags and the register frame.
constexpr int CorrectionModule = 26;
using F = GridColumn::Format;
using Sum = GridColumn::Footer;
} // namespace

TfrmRz1::TfrmRz1(TDM& dataModule, const QString& unitCode, Pickers::TenantPicker chooseTenant, QWidget* parent)
    : QDialog(parent), m_dm(dataModule)
{
    setObjectName(QStringLiteral("TfrmRz1"));
    setWindowTitle(QStringLiteral("客户入住纠正"));
    m_tenancies = std::make_unique<Dataset>(m_dm.db(), QStringLiteral("cdsClient_into"));
    // Caption lookup by setting key for the meter columns below.
    const auto name = [this](const char* key) { return m_dm.setting(QString::fromLatin1(key)); };
    // The first two columns count rows in the footer, and four money columns are summed.
    QList<GridColumn> columns{
        {QStringLiteral("glc"), QStringLiteral("管理处"), F::Text, Sum::Count, QStringLiteral("记录数：")},
        {QStringLiteral("fw_code"), QStringLiteral("房号"), F::Text, Sum::Count},
        {QStringLiteral("fwcode"), QStringLiteral("内部编码")},
        {QStringLiteral("qymc"), QStringLiteral("对应企业")},
        {QStringLiteral("zkhname"), QStringLiteral("客户名称")},
        {QStringLiteral("fwzj"), QStringLiteral("每月租金"), F::Money},
        {QStringLiteral("yskye"), QStringLiteral("本次结余"), F::Money, Sum::Sum},
        {QStringLiteral("jzlx_old"), QStringLiteral("收费类型")},
        {QStringLiteral("jfdate"), QStringLiteral("结算时间"), F::Integer},
        {QStringLiteral("zjdzrq"), QStringLiteral("租金递增日期"), F::Date},
        {QStringLiteral("startdate"), QStringLiteral("合同开始日期"), F::Date},
        {QStringLiteral("enddate"), QStringLiteral("合同结束日期"), F::Date},
        {QStringLiteral("ysje"), QStringLiteral("应收金额"), F::Money, Sum::Sum},
        {QStringLiteral("sbyj"), QStringLiteral("入住押金"), F::Money, Sum::Sum},
        {QStringLiteral("yjfy"), QStringLiteral("入住租金"), F::Money, Sum::Sum},
        {QStringLiteral("rs"), name("rs") + QStringLiteral("刻度"), F::Number},
        {QStringLiteral("ls"), name("ls") + QStringLiteral("刻度"), F::Number},
        {QStringLiteral("df"), name("db") + QStringLiteral("刻度"), F::Number},
        {QStringLiteral("mq"), name("mq") + QStringLiteral("刻度"), F::Number},
        {QStringLiteral("rzds"), name("field0"), F::Money},
        {QStringLiteral("rzqt"), name("field01"), F::Money}};
    for (int i = 1; i <= 6; ++i)
        columns.append({QStringLiteral("field%1").arg(i), m_dm.setting(QStringLiteral("field%1").arg(i)), F::Money});
    columns.append({QStringLiteral("yj1"), QStringLiteral("房屋押金"), F::Money});
    columns.append({QStringLiteral("yj2"), QStringLiteral("水电押金"), F::Money});
    columns.append({QStringLiteral("yj4"), QStringLiteral("其他押金"), F::Money});
    // Model, grid and binder all wrap the same m_tenancies.
    m_model = new DatasetModel(*m_tenancies, columns, this);
    m_grid = new DataGrid(m_model, this);
    EditMode::setTag(m_grid, CorrectionModule);
    m_binder = new FieldBinder(*m_tenancies, this);

    m_frame = new RegisterFrame(this, CorrectionModule);
    for (const QString& label : {QStringLiteral("房号"), QStringLiteral("内部编码"), QStringLiteral("客户名称")})
        m_frame->addSearchField(label);
    // The unit code passed in fills the first search field, so the search at the end of the
    // constructor shows that unit; an empty code searches with no unit text.
    m_frame->searchEdit(0)->setText(unitCode);
    m_frame->addSearchButton(QStringLiteral("查询显示"), QStringLiteral("search"), [this] { search(); });
    // History searches the same fields among ended tenancies; 全部数据 ignores the fields and opens
    // every current one.
    m_frame->addSearchButton(QStringLiteral("查询历史"), QStringLiteral("history"),
                             [this] { search(CheckInCorrection::Which::Ended); });
    m_frame->addSearchButton(QStringLiteral("全部数据"), QStringLiteral("showAll"),
                             [this] { Reported(OpenQuery(CheckInCorrection::allCurrent(), *m_tenancies)); });

    // Built here because m_box must exist before place() puts it beside the grid.
    buildEditor(chooseTenant);
    m_frame->addButton(QStringLiteral("导出"), QStringLiteral("export"), [this] { ExportGrid(*m_model, this); });
    m_frame->addStretch();
    m_frame->addButton(QStringLiteral("编辑"), QStringLiteral("edit"), [this] {
        // Edit mode is entered only when CheckInCorrection::edit allows it for this operator.
        if (Reported(CheckInCorrection::edit(*m_tenancies, ProgramValues::current().CurrentOperator)))
            toggleEditMode();
    });
    m_frame->addButton(QStringLiteral("删除"), QStringLiteral("delete"),
                       [this] { Reported(CheckInCorrection::remove(*m_tenancies, ProgramValues::current().CurrentOperator, Messages::asker())); });
    m_frame->addButton(QStringLiteral("保存"), QStringLiteral("save"), [this] {
        // Save checks the typed numbers first; a failure of either step stays in edit mode.
        if (Reported(m_binder->checkNumbers()) && Reported(CheckInCorrection::save(*m_tenancies, ProgramValues::current().CurrentOperator)))
            toggleEditMode();
    })->setEnabled(false);
    // Cancel drops the row's edits before leaving edit mode; it and save start disabled.
    m_frame->addButton(QStringLiteral("取消"), QStringLiteral("cancel"), [this] {
        m_tenancies->cancel();
        toggleEditMode();
    })->setEnabled(false);

    m_menu = new QMenu(this);
    // Menu commands click the frame's buttons, so they run the buttons' own checks, and a disabled
    // button ignores the click.
    connect(m_menu->addAction(QStringLiteral("入住编辑")), &QAction::triggered, m_frame->button(QStringLiteral("编辑")), &QPushButton::click);
    m_menu->addSeparator();
    connect(m_menu->addAction(QStringLiteral("删除入住")), &QAction::triggered, m_frame->button(QStringLiteral("删除")), &QPushButton::click);
    m_menu->addSeparator();
    connect(m_menu->addAction(QStringLiteral("入住数据导出")), &QAction::triggered, this, [this] { ExportGrid(*m_model, this); });
    m_menu->addSeparator();
    // Lock and unlock take the dataset and the operator's name; the 加锁人 box shows LockedBy.
    connect(m_menu->addAction(QStringLiteral("数据加锁,只许本人操作")), &QAction::triggered, this, [this] { Reported(RecordLocks::Lock(*m_tenancies, ProgramValues::current().CurrentOperator.name())); });
    m_menu->addSeparator();
    connect(m_menu->addAction(QStringLiteral("数据解锁,大家可修改数据")), &QAction::triggered, this, [this] { Reported(RecordLocks::Unlock(*m_tenancies, ProgramValues::current().CurrentOperator.name())); });
    m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested position is in viewport coordinates, hence the viewport's mapToGlobal.
    connect(m_grid->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_grid->view()->viewport()->mapToGlobal(at)); });

    m_frame->place(m_grid, m_box, RegisterFrame::EntryPlace::Beside, 460);
    m_frame->guardUnsavedChanges(*m_tenancies);
    search();
    resize(1300, 690);
}

// Deletes the binder before m_tenancies is destroyed, since the binder and its deposit hooks use
// that dataset and Qt would delete it, as a child, only later.
TfrmRz1::~TfrmRz1() { delete m_binder; }

QWidget* TfrmRz1::editorOf(const QString& column) const { return m_binder->editorOf(column); }

void TfrmRz1::search(CheckInCorrection::Which which)
{
    Reported(OpenQuery(CheckInCorrection::tenancies(which, m_frame->searchEdit(0)->text(), m_frame->searchEdit(1)->text(),
                                                    m_frame->searchEdit(2)->text()),
                       *m_tenancies));
}

void TfrmRz1::buildEditor(const Pickers::TenantPicker& chooseTenant)
{
    m_box = new QGroupBox(QStringLiteral("客户入住输入框"));
    m_box->setObjectName(QStringLiteral("editorBox"));
    EditMode::setTag(m_box, CorrectionModule);
    auto* grid = new QGridLayout(m_box);
    int row = 0;
    // place() fills the grid two fields to a row: field n goes to row n/2, with its label in
    // column (n%2)*2 and its editor just right of it.
    auto place = [&](const QString& label, QWidget* editor) {
        grid->addWidget(new QLabel(label + QStringLiteral("："), m_box), row / 2, (row % 2) * 2);
        grid->addWidget(editor, row / 2, (row % 2) * 2 + 1);
        ++row;
    };
    auto text = [this](const QString& column, bool readOnly) {
        auto* edit = new QLineEdit(m_box);
        edit->setObjectName(column);
        edit->setReadOnly(readOnly);
        m_binder->bind(edit, column);
        return edit;
    };
    auto number = [this](const QString& column) {
        auto* edit = new QLineEdit(m_box);
        edit->setObjectName(column);
        m_binder->bindNumber(edit, column);
        return edit;
    };
    auto date = [this](const QString& column) {
        QDateEdit* edit = WindowParts::dateEdit(column, m_box);
        m_binder->bind(edit, column);
        return edit;
    };
    place(QStringLiteral("房号"), text(TenancyColumn::UnitCode, true));
    place(QStringLiteral("加锁人"), text(CodeTableColumn::LockedBy, true));
    auto* tenant = new QWidget(m_box);
    auto* tenantRow = new QHBoxLayout(tenant);
    tenantRow->setContentsMargins(0, 0, 0, 0);
    tenantRow->addWidget(text(TenancyColumn::TenantName, true));
    auto* pick = new QPushButton(QStringLiteral("选"), tenant);
    pick->setObjectName(QStringLiteral("chooseTenant"));
    pick->setAutoDefault(false);
    tenantRow->addWidget(pick);
    // Here the chosen tenant is written straight into the row by TakeChosenTenant, without the
    // check-in rules.
    connect(pick, &QPushButton::clicked, this, [this, chooseTenant] {
        if (const auto chosen = chooseTenant(this))
            TakeChosenTenant(*m_tenancies, *chosen);
    });
    // The tenant row takes a whole grid row: an odd count moves on to the next row first, and two
    // slots are then used. After 房号 and 加锁人, row is 2, so it takes grid row 1 and row becomes 4.
    row += row % 2;
    grid->addWidget(new QLabel(QStringLiteral("客户名称："), m_box), row / 2, 0);
    grid->addWidget(tenant, row / 2, 1, 1, 3);
    row += 2;
    place(QStringLiteral("结算时间（号）"), number(TenancyColumn::PayDay));
    place(QStringLiteral("开始日期"), date(TenancyColumn::Start));
    place(QStringLiteral("结束日期"), date(TenancyColumn::End));
    auto* cycle = new QComboBox(m_box);
    // jzlx_old is the cycle chosen at check-in, not the current jzlx that the forced change edits.
    cycle->setObjectName(QStringLiteral("jzlx_old"));
    cycle->addItems(RentTerms::cycles());
    m_binder->bind(cycle, QStringLiteral("jzlx_old"));
    place(QStringLiteral("入住时收费类型"), cycle);
    place(QStringLiteral("入住时租金有效期"), date(TenancyColumn::FirstRentPaidUntil));
    for (const TenancyColumn::OpeningReading& meter : TenancyColumn::OpeningReadings)
        place(m_dm.setting(meter.meterName) + QStringLiteral("刻度"), number(meter.column));
    place(QStringLiteral("每月租金"), number(TenancyColumn::Rent));
    place(QStringLiteral("租金递增"), date(TenancyColumn::RentRise));
    place(m_dm.setting(QStringLiteral("field0")), number(TenancyColumn::EntryManagementFee));
    place(m_dm.setting(QStringLiteral("field01")), number(TenancyColumn::EntryOtherFee));
    for (int i = 1; i <= 6; ++i)
        place(m_dm.setting(QStringLiteral("field%1").arg(i)), number(QStringLiteral("field%1").arg(i)));
    for (const auto& [caption, column] : {QPair<QString, QString>{QStringLiteral("房屋押金"), QStringLiteral("yj1")},
                                          QPair<QString, QString>{QStringLiteral("水电押金"), QStringLiteral("yj2")}}) {
        place(caption, number(column));
        // Leaving either deposit calls depositsChanged on the dataset; 押金合计 above it is read-only.
        m_binder->onLeave(column, [this] { CheckInCorrection::depositsChanged(*m_tenancies); });
    }
    place(QStringLiteral("押金合计"), text(TenancyColumn::DepositTotal, true));
    place(QStringLiteral("入住租金"), number(TenancyColumn::EntryRent));
    place(QStringLiteral("应收金额"), number(TenancyColumn::Due));
    place(QStringLiteral("实收金额"), number(TenancyColumn::Received));
    place(QStringLiteral("本次结余"), number(TenancyColumn::Balance));
    place(QStringLiteral("财务收费日期"), date(TenancyColumn::RegisteredOn));
    auto* active = new QCheckBox(QStringLiteral("有效"), m_box);
    active->setObjectName(QStringLiteral("istrue"));
    m_binder->bind(active, QStringLiteral("istrue"));
    // The checkbox and the memo go below the last used grid row, the memo spanning three columns.
    grid->addWidget(active, row / 2 + 1, 0);
    auto* memo = new QPlainTextEdit(m_box);
    memo->setObjectName(QStringLiteral("memo"));
    memo->setMaximumHeight(60);
    m_binder->bind(memo, QStringLiteral("memo"));
    grid->addWidget(new QLabel(QStringLiteral("详细说明："), m_box), row / 2 + 2, 0);
    grid->addWidget(memo, row / 2 + 2, 1, 1, 3);
    // Same non-negative list as check-in, with hj captioned 实收金额 to match this box.
    QHash<QString, QString> amounts = NonNegativeTenancyAmounts(m_dm);
    amounts.insert(QStringLiteral("hj"), QStringLiteral("实收金额"));
    m_binder->refuseNegative(amounts);
    // Disabled while browsing.
    m_box->setEnabled(false);
}

void TfrmRz1::toggleEditMode()
{
    // After ToggleEditMode, an enabled 编辑 button means browsing, and the menu commands are enabled
    // only then.
    ToggleEditMode(this, true);
    const bool browsing = m_frame->button(QStringLiteral("编辑"))->isEnabled();
    for (QAction* action : m_menu->actions())
        action->setEnabled(browsing);
}
