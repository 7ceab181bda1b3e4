/*
 * Checks TextCodec's GBK handling. toGbk and fromGbk round-trip text, decodeGbk fails on bytes
 * that are not GBK where fromGbk reads past them, and decodeFile picks GBK for GBK bytes but fails
 * with a message on bytes it cannot decode.
 */
#include "framework/TextCodec.h"

#include <gtest/gtest.h>

// GBK as old Windows offices wrote it, through Qt's converters: what it cannot decode is said so.
TEST(TextCodec, GbkRoundTripsAndWhatIsNoGbkIsReportedNotEmptied)
{
    const QString text = QStringLiteral("鹿鸣庐 A#101 甲公司 €");
    const QByteArray gbk = TextCodec::toGbk(text);
    // The first six bytes pin the encoding of the first three characters, so a different
    // conversion table would fail here.
    EXPECT_EQ(gbk.left(6), QByteArray("\xC2\xB9\xC3\xF9\xC2\xAE"));
    EXPECT_EQ(TextCodec::fromGbk(gbk), text);
    const Result<QString> strict = TextCodec::decodeGbk(gbk);
    ASSERT_TRUE(strict) << strict.error().toStdString();
    EXPECT_EQ(strict.value(), text);

    // A valid pair followed by a lead byte whose next byte is a space, which cannot end a pair.
    const QByteArray broken = QByteArray("\xC2\xB9") + QByteArray("\x81\x20", 2);
    EXPECT_FALSE(TextCodec::decodeGbk(broken));
    EXPECT_EQ(TextCodec::fromGbk(broken), QStringLiteral("鹿 ")) << "lenient reading skips the broken pair's lead byte";

    const auto file = TextCodec::decodeFile(gbk);
    ASSERT_TRUE(file) << file.error().toStdString();
    EXPECT_EQ(file.value().encoding, TextCodec::Encoding::Gbk);
    EXPECT_EQ(file.value().text, text);
    const auto neither = TextCodec::decodeFile(QByteArray("\xC2\xB9\xFF\xFF\xFF", 5));
    EXPECT_FALSE(neither);
    EXPECT_FALSE(neither.error().isEmpty());
}
