/*
 * Sends a list of messages to the gateway one at a time. start stores the list and calls sendNext;
 * each reply's finished handler emits sent for that item and calls sendNext again, until the list
 * runs out or cancel was called, and then finished is emitted. m_reply is the only request in
 * flight, and the deadline timer, the size check and cancel all stop it by aborting it.
 */
#include "messaging/SmsSender.h"

#include <QNetworkReply>
#include <QNetworkRequest>

SmsSender::SmsSender(const QUrl& gateway, const SmsMessage::Account& account, std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent), m_gateway(gateway), m_account(account), m_timeout(timeout)
{
    // Single shot because sendNext restarts it for each message. When it fires, the abort ends in
    // the finished handler as a cancelled request.
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (m_reply)
            m_reply->abort();
    });
}

// An empty URL means there is no gateway. The port is set only when it parses as a positive
// integer, so "8080" gives port 8080, while "", "0" or "x" leave the scheme's default.
QUrl SmsSender::gatewayUrl(const QString& host, const QString& port)
{
    if (host.trimmed().isEmpty())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host.trimmed());
    if (bool number = false; port.trimmed().toInt(&number) > 0 && number)
        url.setPort(port.trimmed().toInt());
    url.setPath(SmsMessage::SendPath);
    return url;
}

void SmsSender::start(const QList<Item>& items)
{
    m_items = items;
    m_next = 0;
    // An empty list ends at once: sendNext emits finished(false) before start returns.
    m_cancelled = false;
    m_running = true;
    sendNext();
}

void SmsSender::cancel()
{
    // The flag alone ends the run. An aborted reply still reaches the finished handler, which
    // reports that message and then emits finished(true) through sendNext.
    m_cancelled = true;
    if (m_reply)
        m_reply->abort();
}

void SmsSender::sendNext()
{
    if (m_cancelled || m_next >= m_items.size()) {
        m_running = false;
        emit finished(m_cancelled);
        return;
    }
    const Item item = m_items.at(m_next);
    QNetworkRequest request(m_gateway);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setTransferTimeout(static_cast<int>(m_timeout.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_network.post(request, SmsMessage::requestBody(m_account, item.phone, item.message));
    // An answer announced or arriving longer than any answer can be is not read further.
    m_tooLong = false;
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        // total is -1 when the length is unknown, so max covers both an announced length and the
        // bytes already received.
        if (m_reply && std::max(received, total) > MaxAnswerBytes) {
            m_tooLong = true;
            m_reply->abort();
        }
    });
    // The time limit holds for the whole message, not only while the gateway is silent.
    m_deadline.start(m_timeout);
    connect(m_reply, &QNetworkReply::finished, this, [this] {
        // m_reply is cleared first so the deadline and cancel leave a finished reply alone. m_next
        // moves on before sent, so index names the item just answered.
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        m_deadline.stop();
        const int index = m_next++;
        const bool tooLong = m_tooLong || reply->bytesAvailable() > MaxAnswerBytes;
        if (tooLong || reply->error() != QNetworkReply::NoError) {
            // A cancellation the user did not ask for comes from the deadline or the transfer
            // timeout, so it reads as no answer in time. A user's cancel keeps Qt's error text.
            const QString reason = tooLong ? QStringLiteral("网关的应答过长")
                                   : reply->error() == QNetworkReply::OperationCanceledError && !m_cancelled
                                       ? QStringLiteral("网关没有在限定时间内应答")
                                       : reply->errorString();
            emit sent(index, false, reason);
        } else {
            const SmsMessage::Answer answer = SmsMessage::answerOf(reply->readAll());
            emit sent(index, answer.ok, answer.shown);
        }
        reply->deleteLater();
        sendNext();
    });
}
