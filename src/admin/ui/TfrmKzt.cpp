/*
 * Builds the 控制台 dialog: a 数据整理 button runs the consistency console while a progress bar follows
 * its steps, a label shows the audit trail's verdict, and a row of buttons hands their action
 * names to runAction. The label is filled when the dialog opens and again after each successful
 * run. The bar goes back to zero before each run and is advanced by the run's callback.
 */
#include "admin/ui/TfrmKzt.h"

#include "admin/ConsistencyConsole.h"
#include "data/AuditTrail.h"
#include "framework/Messages.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"
#include "widgets/WindowParts.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfrmKzt::TfrmKzt(TDM& dataModule, std::function<void(const QString&)> runAction, QWidget* parent) : QDialog(parent), m_dm(dataModule)
{
    setObjectName(QStringLiteral("TfrmKzt"));
    setWindowTitle(QStringLiteral("控制台"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WindowParts::titleLabel(QStringLiteral("控制台"), 6, this));
    m_tidy = new QPushButton(QStringLiteral("数据整理"), this);
    m_tidy->setObjectName(QStringLiteral("tidy"));
    m_tidy->setMinimumHeight(48);
    connect(m_tidy, &QPushButton::clicked, this, &TfrmKzt::tidy);
    layout->addWidget(m_tidy);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    // The bar counts steps, so each value the run's callback reports, from 0 to StepCount, goes
    // straight into setValue.
    m_progress->setRange(0, ConsistencyConsole::StepCount);
    m_progress->setValue(0);
    layout->addWidget(m_progress);
    m_chain = new QLabel(this);
    m_chain->setObjectName(QStringLiteral("chain"));
    m_chain->setWordWrap(true);
    layout->addWidget(m_chain);
    // Shows the verdict as soon as the dialog opens, before any run has been made.
    showChain();
    layout->addLayout(WindowParts::actionButtons(this,
                                                 {{QStringLiteral("房屋类型"), QStringLiteral("act_base_hx")},
                                                  {QStringLiteral("支出类型"), QStringLiteral("act_other_whtype")},
                                                  {QStringLiteral("收入类型"), QStringLiteral("act_qtsr_type")},
                                                  {QStringLiteral("数据备份"), QStringLiteral("act_databack")},
                                                  {QStringLiteral("数据恢复"), QStringLiteral("act_datarestore")}},
                                                 runAction, 3));
}

void TfrmKzt::tidy()
{
    if (!Messages::current().ask(QStringLiteral("数据整理功能将整理因改变房号或入住错误,导致的系统关联性错误进行自动修复!")))
        return;
    m_progress->setValue(0);
    // The call returns the finished report and carries the current operator's name into the run;
    // each completed step count reaches the bar through the callback.
    const Result<ConsistencyConsole::Report> report = ConsistencyConsole::run(m_dm.db(), ProgramValues::current().CurrentOperator.name(), [this](int done) { m_progress->setValue(done); });
    // If the run fails, the chain label and the summary are left as they were.
    if (!Reported(report))
        return;
    // The chain is verified again so the label shows the database as the run left it.
    showChain();
    Messages::current().info(ConsistencyConsole::describe(*report));
}

void TfrmKzt::showChain()
{
    const AuditTrail::Verdict verdict = AuditTrail::verify(m_dm.db());
    WindowParts::showState(m_chain, verdict.summary(), verdict.intact());
}
