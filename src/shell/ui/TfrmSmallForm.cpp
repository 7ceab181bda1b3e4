#include "shell/ui/TfrmSmallForm.h"

#include "framework/Messages.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"
#include "shell/OperatorAccounts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
constexpr int PasswordModule = 40;

QLineEdit* maskedEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}
} // namespace

TfrmSmallForm::TfrmSmallForm(TDM& dataModule, QWidget* parent) : QDialog(parent), m_dm(dataModule)
{
    setObjectName(QStringLiteral("TfrmSmallForm"));
    m_pages = new QStackedWidget(this);
    QWidget* passwordPage = buildPasswordPage();
    m_pages->addWidget(passwordPage);
    if (m_scope.code() == PasswordModule)
        m_pages->setCurrentWidget(passwordPage);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
}

QWidget* TfrmSmallForm::buildPasswordPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("pagePassword"));
    m_operator = new QComboBox(page);
    m_operator->setObjectName(QStringLiteral("operator"));
    Dataset& operators = m_dm.cdsOpr();
    operators.open();
    for (int row = 0; row < operators.rowCount(); ++row)
        m_operator->addItem(operators.value(row, QStringLiteral("code")).toString());
    const int mine = m_operator->findText(ProgramValues::current().CurrentOperatorName);
    if (mine >= 0)
        m_operator->setCurrentIndex(mine);
    m_old = maskedEdit(QStringLiteral("oldPassword"), page);
    m_new = maskedEdit(QStringLiteral("newPassword"), page);
    m_confirm = maskedEdit(QStringLiteral("confirmPassword"), page);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("操作员："), m_operator);
    form->addRow(QStringLiteral("旧密码："), m_old);
    form->addRow(QStringLiteral("新密码："), m_new);
    form->addRow(QStringLiteral("确认密码："), m_confirm);

    auto* ok = new QPushButton(QStringLiteral("确定"), page);
    ok->setObjectName(QStringLiteral("ok"));
    auto* quit = new QPushButton(QStringLiteral("退出"), page);
    quit->setObjectName(QStringLiteral("quit"));
    connect(ok, &QPushButton::clicked, this, &TfrmSmallForm::changePassword);
    connect(quit, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(quit);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addLayout(buttons);
    return page;
}

void TfrmSmallForm::changePassword()
{
    if (m_new->text().trimmed() != m_confirm->text().trimmed()) {
        Messages::current().warn(QStringLiteral("新密码和确认密码不一致!"));
        return;
    }
    OperatorAccounts accounts(m_dm.db());
    switch (accounts.ChangePassword(m_operator->currentText().trimmed(), m_new->text().trimmed(),
                                    m_old->text().trimmed())) {
    case OperatorAccounts::PasswordChange::WrongOldPassword:
        Messages::current().warn(QStringLiteral("密码错误!"));
        return;
    case OperatorAccounts::PasswordChange::Failed:
        Messages::current().warn(QStringLiteral("密码修改失败：") + m_dm.db().lastError());
        return;
    case OperatorAccounts::PasswordChange::Done:
        Messages::current().info(QStringLiteral("密码修改成功!"));
        m_old->clear();
        m_new->clear();
        m_confirm->clear();
        return;
    }
}
