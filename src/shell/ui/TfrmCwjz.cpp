#include "shell/ui/TfrmCwjz.h"

#include "widgets/WindowParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCwjz::TfrmCwjz(ActionRunner runAction, std::function<void(QWidget*)> openLog, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmCwjz"));
    setWindowTitle(QStringLiteral("错误纠正"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WindowParts::titleLabel(QStringLiteral("错误纠正"), 6, this));
    auto* grid = new QGridLayout;
    const std::pair<const char*, const char*> doors[] = {{"客户入住纠正", "act_client_into"},
                                                         {"退房信息纠正", "act_sftf"},
                                                         {"水电数据纠正", "act_sf1"},
                                                         {"收租数据纠正", "act_sf2"}};
    int n = 0;
    for (const auto& [caption, action] : doors) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(QString::fromLatin1(action));
        button->setMinimumSize(180, 48);
        connect(button, &QPushButton::clicked, this, [runAction, name = QString::fromLatin1(action)] { runAction(name); });
        grid->addWidget(button, n / 2, n % 2);
        ++n;
    }
    auto* log = new QPushButton(QStringLiteral("操作日志"), this);
    log->setObjectName(QStringLiteral("auditLog"));
    log->setMinimumSize(180, 48);
    connect(log, &QPushButton::clicked, this, [this, openLog] { openLog(this); });
    grid->addWidget(log, n / 2, 0, 1, 2);
    layout->addLayout(grid);
}
