#pragma once

#include <QByteArray>
#include <QString>

// The SMS gateway's request and answer: the form body with its byte-by-byte GBK encoding, the
// texts of the notices, and what counts as sent.
namespace SmsMessage {

struct Account {
    QString enterprise; // CorpID
    QString login;      // LoginName
    QString password;
};

// The text as GBK bytes, every byte but letters, digits and "-._~" written as %XX (uppercase).
QByteArray encode(const QString& text);

// The form body of one message to one phone (MsgFormat 2, no title, level, sub-number or link),
// every field encoded.
QByteArray requestBody(const Account& account, const QString& phone, const QString& message);

// The notice of an amount due: unit + name + "你好," + month + dx1 + amount + "元," + dx2.
QString notice(const QString& unit, const QString& name, const QString& month, const QString& dx1, const QString& amount,
               const QString& dx2);

// A send succeeded when the answer begins with "100".
bool succeeded(const QByteArray& answer);
// The gateway's answer as the sender reports it: whether it took the message, and the answer's
// first 200 bytes as text.
struct Answer {
    bool ok = false;
    QString shown;
};
Answer answerOf(const QByteArray& answer);

// The first account box left empty, in the order the windows check them; "" when all are filled.
QString missingAccountField(const Account& account);

inline const QString SendPath = QStringLiteral("/sms/putMt/");

} // namespace SmsMessage
