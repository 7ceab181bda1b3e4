#pragma once

#include "data/DatasetModel.h"
#include "framework/Result.h"
#include "messaging/SmsMessage.h"
#include "messaging/SmsSender.h"
#include "runtime/ModuleCodeScope.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <memory>

class DataGrid;
class Dataset;
class DatasetModel;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class SqlStatement;
class TDM;

// What the two SMS windows share: the gateway account (enterprise number and account remembered,
// the password never), the list to choose from with its check column, "选择全部" / "选择取消", the
// send with its progress, its cancel button and the result box of failures.
class SmsWindow : public QDialog {
    Q_OBJECT
public:
    ~SmsWindow() override;

    static inline const QString NoGateway =
        QStringLiteral("没有设置短信网关：请在“基本设置”的“收费规则”页填写短信网关的地址和端口，保存后程序会重新启动。");

    Dataset& choices() const { return *m_choices; }
    QLineEdit* enterpriseBox() const { return m_enterprise; }
    QLineEdit* loginBox() const { return m_login; }
    QLineEdit* passwordBox() const { return m_password; }
    QPushButton* sendButton() const { return m_send; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPlainTextEdit* resultBox() const { return m_results; }
    QProgressBar* progress() const { return m_progress; }
    bool isSending() const { return m_sender && m_sender->isRunning(); }
    // Each request's time limit (10 s unless changed).
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

signals:
    void sendingDone();

protected:
    struct Setup {
        QString objectName, title, listTitle, markColumn;
        QList<GridColumn> columns;
    };
    SmsWindow(TDM& dataModule, const Setup& setup, QWidget* parent);

    // The window's own parts: the list's statement, marking, the send and what follows one message.
    virtual SqlStatement listStatement() const = 0;
    virtual Status markAll(bool marked) = 0;
    virtual Status toggle(int id) = 0;
    virtual void send() = 0;

    void reloadChoices();
    // Checks the account and the gateway; the account when both are there.
    std::optional<SmsMessage::Account> readyAccount();
    void sendAll(const SmsMessage::Account& account, const QList<SmsSender::Item>& items,
                 std::function<void(int index, bool ok, const QString& answer)> onSent);
    void report(const QString& line);
    QVBoxLayout* sideColumn() const { return m_side; }

    TDM& m_dm;

private:
    void rememberAccount();

    ModuleCodeScope m_scope;
    std::unique_ptr<Dataset> m_choices;
    DatasetModel* m_model = nullptr;
    DataGrid* m_grid = nullptr;
    QLineEdit* m_enterprise = nullptr;
    QLineEdit* m_login = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_send = nullptr;
    QPushButton* m_cancel = nullptr;
    QPlainTextEdit* m_results = nullptr;
    QProgressBar* m_progress = nullptr;
    QVBoxLayout* m_side = nullptr;
    SmsSender* m_sender = nullptr;
    std::chrono::milliseconds m_timeout = std::chrono::seconds(10);
};
