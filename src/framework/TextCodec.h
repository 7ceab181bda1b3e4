#pragma once

#include "framework/Result.h"

#include <QByteArray>
#include <QString>

// Text from files written by old Windows offices is GBK (or UTF-16 with a byte-order mark, as
// Notepad saves "Unicode"); everything we write new is UTF-8.
namespace TextCodec {

enum class Encoding { Utf8, Utf8WithBom, Utf16Le, Utf16Be, Gbk };

struct DecodedText {
    QString text;
    Encoding encoding = Encoding::Utf8;
};

bool isValidUtf8(const QByteArray& bytes);
// GBK (GB18030) to text through Qt's converters; bytes that are not GBK are skipped.
QString fromGbk(const QByteArray& bytes);
QByteArray toGbk(const QString& text);
// GBK to text, or the reason it is none: bytes that are not GBK, or no GBK converter on the machine.
Result<QString> decodeGbk(const QByteArray& bytes);

// Decides each file on its own: by its byte-order mark, else by strict UTF-8, else by strict
// GBK. Text that is UTF-8 but for damaged bytes, or that neither decodes, is refused with the
// reason instead of being read as garbage.
Result<DecodedText> decodeFile(const QByteArray& bytes);
// The bytes of the text in an encoding, with the byte-order mark that encoding carries.
QByteArray encodeFile(const QString& text, Encoding encoding);

} // namespace TextCodec
