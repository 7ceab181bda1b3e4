/*
 * Builds the error-correction dialog: a title, a grid of four buttons that each hand their action
 * name to the runAction callback, and an operation-log button that calls openLog. The dialog runs
 * nothing itself; both callbacks come from whoever creates it.
 */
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
    QGridLayout* doors = WindowParts::actionButtons(this,
                                                    {{QStringLiteral("客户入住纠正"), QStringLiteral("act_client_into")},
                                                     {QStringLiteral("退房信息纠正"), QStringLiteral("act_sftf")},
                                                     {QStringLiteral("水电数据纠正"), QStringLiteral("act_sf1")},
                                                     {QStringLiteral("收租数据纠正"), QStringLiteral("act_sf2")}},
                                                    runAction, 2);
    auto* log = new QPushButton(QStringLiteral("操作日志"), this);
    log->setObjectName(QStringLiteral("auditLog"));
    log->setMinimumSize(170, 44);
    // The dialog itself is passed to openLog, so the log window can open over it.
    connect(log, &QPushButton::clicked, this, [this, openLog] { openLog(this); });
    doors->addWidget(log, 2, 0, 1, 2);
    layout->addLayout(doors);
}
