/*
 * Tests AmountInWords, which writes an amount in Chinese capital numerals for a receipt. Given
 * text, it returns a result that holds either the words or an error. Given a double, it returns an
 * empty string when the amount cannot be written. The parameterized cases cover zeros inside
 * groups, the 万 and 亿 units, negatives, zero whole parts, padding and fractions, and caseName
 * turns each amount into a test name.
 */
#include "framework/AmountInWords.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

// One case: the amount as input text and the words expected for it.
struct WordsCase {
    const char* amount;
    const char* words;
};

// Lets gtest print a failing case as the amount and its expected words.
void PrintTo(const WordsCase& c, std::ostream* out) { *out << '"' << c.amount << "\" -> " << c.words; }

// "12.05" → Amount12_05, "-3.2" → AmountMinus3_2, " 350 " → Amount350Padded.
std::string caseName(const ::testing::TestParamInfo<WordsCase>& info)
{
    const std::string amount = info.param.amount;
    std::string name = "Amount";
    // Only digits, points and minus signs go into the name; spaces are dropped and marked by the
    // "Padded" suffix. That way " 350 " and "350" would get different names.
    for (char c : amount) {
        if (c >= '0' && c <= '9')
            name += c;
        else if (c == '.')
            name += '_';
        else if (c == '-')
            name += "Minus";
    }
    return amount.find(' ') == std::string::npos ? name : name + "Padded";
}

class AmountInWordsCases : public ::testing::TestWithParam<WordsCase> {};

TEST_P(AmountInWordsCases, WritesCapitalNumerals)
{
    const auto result = AmountInWords(QString::fromUtf8(GetParam().amount));
    ASSERT_TRUE(result.ok()) << result.error().toStdString();
    EXPECT_EQ(result.value(), QString::fromUtf8(GetParam().words));
}

// A zero whole part writes no digits before 元: "0" gives "元整" and "0.50" gives "元伍角".
INSTANTIATE_TEST_SUITE_P(ReceiptAmounts, AmountInWordsCases,
                         ::testing::Values(WordsCase{"12", "壹拾贰元整"}, WordsCase{"12.00", "壹拾贰元整"},
                                           WordsCase{"12.05", "壹拾贰元伍分"}, WordsCase{"12.5", "壹拾贰元伍角"},
                                           WordsCase{"100", "壹佰元整"}, WordsCase{"1001", "壹仟零壹元整"},
                                           WordsCase{"100000", "壹拾万元整"}, WordsCase{"110000", "壹拾壹万元整"},
                                           WordsCase{"100010000", "壹亿零壹万元整"},
                                           WordsCase{"1000000000", "壹拾亿元整"}, WordsCase{"-3.2", "负叁元贰角"},
                                           WordsCase{"0", "元整"}, WordsCase{"0.50", "元伍角"},
                                           WordsCase{" 350 ", "叁佰伍拾元整"},
                                           WordsCase{"12345.67", "壹万贰仟叁佰肆拾伍元陆角柒分"}),
                         caseName);

TEST(AmountInWords, RejectsTextThatIsNotAnAmount)
{
    for (const char* bad : {"12a", "1,000", "12.3x", "--5", "壹佰"}) {
        const auto result = AmountInWords(QString::fromUtf8(bad));
        EXPECT_FALSE(result.ok()) << bad;
        EXPECT_FALSE(result.error().isEmpty());
    }
}

TEST(AmountInWords, WritesThirteenWholeDigitsAndRefusesMore)
{
    EXPECT_EQ(AmountInWords(QStringLiteral("9000000000000")).value(), QStringLiteral("玖万亿元整"));
    // Leading zeros do not count toward the thirteen whole digits.
    EXPECT_TRUE(AmountInWords(QStringLiteral("0009999999999999.99")).ok());
    const auto tooLarge = AmountInWords(QStringLiteral("10000000000000"));
    ASSERT_FALSE(tooLarge.ok());
    EXPECT_EQ(tooLarge.error(), QStringLiteral("金额“10000000000000”太大，无法转换为大写金额!"));
}

TEST(AmountInWords, AnAmountHeldAsNumberWithoutWordsGivesNoneInsteadOfEndingTheProgram)
{
    // Each value is either not finite or, held to two decimals, reaches thirteen digits and
    // beyond. For example, 9999999999999.996 fails, while -9999999999999.99 is still written.
    for (double none : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, 1e13, 9999999999999.996})
        EXPECT_EQ(AmountInWords(none), QString()) << none;
    EXPECT_FALSE(AmountInWords(-9999999999999.99).isEmpty());
}

TEST(AmountInWords, WritesMoneyHeldAsNumberWithTwoDecimals)
{
    EXPECT_EQ(AmountInWords(800.5), QStringLiteral("捌佰元伍角"));
    // The minus sign is kept even with no whole part: -0.07 gives "负元柒分".
    EXPECT_EQ(AmountInWords(-0.07), QStringLiteral("负元柒分"));
}
