#include "reports/ui/TfrmQry1.h"

#include "widgets/WindowParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmQry1::TfrmQry1(std::function<void(const QString&)> runAction, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmQry1"));
    setWindowTitle(QStringLiteral("数据浏览"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WindowParts::titleLabel(QStringLiteral("数据浏览"), 6, this));
    auto* grid = new QGridLayout;
    const std::pair<const char*, const char*> doors[] = {{"水电收费浏览", "act_qry_money"},
                                                         {"抄表浏览", "act_qry_cb"},
                                                         {"退房浏览", "act_qry_tf"},
                                                         {"客户入住浏览", "act_qry_rz"},
                                                         {"收租浏览", "act_qry_money_zj"}};
    int n = 0;
    for (const auto& [caption, action] : doors) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(QString::fromLatin1(action));
        button->setMinimumSize(180, 48);
        connect(button, &QPushButton::clicked, this, [runAction, name = QString::fromLatin1(action)] { runAction(name); });
        grid->addWidget(button, n / 2, n % 2);
        ++n;
    }
    layout->addLayout(grid);
}
