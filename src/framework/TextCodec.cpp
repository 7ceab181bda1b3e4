#include "framework/TextCodec.h"

#include <QStringDecoder>

#include <iconv.h>

namespace {
QByteArray convert(const char* to, const char* from, const QByteArray& input)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    QByteArray output;
    output.resize(input.size() * 2 + 16);
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    char* out = output.data();
    size_t outLeft = static_cast<size_t>(output.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG) {
            const qsizetype used = out - output.data();
            output.resize(output.size() * 2);
            out = output.data() + used;
            outLeft = static_cast<size_t>(output.size() - used);
            continue;
        }
        // An invalid or truncated sequence: skip one byte and go on, as a lenient reader would.
        ++in;
        --inLeft;
    }
    output.resize(out - output.data());
    iconv_close(cd);
    return output;
}
} // namespace

namespace TextCodec {

bool isValidUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    return !decoder.hasError();
}

QString fromGbk(const QByteArray& bytes) { return QString::fromUtf8(convert("UTF-8", "GB18030", bytes)); }

QByteArray toGbk(const QString& text) { return convert("GB18030", "UTF-8", text.toUtf8()); }

QString decodeLocalFile(const QByteArray& bytes, bool* wasGbk)
{
    const bool utf8 = isValidUtf8(bytes);
    if (wasGbk)
        *wasGbk = !utf8;
    return utf8 ? QString::fromUtf8(bytes) : fromGbk(bytes);
}

} // namespace TextCodec
