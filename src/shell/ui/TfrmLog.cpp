/*
 * Shows the audit log in a read-only grid, filtered by a date range, operator, room code and kind,
 * and shows whether the log's chain verifies. The constructor builds the filters and the grid,
 * then runs search once, so the window opens with the last month's entries. Each later search
 * reopens the m_entries dataset through AuditTrail::entries and runs AuditTrail::verify again.
 * showRecord reads the current row of that same dataset, so it follows whatever the last search
 * loaded.
 */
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

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
using F = GridColumn::Format;
} // namespace

TfrmLog::TfrmLog(TDM& dataModule, QWidget* parent)
    : QDialog(parent), m_entries(std::make_unique<Dataset>(dataModule.db(), QStringLiteral("log"))), m_dm(dataModule)
{
    setObjectName(QStringLiteral("TfrmLog"));
    setWindowTitle(QStringLiteral("操作日志"));
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QGroupBox(QStringLiteral("查询条件"), this);
    filters->setObjectName(QStringLiteral("searchBox"));
    auto* row = new QHBoxLayout(filters);
    m_from = WindowParts::dateEdit(QStringLiteral("fromDate"), filters);
    m_to = WindowParts::dateEdit(QStringLiteral("toDate"), filters);
    // The default range runs from one month before today up to today, and the first search in the
    // constructor uses it.
    m_from->setDate(Clock::today().addMonths(-1));
    m_to->setDate(Clock::today());
    m_operator = WindowParts::filterEdit(QStringLiteral("operatorName"), filters);
    m_unit = WindowParts::filterEdit(QStringLiteral("unitCode"), filters);
    m_kind = new QComboBox(filters);
    m_kind->setObjectName(QStringLiteral("kind"));
    // The 全部 item carries an empty string as its data, and search passes that empty kind on to
    // AuditTrail::entries; every other item's data is the kind text itself.
    m_kind->addItem(QStringLiteral("全部"), QString());
    for (const QString& kind : AuditTrail::kinds())
        m_kind->addItem(kind, kind);
    m_search = new QPushButton(QStringLiteral("查询显示"), filters);
    m_search->setObjectName(QStringLiteral("search"));
    auto* exportButton = new QPushButton(QStringLiteral("导出"), filters);
    exportButton->setObjectName(QStringLiteral("export"));
    auto* recordButton = new QPushButton(QStringLiteral("查看单据"), filters);
    recordButton->setObjectName(QStringLiteral("showRecord"));
    connect(recordButton, &QPushButton::clicked, this, &TfrmLog::showRecord);
    // Auto-default is turned off so that pressing Enter in a filter box does not trigger one of
    // these buttons.
    for (QPushButton* button : {m_search, exportButton, recordButton})
        button->setAutoDefault(false);
    const std::pair<const char*, QWidget*> parts[] = {
        {"开始日期：", m_from}, {"结束日期：", m_to}, {"操作员：", m_operator}, {"房号：", m_unit}, {"操作类型：", m_kind}};
    for (const auto& [label, editor] : parts) {
        row->addWidget(new QLabel(QString::fromUtf8(label), filters));
        row->addWidget(editor);
    }
    row->addWidget(m_search);
    row->addWidget(recordButton);
    row->addWidget(exportButton);
    layout->addWidget(filters);
    m_chain = new QLabel(this);
    m_chain->setObjectName(QStringLiteral("chain"));
    layout->addWidget(m_chain);

    // The first column's footer counts rows under the caption 记录数：, and amount is formatted as
    // money. This column order fixes the grid's column indexes, so the width set on column 0 below
    // applies to oprdate.
    m_model = new DatasetModel(*m_entries,
                               {{QStringLiteral("oprdate"), QStringLiteral("操作时间"), F::DateTime, GridColumn::Footer::Count,
                                 QStringLiteral("记录数：")},
                                {QStringLiteral("oprname"), QStringLiteral("操作员")},
                                {QStringLiteral("host"), QStringLiteral("工作站")},
                                {QStringLiteral("kind"), QStringLiteral("操作类型")},
                                {QStringLiteral("fw_code"), QStringLiteral("房号")},
                                {QStringLiteral("khname"), QStringLiteral("客户名称")},
                                {QStringLiteral("amount"), QStringLiteral("金额"), F::Money},
                                {QStringLiteral("memo"), QStringLiteral("操作内容")}},
                               this);
    auto* grid = new DataGrid(m_model, this);
    grid->view()->horizontalHeader()->setStretchLastSection(true);
    grid->view()->setColumnWidth(0, 150);
    layout->addWidget(grid, 1);
    connect(grid->view(), &QTableView::doubleClicked, this, &TfrmLog::showRecord);
    connect(m_search, &QPushButton::clicked, this, &TfrmLog::search);
    connect(exportButton, &QPushButton::clicked, this, [this] { ExportGrid(*m_model, this); });
    // Runs before the window is shown, so the grid and the chain label are already filled when it
    // first appears.
    search();
    resize(1200, 640);
}

TfrmLog::~TfrmLog() = default;

void TfrmLog::search()
{
    // A reversed range is refused with a warning, and the previous results stay in the grid.
    if (m_from->date() > m_to->date()) {
        Messages::current().warn(QStringLiteral("开始日期不能大于结束日期"));
        return;
    }
    // The query result goes through Reported, and the chain check below runs whether or not the
    // query succeeded.
    Reported(OpenQuery(AuditTrail::entries(m_from->date(), m_to->date(), m_operator->text(), m_unit->text(),
                                           m_kind->currentData().toString()),
                       *m_entries));
    // The chain is checked against the whole database each time and ignores the filters; the label
    // shows the summary in its intact or broken state.
    const AuditTrail::Verdict verdict = AuditTrail::verify(m_dm.db());
    WindowParts::showState(m_chain, verdict.summary(), verdict.intact());
}

void TfrmLog::showRecord()
{
    // There is nothing to show when the last search found no rows.
    if (m_entries->isEmpty())
        return;
    const QList<QPair<QString, QString>> record =
        AuditTrail::recordOf(m_dm.db(), m_entries->text(QStringLiteral("tablename")), m_entries->value(QStringLiteral("record_id")));
    // An empty result gets one of two messages: a row with an empty tablename never pointed at a
    // record, and any other row names a record that has since been deleted.
    if (record.isEmpty()) {
        Messages::current().info(m_entries->text(QStringLiteral("tablename")).isEmpty()
                                     ? QStringLiteral("这一行日志没有对应的单据。")
                                     : QStringLiteral("这一行日志所记的单据已经不在了（已被删除）。"));
        return;
    }
    // The dialog lives on the stack and exec blocks, so the dialog and its child widgets are freed
    // when showRecord returns.
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("loggedRecord"));
    // The title takes at most the first 40 characters of the row's memo.
    dialog.setWindowTitle(QStringLiteral("单据内容 — %1").arg(m_entries->text(QStringLiteral("memo")).left(40)));
    auto* table = new QTableWidget(static_cast<int>(record.size()), 2, &dialog);
    table->setObjectName(QStringLiteral("fields"));
    table->setHorizontalHeaderLabels({QStringLiteral("项目"), QStringLiteral("内容")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < record.size(); ++row) {
        table->setItem(row, 0, new QTableWidgetItem(record[row].first));
        table->setItem(row, 1, new QTableWidgetItem(record[row].second));
    }
    table->resizeColumnToContents(0);
    auto* close = new QPushButton(QStringLiteral("关闭"), &dialog);
    close->setObjectName(QStringLiteral("close"));
    connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(table);
    layout->addWidget(close, 0, Qt::AlignRight);
    dialog.resize(520, 600);
    dialog.exec();
}
