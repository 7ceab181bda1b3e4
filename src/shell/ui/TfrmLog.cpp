#include "shell/ui/TfrmLog.h"

#include "data/AuditTrail.h"
#include "data/DataAccess.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "framework/Clock.h"
#include "framework/Messages.h"
#include "runtime/TDM.h"
#include "widgets/DataGrid.h"
#include "widgets/GridExport.h"
#include "widgets/WindowParts.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
using F = GridColumn::Format;
} // namespace

TfrmLog::TfrmLog(TDM& dataModule, QWidget* parent)
    : QDialog(parent), m_entries(std::make_unique<Dataset>(dataModule.db(), QStringLiteral("log")))
{
    setObjectName(QStringLiteral("TfrmLog"));
    setWindowTitle(QStringLiteral("操作日志"));
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QGroupBox(QStringLiteral("查询条件"), this);
    filters->setObjectName(QStringLiteral("searchBox"));
    auto* row = new QHBoxLayout(filters);
    m_from = WindowParts::dateEdit(QStringLiteral("fromDate"), filters);
    m_to = WindowParts::dateEdit(QStringLiteral("toDate"), filters);
    m_from->setDate(Clock::today().addMonths(-1));
    m_to->setDate(Clock::today());
    m_operator = WindowParts::filterEdit(QStringLiteral("operatorName"), filters);
    m_unit = WindowParts::filterEdit(QStringLiteral("unitCode"), filters);
    m_search = new QPushButton(QStringLiteral("查询显示"), filters);
    m_search->setObjectName(QStringLiteral("search"));
    auto* exportButton = new QPushButton(QStringLiteral("导出"), filters);
    exportButton->setObjectName(QStringLiteral("export"));
    for (QPushButton* button : {m_search, exportButton})
        button->setAutoDefault(false);
    const std::pair<const char*, QWidget*> parts[] = {{"开始日期：", m_from}, {"结束日期：", m_to}, {"操作员：", m_operator}, {"房号：", m_unit}};
    for (const auto& [label, editor] : parts) {
        row->addWidget(new QLabel(QString::fromUtf8(label), filters));
        row->addWidget(editor);
    }
    row->addWidget(m_search);
    row->addWidget(exportButton);
    layout->addWidget(filters);

    m_model = new DatasetModel(*m_entries,
                               {{QStringLiteral("oprdate"), QStringLiteral("操作时间"), F::DateTime, GridColumn::Footer::Count,
                                 QStringLiteral("记录数：")},
                                {QStringLiteral("oprname"), QStringLiteral("操作员")},
                                {QStringLiteral("tablename"), QStringLiteral("数据表")},
                                {QStringLiteral("record_id"), QStringLiteral("记录号"), F::Integer},
                                {QStringLiteral("fw_code"), QStringLiteral("房号")},
                                {QStringLiteral("memo"), QStringLiteral("操作内容")}},
                               this);
    auto* grid = new DataGrid(m_model, this);
    grid->view()->horizontalHeader()->setStretchLastSection(true);
    grid->view()->setColumnWidth(0, 150);
    layout->addWidget(grid, 1);
    connect(m_search, &QPushButton::clicked, this, &TfrmLog::search);
    connect(exportButton, &QPushButton::clicked, this, [this] { ExportGrid(*m_model, this); });
    search();
    resize(1200, 640);
}

TfrmLog::~TfrmLog() = default;

void TfrmLog::search()
{
    if (m_from->date() > m_to->date()) {
        Messages::current().warn(QStringLiteral("开始日期不能大于结束日期"));
        return;
    }
    Reported(OpenQuery(AuditTrail::entries(m_from->date(), m_to->date(), m_operator->text(), m_unit->text()), *m_entries));
}
