/*
 * Puts three jobs on one stacked dialog: changing an operator's password; backing up the database
 * with a progress bar and saving the automatic-backup plan; and restoring the database from a
 * backup file. The constructor chooses the page once, from m_scope's module code. File dialogs and
 * the program restart come through the Outside bundle. standardOutside supplies the real Qt
 * dialogs, and the second constructor accepts any other bundle in their place. Data comes from the
 * TDM: its database, its operator dataset and its program folder.
 */
#include "shell/ui/TfrmSmallForm.h"

#include "admin/DatabaseBackup.h"
#include "admin/ScheduledBackup.h"
#include "framework/Clock.h"
#include "framework/Messages.h"
#include "runtime/ModuleCodes.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"
#include "shell/OperatorAccounts.h"
#include "widgets/ProgramRestart.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QSpinBox>
#include <QThread>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QDir>

namespace {
// Builds a password-echo line edit with the given object name; all three password fields use it.
QLineEdit* maskedEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}
} // namespace

// Returns the four outside calls in the order the Outside fields take them: a save-file dialog and
// an open-file dialog limited to *.jbk files, a folder chooser, and a program restart.
TfrmSmallForm::Outside TfrmSmallForm::standardOutside()
{
    const QString filter = QStringLiteral("备份文件 (*.jbk)");
    return {[filter](QWidget* parent, const QString& suggested) {
                return QFileDialog::getSaveFileName(parent, QStringLiteral("数据备份"), suggested, filter);
            },
            [filter](QWidget* parent, const QString& folder) {
                return QFileDialog::getOpenFileName(parent, QStringLiteral("数据恢复"), folder, filter);
            },
            [](QWidget* parent) { return QFileDialog::getExistingDirectory(parent, QStringLiteral("自动备份的文件夹")); },
            [] { RestartProgram(); }};
}

TfrmSmallForm::TfrmSmallForm(TDM& dataModule, QWidget* parent) : TfrmSmallForm(dataModule, standardOutside(), parent) {}

TfrmSmallForm::TfrmSmallForm(TDM& dataModule, Outside outside, QWidget* parent)
    : QDialog(parent), m_dm(dataModule), m_outside(std::move(outside))
{
    setObjectName(QStringLiteral("TfrmSmallForm"));
    m_pages = new QStackedWidget(this);
    // Pages are added in the order password, backup, restore. The first page added becomes
    // current, so any module code other than Backup or Restore opens on the password page.
    m_pages->addWidget(buildPasswordPage());
    QWidget* backupPage = buildBackupPage();
    m_pages->addWidget(backupPage);
    QWidget* restorePage = buildRestorePage();
    m_pages->addWidget(restorePage);
    if (m_scope.code() == ModuleCode::Backup)
        m_pages->setCurrentWidget(backupPage);
    else if (m_scope.code() == ModuleCode::Restore)
        m_pages->setCurrentWidget(restorePage);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
}

// AppDir() is joined to the file name with no separator added.
QString TfrmSmallForm::loginIni() const { return m_dm.AppDir() + QStringLiteral("login.ini"); }

QWidget* TfrmSmallForm::buildBackupPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("pageBackup"));
    auto* who = new QLineEdit(ProgramValues::current().CurrentOperator.name(), page);
    who->setObjectName(QStringLiteral("backupBy"));
    who->setReadOnly(true);
    auto* when = new QLineEdit(Clock::today().toString(QStringLiteral("yyyy-MM-dd")), page);
    when->setObjectName(QStringLiteral("backupOn"));
    when->setReadOnly(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("备份人："), who);
    form->addRow(QStringLiteral("备份时间："), when);
    m_progress = new QProgressBar(page);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_backup = new QPushButton(QStringLiteral("确定"), page);
    m_backup->setObjectName(QStringLiteral("backup"));
    auto* quit = new QPushButton(QStringLiteral("退出"), page);
    quit->setObjectName(QStringLiteral("quitBackup"));
    connect(m_backup, &QPushButton::clicked, this, &TfrmSmallForm::backup);
    connect(quit, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_backup);
    buttons->addWidget(quit);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    layout->addWidget(buildSchedule(page));
    return page;
}

QWidget* TfrmSmallForm::buildSchedule(QWidget* page)
{
    // The group is filled from the plan saved in login.ini; nothing is written until 保存设置 is
    // pressed.
    const ScheduledBackup::Plan plan = ScheduledBackup::read(loginIni());
    auto* box = new QGroupBox(QStringLiteral("自动备份"), page);
    box->setObjectName(QStringLiteral("scheduleBox"));
    m_folder = new QLineEdit(plan.folder, box);
    m_folder->setObjectName(QStringLiteral("backupFolder"));
    auto* choose = new QPushButton(QStringLiteral("选择..."), box);
    choose->setObjectName(QStringLiteral("chooseFolder"));
    choose->setAutoDefault(false);
    connect(choose, &QPushButton::clicked, this, [this] {
        if (const QString folder = m_outside.chooseFolder(this); !folder.isEmpty())
            m_folder->setText(folder);
    });
    m_onExit = new QCheckBox(QStringLiteral("退出程序时自动备份"), box);
    m_onExit->setObjectName(QStringLiteral("backupOnExit"));
    m_onExit->setChecked(plan.onExit);
    m_daily = new QCheckBox(QStringLiteral("运行时每天自动备份一次"), box);
    m_daily->setObjectName(QStringLiteral("backupDaily"));
    m_daily->setChecked(plan.daily);
    m_keep = new QSpinBox(box);
    m_keep->setObjectName(QStringLiteral("keepCopies"));
    // The number of copies to keep is limited to 1 through 999, and the spin box clamps a stored
    // value outside that range.
    m_keep->setRange(1, 999);
    m_keep->setValue(plan.keep);
    auto* save = new QPushButton(QStringLiteral("保存设置"), box);
    save->setObjectName(QStringLiteral("saveSchedule"));
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &TfrmSmallForm::saveSchedule);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder);
    folderRow->addWidget(choose);
    auto* form = new QFormLayout(box);
    form->addRow(QStringLiteral("备份文件夹："), folderRow);
    form->addRow(m_onExit);
    form->addRow(m_daily);
    form->addRow(QStringLiteral("保留最近的份数："), m_keep);
    form->addRow(save);
    return box;
}

QWidget* TfrmSmallForm::buildRestorePage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("pageRestore"));
    auto* text = new QLabel(QStringLiteral("        请确定是否要恢复数据！"), page);
    m_restore = new QPushButton(QStringLiteral("确定"), page);
    m_restore->setObjectName(QStringLiteral("restore"));
    auto* quit = new QPushButton(QStringLiteral("退出"), page);
    quit->setObjectName(QStringLiteral("quitRestore"));
    connect(m_restore, &QPushButton::clicked, this, &TfrmSmallForm::restore);
    connect(quit, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_restore);
    buttons->addWidget(quit);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(text);
    layout->addLayout(buttons);
    return page;
}

void TfrmSmallForm::backup()
{
    // Offered in the data folder, named for the moment: the office finds its copies together.
    QString target = m_outside.saveFile(
        this, m_dm.AppDir() + QStringLiteral("鹿鸣庐备份-%1.jbk").arg(Clock::now().toString(QStringLiteral("yyyyMMdd-HHmm"))));
    // An empty name means the save dialog was cancelled, so nothing is copied.
    if (target.isEmpty())
        return;
    // The .jbk ending is added only when it is missing, compared without regard to case. A name
    // typed as copy becomes copy.jbk, while copy.JBK is kept as it is.
    if (!target.endsWith(QLatin1String(".jbk"), Qt::CaseInsensitive))
        target += QStringLiteral(".jbk");
    Status taken = Status::success();
    const QString database = m_dm.databaseFile();
    // The button is disabled because the event loop below keeps the window responsive, and a
    // second click during the copy would start another backup.
    m_backup->setEnabled(false);
    m_progress->setValue(0);
    // The copy runs beside the window, which keeps painting its progress.
    QThread* worker = QThread::create([&taken, database, target, bar = m_progress] {
        // Progress is reported on the worker thread and posted to the bar with a queued call, so
        // setValue runs on the GUI thread.
        taken = DatabaseBackup::backup(database, target, [bar](int percent) {
            QMetaObject::invokeMethod(bar, "setValue", Qt::QueuedConnection, Q_ARG(int, percent));
        });
    });
    // The local loop processes events, such as painting and queued progress, until the thread's
    // finished signal quits it. The connection is made before start, so the signal cannot be
    // missed.
    QEventLoop wait;
    connect(worker, &QThread::finished, &wait, &QEventLoop::quit);
    worker->start();
    wait.exec();
    // The thread object can be deleted here because it has already finished.
    delete worker;
    m_backup->setEnabled(true);
    // A failed status returns here and the dialog stays open. On success the target path is shown
    // with native separators, and the dialog closes.
    if (!Reported(taken))
        return;
    Messages::current().info(QStringLiteral("数据备份成功!\n备份文件：%1").arg(QDir::toNativeSeparators(target)));
    close();
}

void TfrmSmallForm::restore()
{
    const QString chosen = m_outside.openFile(this, m_dm.AppDir());
    // A cancelled file dialog and a declined confirmation both end here without touching the data.
    if (chosen.isEmpty() || !Messages::current().okCancel(RestoreQuestion.arg(QDir::toNativeSeparators(chosen))))
        return;
    // restore receives the database, its file, the chosen backup, the current time and the
    // operator. On success its value is the place where the old data was kept, and the message
    // shows it.
    const Result<QString> restored = DatabaseBackup::restore(m_dm.db(), m_dm.databaseFile(), chosen, Clock::now(),
                                                             ProgramValues::current().CurrentOperator);
    if (!Reported(restored))
        return;
    Messages::current().info(QStringLiteral("数据恢复完毕!\n原来的数据保留在 %1。\n程序现在重新启动，使用恢复的数据。").arg(*restored));
    // The program restarts after the message so that it runs on the restored data.
    m_outside.restartProgram();
}

void TfrmSmallForm::saveSchedule()
{
    // The folder text is trimmed, and the fields go into the plan in the order folder, on-exit,
    // daily, keep.
    const ScheduledBackup::Plan plan{m_folder->text().trimmed(), m_onExit->isChecked(), m_daily->isChecked(), m_keep->value()};
    // Only an active plan needs its folder: mkpath creates any missing levels and fails if the
    // path cannot be made. An inactive plan is saved even when its folder is unusable.
    if (plan.isActive() && !QDir().mkpath(plan.folder)) {
        Messages::current().warn(QStringLiteral("备份文件夹无法使用：%1").arg(plan.folder));
        return;
    }
    if (Reported(ScheduledBackup::write(loginIni(), plan)))
        Messages::current().info(QStringLiteral("自动备份设置已保存。"));
}

QWidget* TfrmSmallForm::buildPasswordPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("pagePassword"));
    m_operator = new QComboBox(page);
    m_operator->setObjectName(QStringLiteral("operator"));
    Dataset& operators = m_dm.cdsOpr();
    operators.open();
    // The combo lists each row's code from the operator dataset, which is opened here first.
    for (int row = 0; row < operators.rowCount(); ++row)
        m_operator->addItem(operators.value(row, QStringLiteral("code")).toString());
    // The current operator's name is looked up among these codes; if it is not found, the combo
    // keeps its first entry.
    const int mine = m_operator->findText(ProgramValues::current().CurrentOperator.name());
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
    // New and confirm are compared after trimming, so surrounding spaces do not count, and
    // ChangePassword receives the same trimmed texts.
    if (m_new->text().trimmed() != m_confirm->text().trimmed()) {
        Messages::current().warn(QStringLiteral("新密码和确认密码不一致!"));
        return;
    }
    OperatorAccounts accounts(m_dm.db());
    // The arguments are the operator, the new password, then the old password.
    switch (accounts.ChangePassword(m_operator->currentText().trimmed(), m_new->text().trimmed(),
                                    m_old->text().trimmed())) {
    case OperatorAccounts::PasswordChange::WrongOldPassword:
        Messages::current().warn(QStringLiteral("密码错误!"));
        return;
    case OperatorAccounts::PasswordChange::Failed:
        // A failure shows the database's last error after the message.
        Messages::current().warn(QStringLiteral("密码修改失败：") + m_dm.db().lastError());
        return;
    case OperatorAccounts::PasswordChange::Done:
        Messages::current().info(QStringLiteral("密码修改成功!"));
        // Only a successful change clears the three password fields; after a wrong old password
        // they keep what was typed.
        m_old->clear();
        m_new->clear();
        m_confirm->clear();
        return;
    }
}
