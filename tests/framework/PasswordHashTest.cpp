/*
 * Checks PasswordHash: hash() gives text that isHash() recognises and matches() verifies, and an
 * empty password stays empty. A stored value that is not a hash is compared as plain text.
 */
#include "framework/PasswordHash.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(PasswordHash, HashesAreVerifiedAndNeverTheClearText)
{
    const QString stored = PasswordHash::hash(QStringLiteral("密码123"));
    EXPECT_TRUE(PasswordHash::isHash(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("密码123")));
    EXPECT_TRUE(PasswordHash::matches(stored, QStringLiteral("密码123")));
    EXPECT_FALSE(PasswordHash::matches(stored, QStringLiteral("密码124")));
    EXPECT_FALSE(PasswordHash::matches(stored, QString()));
    // Hashing the same password twice gives different text, so equal passwords are not stored
    // alike.
    EXPECT_NE(PasswordHash::hash(QStringLiteral("密码123")), stored);
}

TEST(PasswordHash, EmptyMeansNoPasswordAndOldClearTextStillOpens)
{
    EXPECT_EQ(PasswordHash::hash(QString()), QString());
    EXPECT_TRUE(PasswordHash::matches(QString(), QString()));
    EXPECT_FALSE(PasswordHash::matches(QString(), QStringLiteral("x")));
    EXPECT_TRUE(PasswordHash::matches(QStringLiteral("abc"), QStringLiteral("abc")));
    EXPECT_FALSE(PasswordHash::matches(QStringLiteral("abc"), QStringLiteral("ab")));
}
