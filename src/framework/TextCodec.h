#pragma once

#include <QByteArray>
#include <QString>

// Text from files written by old Windows offices is GBK; everything we write is UTF-8.
namespace TextCodec {

bool isValidUtf8(const QByteArray& bytes);
QString fromGbk(const QByteArray& bytes);
QByteArray toGbk(const QString& text);
// UTF-8 when the bytes are valid UTF-8, otherwise GBK.
QString decodeLocalFile(const QByteArray& bytes, bool* wasGbk = nullptr);

} // namespace TextCodec
