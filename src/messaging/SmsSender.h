#pragma once

#include "messaging/SmsMessage.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <chrono>

class QNetworkReply;

// Sends messages through the gateway one after another on Qt's network access, so the window
// that started it stays responsive. Each request has its own time limit, for the whole exchange; a gateway that does not
// answer, answers slowly, closes the connection or answers garbage makes that message fail and
// the next one go. The password travels in the request only and is written nowhere.
class SmsSender : public QObject {
    Q_OBJECT
public:
    struct Item {
        QString phone;
        QString message;
    };

    SmsSender(const QUrl& gateway, const SmsMessage::Account& account, std::chrono::milliseconds timeout = std::chrono::seconds(10),
              QObject* parent = nullptr);

    // The gateway's send address from its host and port ("" when no host is set).
    static QUrl gatewayUrl(const QString& host, const QString& port);

    void start(const QList<Item>& items);
    void cancel();
    bool isRunning() const { return m_running; }

signals:
    // One message done: whether the gateway took it, and its answer or the reason it failed.
    void sent(int index, bool ok, const QString& answer);
    void finished(bool cancelled);

private:
    void sendNext();

    // A gateway answers with a status code and a few words; anything longer is no answer.
    static constexpr qint64 MaxAnswerBytes = 64 * 1024;

    QUrl m_gateway;
    SmsMessage::Account m_account;
    std::chrono::milliseconds m_timeout;
    QNetworkAccessManager m_network;
    QList<Item> m_items;
    int m_next = 0;
    bool m_running = false;
    bool m_cancelled = false;
    QNetworkReply* m_reply = nullptr;
    QTimer m_deadline;
    bool m_tooLong = false;
};
