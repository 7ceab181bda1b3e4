/*
 * Converts between bytes and text, with GB18030 used wherever GBK is read or written. decodeFile
 * chooses an encoding for each file in order: a byte-order mark, then a hand-written scan that
 * counts whole and broken UTF-8 sequences, then strict GB18030. encodeFile writes text back in the
 * Encoding that decodeFile reported, adding the same byte-order mark. The functions share no
 * state, and each call builds its own decoder or encoder.
 */
#include "framework/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
// GBK's superset: every GBK file decodes as GB18030, and GB18030 encodes every character.
constexpr const char* Gb18030 = "GB18030";
} // namespace

namespace TextCodec {

bool isValidUtf8(const QByteArray& bytes)
{
    // Stateless keeps nothing held over between calls, so this single decode of the whole array
    // decides validity.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    return !decoder.hasError();
}

QString fromGbk(const QByteArray& bytes)
{
    QStringDecoder decoder(Gb18030);
    QString text = decoder.decode(bytes);
    // This is the lenient path: undecodable bytes become U+FFFD and are then removed, so the
    // caller never sees replacement marks.
    text.remove(QChar::ReplacementCharacter);
    return text;
}

QByteArray toGbk(const QString& text)
{
    QStringEncoder encoder(Gb18030);
    return encoder.encode(text);
}

Result<QString> decodeGbk(const QByteArray& bytes)
{
    QStringDecoder decoder(Gb18030, QStringDecoder::Flag::Stateless);
    // An invalid decoder means this Qt build has no GB18030 converter, which is reported apart
    // from bytes that fail to decode.
    if (!decoder.isValid())
        return Result<QString>::failure(QStringLiteral("本机无法转换GBK编码，请安装系统的ICU字符集支持。"));
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return Result<QString>::failure(QStringLiteral("文本不是GBK编码，无法读取。"));
    return text;
}

namespace {
// Multi-byte UTF-8 sequences that decode, and bytes that break a sequence.
struct Utf8Census {
    qsizetype sequences = 0;
    qsizetype broken = 0;
    qsizetype firstBroken = -1;
};

Utf8Census census(const QByteArray& bytes)
{
    Utf8Census result;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const unsigned char lead = data[i];
        // The lead byte gives the sequence length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and
        // 11110xxx is 4; a stray continuation byte or 0xF8 and above gives 0. For example, 0xE4 >>
        // 4 == 0xE, so it starts a 3-byte sequence.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // A sequence that would run past the end of the data is broken.
        bool whole = length > 0 && i + length <= size;
        for (int k = 1; whole && k < length; ++k)
            whole = (data[i + k] & 0xC0) == 0x80;
        // Only the bad lead byte is skipped, so the scan resumes at the very next byte, which may
        // start a valid sequence.
        if (!whole) {
            if (result.firstBroken < 0)
                result.firstBroken = i;
            ++result.broken;
            ++i;
            continue;
        }
        // ASCII is not counted, so only multi-byte sequences weigh against broken bytes.
        if (length > 1)
            ++result.sequences;
        i += length;
    }
    return result;
}

Result<DecodedText> decoded(QString text, Encoding encoding) { return DecodedText{std::move(text), encoding}; }

Result<DecodedText> strictUtf(const QByteArray& bytes, QStringDecoder::Encoding encoding, Encoding as)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return Result<DecodedText>::failure(QStringLiteral("文件的编码已经损坏，无法读取。"));
    return decoded(std::move(text), as);
}
} // namespace

Result<DecodedText> decodeFile(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return strictUtf(bytes.mid(3), QStringDecoder::Utf8, Encoding::Utf8WithBom);
    if (bytes.startsWith("\xFF\xFE"))
        return strictUtf(bytes.mid(2), QStringDecoder::Utf16LE, Encoding::Utf16Le);
    if (bytes.startsWith("\xFE\xFF"))
        return strictUtf(bytes.mid(2), QStringDecoder::Utf16BE, Encoding::Utf16Be);
    const Utf8Census utf8 = census(bytes);
    // With no broken byte, including pure ASCII, the file is plain UTF-8 without a mark.
    if (utf8.broken == 0)
        return decoded(QString::fromUtf8(bytes), Encoding::Utf8);
    // Mostly sound UTF-8 with a few damaged bytes is still UTF-8: reading it as GBK would turn
    // every Chinese text into garbage.
    if (utf8.sequences >= 4 * utf8.broken)
        return Result<DecodedText>::failure(
            QStringLiteral("文件是UTF-8编码，但第%1字节处已经损坏，无法读取。").arg(utf8.firstBroken + 1));
    const Result<QString> gbk = decodeGbk(bytes);
    if (gbk)
        return decoded(gbk.value(), Encoding::Gbk);
    // When the converter is missing, decodeGbk's own message is passed on; otherwise the message
    // says the bytes are neither encoding.
    if (!QStringDecoder(Gb18030).isValid())
        return Result<DecodedText>::failure(gbk.error());
    return Result<DecodedText>::failure(QStringLiteral("文件既不是UTF-8编码也不是GBK编码，无法读取。"));
}

QByteArray encodeFile(const QString& text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf8WithBom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Utf16Le:
        // The mark is prepended explicitly so the output starts with the bytes decodeFile looks
        // for.
        return QByteArray("\xFF\xFE") + QStringEncoder(QStringEncoder::Utf16LE).encode(text);
    case Encoding::Utf16Be:
        return QByteArray("\xFE\xFF") + QStringEncoder(QStringEncoder::Utf16BE).encode(text);
    case Encoding::Gbk:
        return toGbk(text);
    }
    // Reached only for a value outside the enumerators, which falls back to UTF-8.
    return text.toUtf8();
}

} // namespace TextCodec
