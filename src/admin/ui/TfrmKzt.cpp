#include "admin/ui/TfrmKzt.h"

#include "admin/ConsistencyConsole.h"
#include "framework/Messages.h"
#include "runtime/TDM.h"
#include "widgets/WindowParts.h"

#include <QGridLayout>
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
    m_progress->setRange(0, ConsistencyConsole::StepCount);
    m_progress->setValue(0);
    layout->addWidget(m_progress);
    auto* grid = new QGridLayout;
    const std::pair<const char*, const char*> doors[] = {{"房屋类型", "act_base_hx"},
                                                         {"支出类型", "act_other_whtype"},
                                                         {"收入类型", "act_qtsr_type"},
                                                         {"数据备份", "act_databack"},
                                                         {"数据恢复", "act_datarestore"}};
    int n = 0;
    for (const auto& [caption, action] : doors) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(QString::fromLatin1(action));
        button->setMinimumSize(160, 40);
        connect(button, &QPushButton::clicked, this, [runAction, name = QString::fromLatin1(action)] { runAction(name); });
        grid->addWidget(button, n / 3, n % 3);
        ++n;
    }
    layout->addLayout(grid);
}

void TfrmKzt::tidy()
{
    if (!Messages::current().ask(QStringLiteral("数据整理功能将整理因改变房号或入住错误,导致的系统关联性错误进行自动修复!")))
        return;
    m_progress->setValue(0);
    const Result<ConsistencyConsole::Report> report = ConsistencyConsole::run(m_dm.db(), [this](int done) { m_progress->setValue(done); });
    if (!Reported(report))
        return;
    Messages::current().info(ConsistencyConsole::describe(*report));
}
