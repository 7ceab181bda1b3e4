/*
 * Builds a map from CJK radicals to the ideographs that a font draws with the same glyph, and
 * rewrites a PDF's ToUnicode maps with it. The map for the program's Chinese face is built once.
 * withIdeographs swaps each four-digit hex code in place, so the PDF keeps its byte length.
 */
#include "framework/PdfTextLayer.h"

#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
#include <QRegularExpression>
#include <QString>

namespace PdfTextLayer {
namespace {
// CJK Radicals Supplement and Kangxi Radicals.
constexpr char16_t FirstRadical = 0x2E80;
constexpr char16_t LastRadical = 0x2FDF;
constexpr char16_t FirstIdeograph = 0x4E00;
constexpr char16_t LastIdeograph = 0x9FFF;

// The loop counter is char32_t, so the range ends cleanly even when `to` is the largest char16_t.
QString codePoints(char16_t from, char16_t to)
{
    QString text;
    text.reserve(to - from + 1);
    for (char32_t c = from; c <= to; ++c)
        text.append(QChar(static_cast<char16_t>(c)));
    return text;
}
} // namespace

QHash<char16_t, char16_t> ideographsOfRadicals(const QRawFont& font)
{
    QHash<char16_t, char16_t> found;
    if (!font.isValid())
        return found;
    const QString ideographs = codePoints(FirstIdeograph, LastIdeograph);
    const QList<quint32> ideographGlyphs = font.glyphIndexesForString(ideographs);
    QHash<quint32, char16_t> ideographOfGlyph;
    // Walking from the highest code point down lets the lowest ideograph overwrite the others for
    // a shared glyph. Glyph 0, the font's missing-glyph mark, is skipped.
    for (qsizetype i = ideographGlyphs.size() - 1; i >= 0; --i) {
        if (ideographGlyphs[i] != 0)
            ideographOfGlyph.insert(ideographGlyphs[i], ideographs[i].unicode());
    }
    const QString radicals = codePoints(FirstRadical, LastRadical);
    const QList<quint32> radicalGlyphs = font.glyphIndexesForString(radicals);
    for (qsizetype i = 0; i < radicalGlyphs.size(); ++i) {
        const auto same = ideographOfGlyph.constFind(radicalGlyphs[i]);
        // A radical is kept only if the font has a real glyph for it that also draws some
        // ideograph.
        if (radicalGlyphs[i] != 0 && same != ideographOfGlyph.constEnd())
            found.insert(radicals[i].unicode(), *same);
    }
    return found;
}

QByteArray withIdeographs(const QByteArray& pdf, const QHash<char16_t, char16_t>& ideographs)
{
    QByteArray mended = pdf;
    // Matches every <XXXX> inside a map, whatever its role there.
    static const QRegularExpression hexCode(QStringLiteral("<([0-9A-Fa-f]{4})>"));
    qsizetype from = 0;
    // Each ToUnicode map: from "begincmap" to "endcmap", written as plain text.
    while ((from = mended.indexOf("begincmap", from)) >= 0) {
        const qsizetype end = mended.indexOf("endcmap", from);
        if (end < 0)
            break;
        // The map is scanned as a copy; each replacement keeps the same four characters, so the
        // match offsets still point at the right bytes of mended.
        const QString map = QString::fromLatin1(mended.mid(from, end - from));
        QRegularExpressionMatchIterator codes = hexCode.globalMatch(map);
        while (codes.hasNext()) {
            const QRegularExpressionMatch code = codes.next();
            const auto ideograph = ideographs.constFind(static_cast<char16_t>(code.captured(1).toUShort(nullptr, 16)));
            if (ideograph == ideographs.constEnd())
                continue;
            // The ideograph is written as four upper-case hex digits, for example 91D1, taking the
            // exact place of the radical's code.
            const QByteArray replacement = QStringLiteral("%1").arg(static_cast<uint>(*ideograph), 4, 16, QLatin1Char('0')).toUpper().toLatin1();
            mended.replace(from + code.capturedStart(1), 4, replacement);
        }
        from = end;
    }
    return mended;
}

const QHash<char16_t, char16_t>& programFontIdeographs()
{
    // Built once. If the font cannot be loaded, the raw font is invalid and the map stays empty,
    // so PDFs pass through unchanged.
    static const QHash<char16_t, char16_t> ideographs = [] {
        QFont chinese;
        chinese.setFamilies({QStringLiteral("Noto Sans CJK SC")});
        return ideographsOfRadicals(QRawFont::fromFont(chinese, QFontDatabase::SimplifiedChinese));
    }();
    return ideographs;
}

} // namespace PdfTextLayer
