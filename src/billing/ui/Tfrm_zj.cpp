/*
 * Builds the monthly rent run dialog: year and month spin boxes start at today, and 确定 calls run.
 * run builds a RentAccounting on the shared database and rules, then runs it for the chosen month
 * under the current operator's name. Progress reports resize and advance the bar, and the result
 * is shown as a bill count with the total due.
 */
#include "billing/ui/Tfrm_zj.h"

#include "billing/RentAccounting.h"
#include "framework/Clock.h"
#include "framework/Messages.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"
#include "widgets/WindowParts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

Tfrm_zj::Tfrm_zj(TDM& dataModule, QWidget* parent) : QDialog(parent), m_dm(dataModule)
{
    setObjectName(QStringLiteral("Tfrm_zj"));
    setWindowTitle(QStringLiteral("每月租金核算"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("说明：每月租金核算将自动计算出本月每个房号要收取多少租金、"), this));
    layout->addWidget(new QLabel(QStringLiteral("管理费、其他费等等！"), this));
    auto* row = new QHBoxLayout;
    const auto month =
        WindowParts::monthBoxes(row, this, QStringLiteral("核算月份："), Clock::today(), QStringLiteral("year"), QStringLiteral("month"));
    m_year = month.year;
    m_month = month.month;
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &Tfrm_zj::run);
    row->addStretch();
    row->addWidget(ok);
    layout->addLayout(row);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setValue(0);
    layout->addWidget(m_progress);
    resize(460, 170);
}

void Tfrm_zj::run()
{
    RentAccounting accounting(m_dm.db(), m_dm.rules());
    // The bar is reset so a second run does not begin from the previous run's end.
    m_progress->setValue(0);
    // The month is passed as year × 100 + month, so month 7 becomes the two trailing digits 07.
    const auto made = accounting.run(m_year->value() * 100 + m_month->value(), ProgramValues::current().CurrentOperator.name(),
                                     [this](int done, int total) {
                                         m_progress->setMaximum(total);
                                         m_progress->setValue(done);
                                         // Events are processed so the bar repaints, but user
                                         // input is excluded so a second click on 确定 cannot start
                                         // run again mid-run.
                                         QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                                     });
    if (!Reported(made))
        return;
    // A run that makes no bills gets its own message instead of a count of 0 and a 0.00 total.
    if (made->bills == 0) {
        Messages::current().info(QStringLiteral("处理完毕！本月没有需要生成的租金单。"));
        return;
    }
    // The total due is written with two decimals.
    Messages::current().info(QStringLiteral("处理完毕！共生成 %1 张租金单，应收合计 %2 元。").arg(made->bills).arg(made->due, 0, 'f', 2));
}
