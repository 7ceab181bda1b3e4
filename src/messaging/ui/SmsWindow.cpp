/*
 * Builds the dialog both SMS windows share and runs their sends. Setup names the dataset, its
 * columns and the mark column. The subclass supplies the list statement, the marking and send, and
 * its send calls readyAccount and then sendAll with the items and a callback for each message.
 * sendAll keeps one SmsSender at a time, drives the progress bar and buttons from its signals, and
 * on finished reloads the list and emits sendingDone.
 */
#include "messaging/ui/SmsWindow.h"

#include "data/DataAccess.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/GridStyles.h"
#include "framework/IniFile.h"
#include "framework/Messages.h"
#include "runtime/TDM.h"
#include "widgets/DataGrid.h"
#include "widgets/WindowParts.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString AccountSection = QStringLiteral("account");
} // namespace

SmsWindow::SmsWindow(TDM& dataModule, const Setup& setup, QWidget* parent)
    : QDialog(parent), m_dm(dataModule), m_choices(std::make_unique<Dataset>(dataModule.db(), setup.objectName))
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.title);
    // The enterprise number and login start from this file in the program folder; the password box
    // always starts empty.
    const QString accountFile = m_dm.AppDir() + QStringLiteral("fwwin_mf_dx.ini");

    auto* account = new QGroupBox(QStringLiteral("短信帐号"), this);
    account->setObjectName(QStringLiteral("accountBox"));
    auto* accountRow = new QHBoxLayout(account);
    m_enterprise = new QLineEdit(IniFile::ReadIni(accountFile, AccountSection, QStringLiteral("enterprise")), account);
    m_enterprise->setObjectName(QStringLiteral("enterprise"));
    m_login = new QLineEdit(IniFile::ReadIni(accountFile, AccountSection, QStringLiteral("login")), account);
    m_login->setObjectName(QStringLiteral("login"));
    m_password = new QLineEdit(account);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    for (const auto& [label, box] : {std::pair{"企业编号：", m_enterprise}, std::pair{"短信帐号：", m_login}, std::pair{"密码：", m_password}}) {
        accountRow->addWidget(new QLabel(QString::fromUtf8(label), account));
        accountRow->addWidget(box);
    }

    auto* list = new QGroupBox(setup.listTitle, this);
    list->setObjectName(QStringLiteral("listBox"));
    auto* listLayout = new QVBoxLayout(list);
    m_model = new DatasetModel(*m_choices, setup.columns, this);
    const QString markColumn = setup.markColumn;
    // Only the mark column gets the highlight style, so the chosen rows stand out in that column
    // alone.
    m_model->setCellStyle([markColumn](const Dataset&, int, const QString& field) {
        return field == markColumn ? GridStyles::HighlightStyle2 : GridStyles::None;
    });
    m_grid = new DataGrid(m_model, list);
    listLayout->addWidget(m_grid);
    // -1 when the mark column is not among the columns, and then no click toggles anything.
    const int markIndex = [&setup] {
        for (int i = 0; i < setup.columns.size(); ++i)
            if (setup.columns[i].field == setup.markColumn)
                return i;
        return -1;
    }();
    // A click on the check column ticks or clears the row.
    connect(m_grid->view(), &QTableView::clicked, this, [this, markIndex](const QModelIndex& index) {
        // Marks stay fixed while a send runs, because the send works from the marks read when it
        // started.
        if (index.column() != markIndex || isSending() || m_choices->isEmpty())
            return;
        const int row = index.row();
        // The row's id goes to the subclass. Only on success is that one row reloaded, so the rest
        // of the grid keeps its place.
        if (Reported(toggle(m_choices->value(row, QStringLiteral("id")).toInt()))) {
            m_choices->setCurrentRow(row);
            m_choices->reloadCurrentRow();
        }
    });

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setValue(0);
    m_results = new QPlainTextEdit(this);
    m_results->setObjectName(QStringLiteral("results"));
    m_results->setReadOnly(true);
    m_side = new QVBoxLayout;
    auto* resultBox = new QGroupBox(QStringLiteral("发送结果"), this);
    resultBox->setObjectName(QStringLiteral("resultBox"));
    auto* resultLayout = new QVBoxLayout(resultBox);
    resultLayout->addWidget(m_results);
    m_side->addWidget(resultBox);

    // The buttons come back in the order of their labels, so index 0 marks all, 1 clears, 2 sends
    // and 3 cancels.
    QList<QPushButton*> buttons;
    QHBoxLayout* bar = WindowParts::buttonRow(
        this, {QStringLiteral("选择全部"), QStringLiteral("选择取消"), QStringLiteral("发送短信"), QStringLiteral("取消发送")}, &buttons);
    buttons[0]->setObjectName(QStringLiteral("markAll"));
    buttons[1]->setObjectName(QStringLiteral("clearAll"));
    m_send = buttons[2];
    m_send->setObjectName(QStringLiteral("send"));
    m_cancel = buttons[3];
    m_cancel->setObjectName(QStringLiteral("cancelSending"));
    m_cancel->setEnabled(false);
    connect(buttons[0], &QPushButton::clicked, this, [this] {
        if (Reported(markAll(true)))
            reloadChoices();
    });
    connect(buttons[1], &QPushButton::clicked, this, [this] {
        if (Reported(markAll(false)))
            reloadChoices();
    });
    connect(m_send, &QPushButton::clicked, this, [this] { send(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_sender)
            m_sender->cancel();
    });

    auto* middle = new QHBoxLayout;
    middle->addWidget(list, 3);
    middle->addLayout(m_side, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(account);
    layout->addLayout(middle, 1);
    layout->addWidget(m_progress);
    layout->addLayout(bar);
    resize(1320, 690);
}

SmsWindow::~SmsWindow()
{
    // m_sender has this window as its parent, so Qt deletes it afterwards; here it is only
    // stopped.
    if (!m_sender)
        return;
    // A window closed while sending reports nothing more: the sender's signals reach a window half gone.
    m_sender->disconnect(this);
    m_sender->cancel();
}

void SmsWindow::reloadChoices() { Reported(OpenQuery(listStatement(), *m_choices)); }

void SmsWindow::report(const QString& line) { m_results->appendPlainText(line); }

// The login is written only after the enterprise number was written without error. The password is
// never written.
void SmsWindow::rememberAccount()
{
    const QString accountFile = m_dm.AppDir() + QStringLiteral("fwwin_mf_dx.ini");
    if (Reported(IniFile::WriteIni(accountFile, AccountSection, QStringLiteral("enterprise"), m_enterprise->text().trimmed())))
        Reported(IniFile::WriteIni(accountFile, AccountSection, QStringLiteral("login"), m_login->text().trimmed()));
}

// The account fields are checked before the gateway, and the account is remembered only when both
// checks pass. A non-empty text from missingAccountField becomes the warning.
std::optional<SmsMessage::Account> SmsWindow::readyAccount()
{
    const SmsMessage::Account account{m_enterprise->text().trimmed(), m_login->text().trimmed(), m_password->text().trimmed()};
    if (const QString missing = SmsMessage::missingAccountField(account); !missing.isEmpty()) {
        Messages::current().warn(missing);
        return std::nullopt;
    }
    if (SmsSender::gatewayUrl(m_dm.setting(QStringLiteral("sms_host")), m_dm.setting(QStringLiteral("sms_port"))).isEmpty()) {
        Messages::current().warn(NoGateway);
        return std::nullopt;
    }
    rememberAccount();
    return account;
}

void SmsWindow::sendAll(const SmsMessage::Account& account, const QList<SmsSender::Item>& items,
                        std::function<void(int, bool, const QString&)> onSent)
{
    const QUrl gateway = SmsSender::gatewayUrl(m_dm.setting(QStringLiteral("sms_host")), m_dm.setting(QStringLiteral("sms_port")));
    // Any earlier sender is deleted before the new one is made, so the window never has two
    // senders.
    delete m_sender;
    m_sender = new SmsSender(gateway, account, m_timeout, this);
    // The range is at least 1. An empty list gives 0..1 instead of 0..0, which QProgressBar would
    // show as busy. With 3 items the range is 0..3, and the answer for index 2 sets the bar to 3.
    m_progress->setRange(0, std::max(1, static_cast<int>(items.size())));
    m_progress->setValue(0);
    connect(m_sender, &SmsSender::sent, this, [this, onSent](int index, bool ok, const QString& answer) {
        onSent(index, ok, answer);
        m_progress->setValue(index + 1);
    });
    // The list is reloaded because each recorded message changes the counts and marks that the
    // list shows.
    connect(m_sender, &SmsSender::finished, this, [this] {
        m_send->setEnabled(true);
        m_cancel->setEnabled(false);
        m_progress->setValue(m_progress->maximum());
        Messages::current().info(QStringLiteral("短信群发发送完毕！"));
        reloadChoices();
        emit sendingDone();
    });
    // The buttons are switched before start, because an empty list emits finished inside start and
    // finished re-enables send.
    m_send->setEnabled(false);
    m_cancel->setEnabled(true);
    m_sender->start(items);
}
