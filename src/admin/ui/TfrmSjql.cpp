/*
 * Builds the 数据清零 dialog and, on 确定, clears the business data only after four checks in order: a
 * confirmation, a password prompt, a password check, and a backup of the database file into the
 * BackUp folder. Any check that fails returns and leaves the data untouched, while 返回 rejects the
 * dialog.
 */
#include "admin/ui/TfrmSjql.h"

#include "admin/DataClearing.h"
#include "admin/DatabaseBackup.h"
#include "framework/Clock.h"
#include "framework/Messages.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"
#include "widgets/WindowParts.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSjql::TfrmSjql(TDM& dataModule, AdminSurroundings surroundings, QWidget* parent)
    : QDialog(parent), m_dm(dataModule), m_surroundings(std::move(surroundings))
{
    setObjectName(QStringLiteral("TfrmSjql"));
    setWindowTitle(QStringLiteral("数据清零"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("说明：数据清零后，所有数据均要全部重新输入，"), this));
    layout->addWidget(new QLabel(QStringLiteral("请先备份后再做清零处理。"), this));
    layout->addWidget(new QLabel(QStringLiteral("（清零前会再次核对您的密码，并自动备份到数据文件夹的 BackUp 里。）"), this));
    QList<QPushButton*> buttons;
    layout->addLayout(WindowParts::buttonRow(this, {QStringLiteral("确定"), QStringLiteral("返回")}, &buttons));
    m_ok = buttons[0];
    m_ok->setObjectName(QStringLiteral("ok"));
    buttons[1]->setObjectName(QStringLiteral("back"));
    connect(m_ok, &QPushButton::clicked, this, &TfrmSjql::clear);
    connect(buttons[1], &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSjql::clear()
{
    if (!Messages::current().okCancel(QStringLiteral("确定要清零吗?")))
        return;
    const QString password = m_surroundings.askPassword(this);
    // A null string means the prompt was cancelled; an empty but non-null password still goes on
    // to the check.
    if (password.isNull())
        return;
    if (!m_surroundings.checkPassword(password)) {
        Messages::current().warn(QStringLiteral("密码错误，没有清零!"));
        return;
    }
    const QString folder = m_dm.AppDir() + QStringLiteral("BackUp");
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    QDir().mkpath(folder);
    // The name carries the current time as yyyyMMdd-HHmmss, so copies from clearings started in
    // different seconds do not overwrite one another.
    const QString copy = QDir(folder).filePath(QStringLiteral("fw-before-clearing-%1.jbk").arg(Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    if (Status taken = DatabaseBackup::backup(m_dm.databaseFile(), copy); !taken) {
        Messages::current().warn(QStringLiteral("清零前的备份没有成功，没有清零：") + taken.error());
        return;
    }
    // The dialog closes with accept only when the clearing succeeded; otherwise it stays open.
    if (Reported(DataClearing::clear(m_dm.db(), ProgramValues::current().CurrentOperator)))
        accept();
}
