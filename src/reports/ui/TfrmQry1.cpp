/*
 * A small dialog of shortcuts to the browse windows: under a title it lays out five buttons, each
 * passing its action name to the runAction callback it was given, so the dialog itself opens no
 * window directly.
 */
#include "reports/ui/TfrmQry1.h"

#include "widgets/WindowParts.h"

#include <QLabel>
#include <QVBoxLayout>

TfrmQry1::TfrmQry1(std::function<void(const QString&)> runAction, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmQry1"));
    setWindowTitle(QStringLiteral("数据浏览"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WindowParts::titleLabel(QStringLiteral("数据浏览"), 6, this));
    layout->addLayout(WindowParts::actionButtons(this,
                                                 {{QStringLiteral("水电收费浏览"), QStringLiteral("act_qry_money")},
                                                  {QStringLiteral("抄表浏览"), QStringLiteral("act_qry_cb")},
                                                  {QStringLiteral("退房浏览"), QStringLiteral("act_qry_tf")},
                                                  {QStringLiteral("客户入住浏览"), QStringLiteral("act_qry_rz")},
                                                  {QStringLiteral("收租浏览"), QStringLiteral("act_qry_money_zj")}},
                                                 runAction, 2));
}
