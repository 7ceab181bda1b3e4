/*
 * Builds the SMS gateway's form request: each field is converted to GBK and percent-encoded byte
 * by byte, then joined in the gateway's fixed field order. It also composes the notice text, reads
 * the gateway's answer and checks the account boxes.
 */
#include "messaging/SmsMessage.h"

#include "framework/TextCodec.h"

namespace SmsMessage {
namespace {
// Letters, digits and "-._~" mean themselves in a form body; every other byte is written as %XX,
// so that "&", "=", "+", "%" and "#" in a text reach the gateway as text.
bool passesUnchanged(unsigned char byte)
{
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte == '-' ||
           byte == '.' || byte == '_' || byte == '~';
}
} // namespace

QByteArray encode(const QString& text)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char c : TextCodec::toGbk(text)) {
        const auto byte = static_cast<unsigned char>(c);
        if (passesUnchanged(byte)) {
            out.append(c);
            continue;
        }
        // High nibble first, then low nibble: "&" (0x26) becomes "%26", and each byte of a
        // multi-byte GBK character gets its own %XX.
        out.append('%').append(hex[byte >> 4]).append(hex[byte & 0x0F]);
    }
    return out;
}

QByteArray requestBody(const Account& account, const QString& phone, const QString& message)
{
    // The unused fields are sent present but empty, and the fields follow the order shown here.
    return "CorpID=" + encode(account.enterprise) + "&LoginName=" + encode(account.login) + "&Password=" + encode(account.password) +
           "&MD5str=&MsgFormat=2&Mobs=" + encode(phone) + "&MmsTitle=&Msg=" + encode(message) + "&MTLevel=&SubNumber=&LinkID=";
}

QString notice(const QString& unit, const QString& name, const QString& month, const QString& dx1, const QString& amount,
               const QString& dx2)
{
    // No separators are added between parts, so any spacing must come from the parts themselves.
    return unit + name + QStringLiteral("你好,") + month + dx1 + amount + QStringLiteral("元,") + dx2;
}

// An answer shorter than 3 bytes never succeeds.
bool succeeded(const QByteArray& answer) { return answer.left(3) == "100"; }

// The first 200 bytes are cut before decoding them as UTF-8.
Answer answerOf(const QByteArray& answer) { return {succeeded(answer), QString::fromUtf8(answer.left(200))}; }

QString missingAccountField(const Account& account)
{
    // Whitespace-only counts as empty, and only the first missing box is reported.
    if (account.enterprise.trimmed().isEmpty())
        return QStringLiteral("请输入企业编号！");
    if (account.login.trimmed().isEmpty())
        return QStringLiteral("请输入短信帐号！");
    if (account.password.trimmed().isEmpty())
        return QStringLiteral("请输入密码！");
    return {};
}

} // namespace SmsMessage
