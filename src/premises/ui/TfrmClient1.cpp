/*
 * Builds a read-only browser over tenancies. The top bar filters a tenancy grid. Moving its
 * current row makes showDetails fill three label panels (unit, tenant, tenancy) and load the bill
 * history into a second grid. Each panel label is stored in m_values under a prefix plus a column
 * name. m_fields holds, per prefix, the same caption/column lists the panels were built from, so
 * fill can find every label. Several captions come from settings, which means their text follows
 * the site's configuration.
 */
#include "premises/ui/TfrmClient1.h"

#include "data/DataAccess.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/columns/TenantColumns.h"
#include "data/columns/UnitColumns.h"
#include "framework/Messages.h"
#include "premises/TenantFile.h"
#include "runtime/TDM.h"
#include "widgets/DataGrid.h"
#include "widgets/GridExport.h"
#include "widgets/WindowParts.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
using F = GridColumn::Format;
using Fields = QList<QPair<QString, QString>>;

// Null values show as empty text. Doubles are printed with 15 significant digits, so a stored sum
// such as 0.1 + 0.2 shows as 0.3 rather than carrying its binary tail.
QString displayed(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}
} // namespace

TfrmClient1::TfrmClient1(TDM& dataModule, QWidget* parent) : QDialog(parent), m_dm(dataModule)
{
    setObjectName(QStringLiteral("TfrmClient1"));
    // This reads a setting by key, to use as a configurable caption for a fee or meter.
    const auto name = [this](const char* key) { return m_dm.setting(QString::fromLatin1(key)); };
    m_tenancies = std::make_unique<Dataset>(m_dm.db(), QStringLiteral("tenancies"));
    m_bills = std::make_unique<Dataset>(m_dm.db(), QStringLiteral("bills"));
    auto* tenancyModel = new DatasetModel(
        *m_tenancies,
        {{QStringLiteral("glc"), QStringLiteral("管理处"), F::Text, GridColumn::Footer::Count, QStringLiteral("记录数：")},
         {QStringLiteral("fw_code"), QStringLiteral("房号"), F::Text, GridColumn::Footer::Count},
         {QStringLiteral("fwcode"), QStringLiteral("内部编码")},
         {QStringLiteral("zkhname"), QStringLiteral("客户名称")},
         {QStringLiteral("sbyj"), QStringLiteral("押金"), F::Money, GridColumn::Footer::Sum},
         {QStringLiteral("fwzj"), QStringLiteral("每月租金"), F::Money},
         {QStringLiteral("unitbalance"), QStringLiteral("结余"), F::Money},
         {QStringLiteral("jzlx"), QStringLiteral("收费类型")},
         {QStringLiteral("startdate"), QStringLiteral("合同开始日期"), F::Date},
         {QStringLiteral("zjyxq"), QStringLiteral("租金有效期"), F::Date},
         {QStringLiteral("jfdate"), QStringLiteral("结算时间"), F::Integer},
         {QStringLiteral("sfzh"), QStringLiteral("身份证号")},
         {QStringLiteral("enddate"), QStringLiteral("合同结束日期"), F::Date},
         {QStringLiteral("memo"), QStringLiteral("入住详细说明")}},
        this);
    // The meter columns take their captions from settings followed by "费用". The dsf and swf
    // captions are the field0 and field01 settings themselves.
    QList<GridColumn> billColumns{{QStringLiteral("thismonth"), QStringLiteral("抄表月份")},
                                  {QStringLiteral("jzlx"), QStringLiteral("收费类型")},
                                  {QStringLiteral("ysje"), QStringLiteral("应收金额"), F::Money},
                                  {QStringLiteral("ssje"), QStringLiteral("实收金额"), F::Money},
                                  {QStringLiteral("yskye"), QStringLiteral("欠费余额"), F::Money},
                                  {QStringLiteral("fwzj"), QStringLiteral("房屋租金"), F::Money},
                                  {QStringLiteral("rsfy"), name("rs") + QStringLiteral("费用"), F::Money},
                                  {QStringLiteral("lsfy"), name("ls") + QStringLiteral("费用"), F::Money},
                                  {QStringLiteral("ydfy"), name("db") + QStringLiteral("费用"), F::Money},
                                  {QStringLiteral("mqfy"), name("mq") + QStringLiteral("费用"), F::Money},
                                  {QStringLiteral("dsf"), name("field0"), F::Money},
                                  {QStringLiteral("swf"), name("field01"), F::Money}};
    // The generic money columns field1 to field6 take their captions from the setting of the same
    // name.
    for (int i = 1; i <= 6; ++i)
        billColumns.append({QStringLiteral("field%1").arg(i), m_dm.setting(QStringLiteral("field%1").arg(i)), F::Money});
    billColumns.append({QStringLiteral("zjyxq"), QStringLiteral("租金有效期"), F::Date});
    billColumns.append({QStringLiteral("znj"), QStringLiteral("滞纳金"), F::Money});
    billColumns.append({QStringLiteral("cldate"), QStringLiteral("财务收费日期"), F::Date});
    auto* tenancyGrid = new DataGrid(tenancyModel, this);
    auto* billGrid = new DataGrid(new DatasetModel(*m_bills, billColumns, this), this);

    // Each entry pairs a caption with a column name, and the column name becomes the label key
    // under the "unit." prefix.
    Fields unitFields{{QStringLiteral("楼栋号"), UnitColumn::BuildingNumber}, {QStringLiteral("房号"), QStringLiteral("code")},
                      {QStringLiteral("内部编码"), QStringLiteral("dxze")}, {QStringLiteral("房屋类型"), QStringLiteral("fwlx")},
                      {QStringLiteral("面积"), UnitColumn::Area}, {QStringLiteral("租金单价"), UnitColumn::RentPerArea},
                      {QStringLiteral("房屋押金"), QStringLiteral("yj1")}, {QStringLiteral("水电押金"), QStringLiteral("yj2")},
                      {QStringLiteral("设备押金"), QStringLiteral("yj3")}, {QStringLiteral("其他押金"), QStringLiteral("yj4")},
                      {QStringLiteral("管理处"), UnitColumn::Office}, {QStringLiteral("押金合计"), UnitColumn::DepositTotal},
                      {QStringLiteral("管理费单价"), QStringLiteral("ckzj")}, {QStringLiteral("房屋租金"), UnitColumn::Rent},
                      {QStringLiteral("房屋地址"), QStringLiteral("addr")}, {name("field0"), UnitColumn::ManagementFee},
                      {name("field01"), UnitColumn::OtherFee}};
    for (int i = 1; i <= 6; ++i)
        unitFields.append({m_dm.setting(QStringLiteral("field%1").arg(i)), QStringLiteral("field%1").arg(i)});
    // The four meter settings give the unit-price captions for columns z1 to z4. For example, i =
    // 0 puts setting("rs") + "单价" on column z1.
    const QStringList meters{QStringLiteral("rs"), QStringLiteral("ls"), QStringLiteral("db"), QStringLiteral("mq")};
    for (int i = 0; i < 4; ++i)
        unitFields.append({m_dm.setting(meters[i]) + QStringLiteral("单价"), QStringLiteral("z%1").arg(i + 1)});
    unitFields.append({QStringLiteral("设备及其它详细说明"), UnitColumn::Details});
    const Fields tenantFields{{QStringLiteral("客户名称"), QStringLiteral("name")}, {QStringLiteral("身份证号"), TenantColumn::IdNumber},
                              {QStringLiteral("性别"), TenantColumn::Sex}, {QStringLiteral("籍贯"), TenantColumn::NativePlace},
                              {QStringLiteral("出生日期"), TenantColumn::BirthDate}, {QStringLiteral("银行账号"), TenantColumn::BankAccount},
                              {QStringLiteral("联系人"), TenantColumn::Contact}, {QStringLiteral("联系电话"), TenantColumn::Phone}};
    Fields tenancyFields{{QStringLiteral("开始日期"), QStringLiteral("startdate")}, {QStringLiteral("结束日期"), QStringLiteral("enddate")},
                         {QStringLiteral("租金递增日期"), QStringLiteral("zjdzrq")}};
    // The reading columns are rs, ls, df and mq, while the caption keys are rs, ls, db and mq. For
    // example, i = 2 puts setting("db") + "刻度" on column df.
    const QStringList readings{QStringLiteral("rs"), QStringLiteral("ls"), QStringLiteral("df"), QStringLiteral("mq")};
    for (int i = 0; i < 4; ++i)
        tenancyFields.append({m_dm.setting(meters[i]) + QStringLiteral("刻度"), readings[i]});
    tenancyFields << QPair<QString, QString>{QStringLiteral("每月租金"), QStringLiteral("fwzj")}
                  << QPair<QString, QString>{QStringLiteral("入住收房租天数"), QStringLiteral("rzfzts")}
                  << QPair<QString, QString>{name("field0"), QStringLiteral("rzds")}
                  << QPair<QString, QString>{name("field01"), QStringLiteral("rzqt")};
    for (int i = 1; i <= 6; ++i)
        tenancyFields.append({m_dm.setting(QStringLiteral("field%1").arg(i)), QStringLiteral("field%1").arg(i)});
    tenancyFields << QPair<QString, QString>{QStringLiteral("房屋押金"), QStringLiteral("yj1")}
                  << QPair<QString, QString>{QStringLiteral("水电押金"), QStringLiteral("yj2")}
                  << QPair<QString, QString>{QStringLiteral("押金合计"), QStringLiteral("sbyj")}
                  << QPair<QString, QString>{QStringLiteral("入住租金"), QStringLiteral("yjfy")}
                  << QPair<QString, QString>{QStringLiteral("应收金额"), QStringLiteral("ysje")}
                  << QPair<QString, QString>{QStringLiteral("实收金额"), QStringLiteral("hj")}
                  << QPair<QString, QString>{QStringLiteral("财务收费日期"), QStringLiteral("kdrq")};

    // The name and unit-code filters feed only the "查询显示" button. "全部数据" calls tenancies() with no
    // arguments.
    auto* search = new QHBoxLayout;
    m_name = WindowParts::filterEdit(QStringLiteral("searchName"), this);
    m_unit = WindowParts::filterEdit(QStringLiteral("searchCode"), this);
    auto* find = new QPushButton(QStringLiteral("查询显示"), this);
    auto* all = new QPushButton(QStringLiteral("全部数据"), this);
    auto* exportButton = new QPushButton(QStringLiteral("导出数据"), this);
    find->setObjectName(QStringLiteral("search"));
    all->setObjectName(QStringLiteral("showAll"));
    exportButton->setObjectName(QStringLiteral("export"));
    search->addWidget(new QLabel(QStringLiteral("客户名称："), this));
    search->addWidget(m_name);
    search->addWidget(new QLabel(QStringLiteral("房号："), this));
    search->addWidget(m_unit);
    search->addWidget(find);
    search->addWidget(all);
    search->addWidget(exportButton);
    connect(find, &QPushButton::clicked, this,
            [this] { Reported(OpenQuery(TenantFile::tenancies(m_name->text(), m_unit->text()), *m_tenancies)); });
    connect(all, &QPushButton::clicked, this, [this] { Reported(OpenQuery(TenantFile::tenancies(), *m_tenancies)); });
    connect(exportButton, &QPushButton::clicked, this, [this, tenancyModel] { ExportGrid(*tenancyModel, this); });

    // The splitter has three panes: the unit panel, the two grids in the centre, and the tenant
    // and tenancy panels on the right. The centre pane gets the stretch.
    auto* middle = new QSplitter(this);
    middle->addWidget(panel(QStringLiteral("房屋信息"), QStringLiteral("unit."), unitFields));
    auto* centre = new QWidget(middle);
    auto* centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->addWidget(tenancyGrid, 2);
    centreLayout->addWidget(new QLabel(QStringLiteral("水电费用历史"), centre));
    centreLayout->addWidget(billGrid, 1);
    middle->addWidget(centre);
    auto* right = new QWidget(middle);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(panel(QStringLiteral("客户资料"), QStringLiteral("tenant."), tenantFields));
    rightLayout->addWidget(panel(QStringLiteral("客户入住信息"), QStringLiteral("tenancy."), tenancyFields), 1);
    middle->addWidget(right);
    middle->setStretchFactor(1, 3);
    middle->setSizes({300, 760, 320});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(middle, 1);
    connect(m_tenancies.get(), &Dataset::currentRowChanged, this, &TfrmClient1::showDetails);
    // This first load runs while m_fields is still empty, so any currentRowChanged it raises makes
    // showDetails return at once. The explicit showDetails call below, made after m_fields is
    // filled, draws the first row.
    Reported(OpenQuery(TenantFile::tenancies(), *m_tenancies));
    resize(1340, 690);

    m_fields.insert(QStringLiteral("unit."), unitFields);
    m_fields.insert(QStringLiteral("tenant."), tenantFields);
    m_fields.insert(QStringLiteral("tenancy."), tenancyFields);
    showDetails();
}

TfrmClient1::~TfrmClient1() = default;

// An unknown key yields an empty string instead of a null label.
QString TfrmClient1::shown(const QString& panelField) const
{
    return m_values.value(panelField) ? m_values[panelField]->text() : QString();
}

// Builds one group box with a form row per field and registers each value label in m_values under
// prefix + column, for example "unit.code". The box is wrapped in a scroll area that is kept wide
// enough for the box plus a little margin.
QWidget* TfrmClient1::panel(const QString& title, const QString& prefix, const QList<QPair<QString, QString>>& fields)
{
    auto* box = new QGroupBox(title, this);
    auto* form = new QFormLayout(box);
    for (const auto& [caption, column] : fields) {
        auto* value = new QLabel(box);
        value->setObjectName(prefix + column);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setMinimumWidth(130);
        m_values.insert(prefix + column, value);
        form->addRow(caption + QStringLiteral("："), value);
    }
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(box);
    scroll->setWidgetResizable(true);
    scroll->setMinimumWidth(box->sizeHint().width() + 24);
    return scroll;
}

// fields must be the same list that panel used for this prefix, or m_values[...] would reach a
// label that was never created. A column missing from the record gives index -1, so the label is
// cleared. An empty record therefore clears the whole panel.
void TfrmClient1::fill(const QString& prefix, const Fields& fields, const QSqlRecord& record)
{
    for (const auto& field : fields) {
        const int index = record.indexOf(field.second);
        m_values[prefix + field.second]->setText(index < 0 ? QString() : displayed(record.value(index)));
    }
}

// The read helper returns the first row of a statement, or an empty record when the statement
// fails or returns no rows.
void TfrmClient1::showDetails()
{
    if (m_fields.isEmpty())
        return;
    const auto read = [this](const SqlStatement& statement) {
        QSqlQuery query;
        if (m_dm.db().run(query, statement) && query.next())
            return query.record();
        return QSqlRecord();
    };
    // With no current row, row is -1, the loop adds no fields, and the tenancy panel is cleared.
    const int row = m_tenancies->currentRow();
    QSqlRecord tenancy;
    // The tenancy panel is built from the grid's dataset row instead of a second query: one
    // QSqlField per dataset column, holding that row's value.
    for (int i = 0; i < m_tenancies->columns().size() && row >= 0; ++i) {
        QSqlField field(m_tenancies->columns()[i]);
        field.setValue(m_tenancies->value(row, i));
        tenancy.append(field);
    }
    fill(QStringLiteral("tenancy."), m_fields.value(QStringLiteral("tenancy.")), tenancy);
    // The unit is looked up by the tenancy's fw_id, and the tenant by its kh_id.
    fill(QStringLiteral("unit."), m_fields.value(QStringLiteral("unit.")),
         read(TenantFile::unit(m_tenancies->integer(QStringLiteral("fw_id")))));
    fill(QStringLiteral("tenant."), m_fields.value(QStringLiteral("tenant.")),
         read(TenantFile::tenant(m_tenancies->integer(QStringLiteral("kh_id")))));
    // The bill history is selected by unit id together with the tenancy's tenant name, and
    // replaces the contents of the bills grid.
    Reported(OpenQuery(TenantFile::billHistory(m_tenancies->integer(QStringLiteral("fw_id")), m_tenancies->text(QStringLiteral("zkhname"))),
              *m_bills));
}
