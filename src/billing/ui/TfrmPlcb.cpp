/*
 * Builds the batch meter reading dialog. The month in the spin boxes selects the units awaiting
 * readings, which are loaded into a sheet shown through a BatchReadingModel, where current
 * readings are typed or imported from a file. Saving hands the operator's name to the sheet and
 * reports which rows were saved and which were refused, and a counts line follows every change.
 * Long steps run under a wait cursor, and closing asks about readings not yet saved.
 */
#include "billing/ui/TfrmPlcb.h"

#include "billing/ui/BatchReadingModel.h"
#include "framework/Clock.h"
#include "framework/Messages.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"
#include "widgets/WindowParts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// One line per refused row, "unit code：reason", joined by newlines; an empty list gives an empty
// string.
QString listOf(const QList<BatchReading::Refused>& refused)
{
    QStringList lines;
    for (const BatchReading::Refused& row : refused)
        lines << row.unitCode + QStringLiteral("：") + row.reason;
    return lines.join(QLatin1Char('\n'));
}

// The wait cursor while a long piece of work runs.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

TfrmPlcb::TfrmPlcb(TDM& dataModule, FileChooser chooseFile, QWidget* parent)
    : QDialog(parent), m_dm(dataModule), m_billing(dataModule.db(), dataModule.rules()),
      m_sheet(dataModule.db(), m_billing), m_chooseFile(std::move(chooseFile))
{
    setObjectName(QStringLiteral("TfrmPlcb"));
    setWindowTitle(QStringLiteral("批量抄表"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    const auto month = WindowParts::monthBoxes(bar, this, QStringLiteral("抄表月份："), Clock::today(), QStringLiteral("cb_year"),
                                               QStringLiteral("cb_month"));
    m_year = month.year;
    m_month = month.month;
    // Each bar button calls a member function of the dialog, with auto-default off so Enter in the
    // grid does not press one; 返回 goes to the overridden reject, which asks about unsaved
    // readings.
    const auto addButton = [this, bar](const QString& caption, const QString& name, void (TfrmPlcb::*run)()) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, run);
        bar->addWidget(button);
    };
    addButton(QStringLiteral("读取待抄房间"), QStringLiteral("load"), &TfrmPlcb::load);
    addButton(QStringLiteral("导入刻度文件"), QStringLiteral("import"), &TfrmPlcb::importFile);
    bar->addStretch();
    addButton(QStringLiteral("保存"), QStringLiteral("save"), &TfrmPlcb::save);
    addButton(QStringLiteral("返回"), QStringLiteral("close"), &TfrmPlcb::reject);
    layout->addLayout(bar);

    m_model = new BatchReadingModel(m_sheet, m_dm.settings(), this);
    // Refused cell input is shown as a warning, and every data change refreshes the counts line.
    connect(m_model, &BatchReadingModel::refused, this, [](const QString& message) { Messages::current().warn(message); });
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { showCounts(); });
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("sheet"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(24);
    m_grid->horizontalHeader()->setDefaultSectionSize(92);
    layout->addWidget(m_grid, 1);
    m_counts = new QLabel(this);
    m_counts->setObjectName(QStringLiteral("counts"));
    layout->addWidget(m_counts);
    auto* hint = new QLabel(QStringLiteral("在“现刻度”列输入本月刻度，或导入有“房号”和各表刻度列的 xlsx / csv 文件；"
                                           "换表的房间请在“每月水电核算”里单个抄表。"),
                            this);
    hint->setObjectName(QStringLiteral("hint"));
    layout->addWidget(hint);
    // The first load happens at construction, for the month the boxes start on.
    load();
    resize(1300, 680);
}

// Looks buttons up by object name (load, import, save, close), not by caption.
QPushButton* TfrmPlcb::button(const QString& name) const { return findChild<QPushButton*>(name); }

void TfrmPlcb::load()
{
    if (m_sheet.hasReadings() && !Messages::current().ask(QStringLiteral("已输入的刻度还没有保存，重新读取会放弃这些刻度，是否继续？")))
        return;
    {
        BusyCursor busy;
        // The month key is year times 100 plus month, so month 3 of year Y gives Y*100+3.
        Messages::current().report(m_sheet.load(m_year->value() * 100 + m_month->value()));
        m_model->reload();
    }
    m_grid->resizeColumnToContents(1);
    m_grid->setColumnWidth(2, 220);
    // The first reading cell is selected only when readingColumn(0) is not negative and there are
    // rows.
    if (m_model->readingColumn(0) >= 0 && m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, m_model->readingColumn(0)));
    showCounts();
}

void TfrmPlcb::importFile()
{
    const QString path = m_chooseFile(this);
    if (path.isEmpty())
        return;
    // Starts as a failure only so that it holds a value before the busy block assigns the import
    // result.
    Result<QList<BatchReading::Refused>> refused = Result<QList<BatchReading::Refused>>::failure({});
    {
        BusyCursor busy;
        refused = m_sheet.importFile(path);
        m_model->reload();
    }
    showCounts();
    // report shows a failure and returns false; on success any refused rows are listed.
    if (!Messages::current().report(refused))
        return;
    if (!refused->isEmpty())
        Messages::current().warn(QStringLiteral("以下行没有导入：\n") + listOf(*refused));
}

void TfrmPlcb::save()
{
    Result<BatchReading::Outcome> outcome = Result<BatchReading::Outcome>::failure({});
    {
        BusyCursor busy;
        outcome = m_sheet.save(ProgramValues::current().CurrentOperator.name());
        m_model->reload();
    }
    showCounts();
    if (!Messages::current().report(outcome))
        return;
    // Example: 12 saved and 2 refused give a warning with both counts followed by two "unit
    // code：reason" lines; with no refusals only the saved count is shown.
    if (outcome->refused.isEmpty()) {
        Messages::current().info(QStringLiteral("批量抄表已保存%1户。").arg(outcome->saved));
        return;
    }
    Messages::current().warn(QStringLiteral("批量抄表已保存%1户，以下%2户没有保存：\n")
                                 .arg(outcome->saved)
                                 .arg(outcome->refused.size()) +
                             listOf(outcome->refused));
}

void TfrmPlcb::reject()
{
    // Only unsaved readings prompt. Yes saves, and the dialog stays open if readings are still
    // unsaved afterwards; No closes and drops them; Cancel stays. Escape reaches this through
    // QDialog as well.
    if (m_sheet.hasReadings()) {
        switch (Messages::current().yesNoCancel(QStringLiteral("数据已修改，是否保存？"))) {
        case Messages::Answer::Yes:
            save();
            if (m_sheet.hasReadings())
                return;
            break;
        case Messages::Answer::No:
            break;
        case Messages::Answer::Cancel:
            return;
        }
    }
    QDialog::reject();
}

void TfrmPlcb::showCounts()
{
    int typed = 0;
    int abnormal = 0;
    int refused = 0;
    // A row counts as typed when it has readings, as abnormal when its abnormal text is non-empty
    // and as unsaveable when its problem text is non-empty; one row can count in all three.
    for (const BatchReading::Row& row : m_sheet.rows()) {
        typed += row.hasReadings() ? 1 : 0;
        abnormal += row.abnormal.isEmpty() ? 0 : 1;
        refused += row.problem.isEmpty() ? 0 : 1;
    }
    m_counts->setText(QStringLiteral("待抄表房间数：%1    已输入：%2    用量异常：%3    不能保存：%4")
                          .arg(m_sheet.rows().size())
                          .arg(typed)
                          .arg(abnormal)
                          .arg(refused));
}
