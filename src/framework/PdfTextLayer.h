#pragma once

#include <QByteArray>
#include <QHash>

class QRawFont;

// The text layer of the PDFs the program writes. Qt's writer names each glyph by the lowest code
// point the font maps to it, and Noto Sans CJK draws 金, 水, 人, 角, 青 … with the same glyphs as the
// look-alike radicals (⾦ U+2FA6, ⻆ U+2EC6 …), which come first: a receipt then cannot be searched
// for "租金" and a copied name is wrong. The text layer is mended to name the ideographs.
namespace PdfTextLayer {

// Radical → the ideograph the font draws with the same glyph.
QHash<char16_t, char16_t> ideographsOfRadicals(const QRawFont& font);

// The PDF with every radical its ToUnicode maps name replaced by its ideograph; the file keeps its
// length and every offset, so nothing else in it changes.
QByteArray withIdeographs(const QByteArray& pdf, const QHash<char16_t, char16_t>& ideographs);

// The radicals of the program's Chinese face.
const QHash<char16_t, char16_t>& programFontIdeographs();

} // namespace PdfTextLayer
