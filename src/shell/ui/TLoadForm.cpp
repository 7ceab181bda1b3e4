/*
 * A modal login dialog that hands the code and password to LoginFlow. On acceptance it remembers
 * the code in the form-state file and emits loggedIn with the permissions and status texts before
 * closing. The code field is prefilled from that file, or with system when nothing is stored.
 */
#include "shell/ui/TLoadForm.h"

#include "framework/IniFile.h"
#include "framework/Messages.h"
#include "runtime/DataFolder.h"
#include "shell/LoginFlow.h"
#include "widgets/EnterNavigation.h"
#include "widgets/WindowParts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Section and key of the remembered code in the form-state file, shared by reader and writer.
const QString FormSection = QStringLiteral("TLoadForm");
const QString CodeKey = QStringLiteral("code");
} // namespace

TLoadForm::TLoadForm(LoginFlow& flow, QWidget* parent) : QDialog(parent), m_flow(flow)
{
    setObjectName(QStringLiteral("TLoadForm"));
    setWindowTitle(QStringLiteral("系统登陆"));
    // CustomizeWindowHint with only the title hint leaves no close button, so Cancel is the way
    // out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("code"));
    const QString remembered = rememberedCode();
    m_code->setText(remembered.isEmpty() ? QStringLiteral("system") : remembered);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    EnterNavigation::markSubmits(m_password);

    QLabel* title = WindowParts::titleLabel(QStringLiteral("鹿鸣庐(厂房版)"), 8, this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("操作员："), m_code);
    form->addRow(QStringLiteral("密码："), m_password);
    auto* hint = new QLabel(QStringLiteral("初始密码为空！"), this);
    hint->setStyleSheet(QStringLiteral("color: #a00000;"));
    form->addRow(QString(), hint);

    // Shown only while an attempt runs, and hidden again when it fails.
    m_waiting = new QLabel(QStringLiteral("帐号识别中，请等待......"), this);
    m_waiting->setObjectName(QStringLiteral("waiting"));
    m_waiting->setAlignment(Qt::AlignCenter);
    m_waiting->hide();

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addLayout(form);
    layout->addWidget(m_waiting);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    connect(ok, &QPushButton::clicked, this, &TLoadForm::confirm);
    connect(cancel, &QPushButton::clicked, this, &TLoadForm::reject);
}

QString TLoadForm::rememberedCode() { return IniFile::ReadIni(DataFolder::formStateFile(), FormSection, CodeKey); }

void TLoadForm::rememberCode(const QString& code)
{
    // The form-state file's folder is created first, so the write does not depend on it already
    // existing.
    QDir().mkpath(QFileInfo(DataFolder::formStateFile()).path());
    Reported(IniFile::WriteIni(DataFolder::formStateFile(), FormSection, CodeKey, code));
}

void TLoadForm::confirm()
{
    m_cancelled = false;
    m_waiting->show();
    // processEvents lets the waiting label paint before attempt blocks the event loop.
    QApplication::processEvents();
    const LoginFlow::Outcome outcome = m_flow.attempt(m_code->text(), m_password->text());
    // A message is shown whether or not the login was accepted.
    if (!outcome.message.isEmpty())
        Messages::current().warn(outcome.message);
    if (!outcome.accepted) {
        m_waiting->hide();
        if (outcome.focusCode)
            m_code->setFocus();
        return;
    }
    // The trimmed code is stored only after acceptance, so a mistyped code is never remembered.
    rememberCode(m_code->text().trimmed());
    // Four status texts when operators exist, otherwise an empty list, which RunLogin takes as
    // nothing to show.
    const QStringList status = outcome.operatorsExist
                                   ? QStringList{QStringLiteral("当前窗体:"), outcome.operatorText, outcome.loginText,
                                                 outcome.serverText}
                                   : QStringList();
    // Emitted before accept(), so the connected handler updates the main window while the dialog
    // is still open.
    emit loggedIn(outcome.permissions, status);
    accept();
}

void TLoadForm::reject()
{
    m_cancelled = true;
    QDialog::reject();
}
