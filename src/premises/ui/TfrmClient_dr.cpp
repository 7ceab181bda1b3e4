/*
 * Bulk-imports tenants from a worksheet in two steps that share the staged rows held by m_import.
 * importFile reads the sheet with SheetReader, hands the rows to TenantImport::stage with a
 * progress callback, and then reopens the grid's dataset from the staged rows. checkAndSave
 * commits those rows through TenantImport::commit and writes the returned report lines into the
 * read-only result box. checkAndSave does nothing until a file has been staged, so importFile must
 * run first.
 */
#include "premises/ui/TfrmClient_dr.h"

#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "framework/Messages.h"
#include "runtime/TDM.h"
#include "widgets/DataGrid.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfrmClient_dr::TfrmClient_dr(TDM& dataModule, QWidget* parent) : QDialog(parent), m_dm(dataModule), m_import(dataModule.db())
{
    setObjectName(QStringLiteral("TfrmClient_dr"));
    setWindowTitle(QStringLiteral("客户资料批量导入"));
    // This dataset is not filled by a query here; showStaged reopens it from the importer's
    // in-memory staged rows after every import.
    m_staged = std::make_unique<Dataset>(m_dm.db(), QStringLiteral("plcb"));
    auto* model = new DatasetModel(*m_staged,
                                   {{QStringLiteral("glc"), QStringLiteral("客户名称"), GridColumn::Format::Text,
                                     GridColumn::Footer::Count, QStringLiteral("记录数：")},
                                    {QStringLiteral("zkhname"), QStringLiteral("联系人")},
                                    {QStringLiteral("fw_code"), QStringLiteral("联系电话")}},
                                   this);
    auto* grid = new DataGrid(model, this);
    grid->setObjectName(QStringLiteral("grid"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    // The range of 0 to 1000 holds only until staging starts; the stage callback replaces it with
    // the real row total.
    m_progress->setRange(0, 1000);
    m_result = new QPlainTextEdit(this);
    m_result->setObjectName(QStringLiteral("result"));
    m_result->setReadOnly(true);
    m_result->setMaximumHeight(120);

    auto* load = new QPushButton(QStringLiteral("导入客户资料"), this);
    auto* save = new QPushButton(QStringLiteral("审核并保存"), this);
    load->setObjectName(QStringLiteral("load"));
    save->setObjectName(QStringLiteral("checkAndSave"));
    // Turning off auto-default keeps a focused button from becoming the dialog's default, so
    // pressing Enter does not start an import or a save.
    load->setAutoDefault(false);
    save->setAutoDefault(false);
    connect(load, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("选择客户资料表格"), m_dm.AppDir(),
                                                          QStringLiteral("表格文件 (*.xlsx *.xls *.csv)"));
        // A cancelled file dialog returns an empty path, and then nothing is read or staged.
        if (!path.isEmpty())
            importFile(path);
    });
    connect(save, &QPushButton::clicked, this, &TfrmClient_dr::checkAndSave);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(load);
    buttons->addWidget(save);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(grid, 1);
    layout->addWidget(m_progress);
    layout->addWidget(new QLabel(QStringLiteral("处理结果"), this));
    layout->addWidget(m_result);
    resize(720, 600);
}

TfrmClient_dr::~TfrmClient_dr() = default;

QString TfrmClient_dr::result() const { return m_result->toPlainText(); }

bool TfrmClient_dr::importFile(const QString& path)
{
    // Resetting the bar here keeps the range and value of the previous import or commit from
    // showing while the new file is read.
    m_progress->setRange(0, 1000);
    m_progress->setValue(0);
    const Result<SheetReader::Rows> rows = SheetReader::read(path);
    // When the sheet cannot be read, the reason is shown and the rows staged earlier, and the
    // grid, are left as they were.
    if (!rows.ok()) {
        Messages::current().warn(rows.error());
        return false;
    }
    QString error;
    // The callback resets the range on every call because only stage() knows the total.
    // processEvents lets the bar repaint during the long staging loop.
    const bool staged = m_import.stage(*rows, [this](int done, int total) {
        m_progress->setRange(0, total);
        m_progress->setValue(done);
        QApplication::processEvents();
    }, &error);
    // The grid is refreshed before the result is checked, so after a failed staging it shows
    // whatever rows were staged.
    showStaged();
    if (!staged) {
        Messages::current().warn(error);
        return false;
    }
    Messages::current().info(QStringLiteral("数据导入完毕！"));
    return true;
}

void TfrmClient_dr::checkAndSave()
{
    // With nothing staged the method returns silently, and the previous report stays in the result
    // box.
    if (m_import.staged().isEmpty())
        return;
    m_result->clear();
    // The range is set once from the staged count, and the commit callback ignores its total and
    // only moves the value.
    m_progress->setRange(0, m_import.staged().size());
    const QStringList report = m_import.commit([this](int done, int) {
        m_progress->setValue(done);
        QApplication::processEvents();
    });
    // Each report line becomes one line of text, and result() returns this joined text.
    m_result->setPlainText(report.join(QLatin1Char('\n')));
}

void TfrmClient_dr::showStaged() { m_staged->open(m_import.stagedRows()); }
