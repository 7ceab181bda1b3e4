/*
 * Writes a decimal amount text as capital Chinese numerals with 元 and then either 整 or its 角 and 分
 * digits. The text entry checks and splits the amount. integerWords builds the whole part from the
 * lowest digit up, with unitFor naming each position, and then merges or drops the extra 零. The
 * double entry formats to two decimals and goes through the text entry.
 */
#include "framework/AmountInWords.h"

namespace {
const QString Digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
const QString Zero = QStringLiteral("零");
const QString TenThousand = QStringLiteral("万");

bool isDigitText(const QString& text)
{
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// k is the digit's position from the right, with 1 for units, and positions 1 and 9 get no unit.
// At position 6, 7 or 8 the unit also carries 万 when soFar has none, so 100000 reads 壹拾万 even
// though its 万 digit is zero.
QString unitFor(int k, const QString& soFar)
{
    switch (k) {
    case 2:
    case 6:
    case 10:
        return k == 6 && !soFar.contains(TenThousand) ? QStringLiteral("拾万") : QStringLiteral("拾");
    case 3:
    case 7:
    case 11:
        return k == 7 && !soFar.contains(TenThousand) ? QStringLiteral("佰万") : QStringLiteral("佰");
    case 4:
    case 8:
    case 12:
        return k == 8 && !soFar.contains(TenThousand) ? QStringLiteral("仟万") : QStringLiteral("仟");
    case 5:
    case 13:
        return TenThousand;
    default:
        return {};
    }
}

QString integerWords(const QString& digits)
{
    QString r;
    const int count = digits.size();
    for (int k = 1; k <= count; ++k) {
        const int digit = digits.at(count - k).digitValue();
        if (digit == 0 && k == count)
            r = Zero;
        const QString unit = digit > 0 ? unitFor(k, r) : QString();
        r = Digits.at(digit) + unit + r;
        // unitFor gives position 9 no unit, so 亿 goes right after its digit at index 1. When that
        // digit is zero, the 零 before 亿 is removed below.
        if (k == 9)
            r.insert(1, QStringLiteral("亿"));
    }
    // Trace 1005: the loop gives 壹仟零零伍, and this merges it to 壹仟零伍.
    while (r.contains(QStringLiteral("零零")))
        r.replace(r.indexOf(QStringLiteral("零零")), 2, Zero);
    if (r.endsWith(Zero))
        r.chop(1);
    const int zeroYi = r.indexOf(QStringLiteral("零亿"));
    if (zeroYi >= 0)
        r.remove(zeroYi, 1);
    return r;
}

void removeFirst(QString& text, const QString& part)
{
    const int at = text.indexOf(part);
    if (at >= 0)
        text.remove(at, part.size());
}
} // namespace

Result<QString> AmountInWords(const QString& amount)
{
    QString text = amount.trimmed();
    QString sign;
    if (text.startsWith(QLatin1Char('-'))) {
        sign = QStringLiteral("负");
        text.remove(0, 1);
    }
    const int point = text.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? text : text.left(point);
    const QString fractionPart = point < 0 ? QString() : text.mid(point + 1, 200);
    if (!isDigitText(integerPart) || !isDigitText(fractionPart))
        return Result<QString>::failure(QStringLiteral("金额“%1”不是数字，无法转换为大写金额!").arg(amount));
    // The numerals go up to 仟亿 (thirteen whole digits); leading zeros write nothing.
    qsizetype firstDigit = 0;
    while (firstDigit + 1 < integerPart.size() && integerPart.at(firstDigit) == QLatin1Char('0'))
        ++firstDigit;
    if (integerPart.size() - firstDigit > 13)
        return Result<QString>::failure(QStringLiteral("金额“%1”太大，无法转换为大写金额!").arg(amount));

    QString r = integerWords(integerPart);
    if (fractionPart.isEmpty())
        return sign + r + QStringLiteral("元整");

    r += QStringLiteral("元");
    r += Digits.at(fractionPart.at(0).digitValue()) + QStringLiteral("角");
    if (fractionPart.size() > 1)
        r += Digits.at(fractionPart.at(1).digitValue()) + QStringLiteral("分");
    // 3.00 gives 叁元整, 3.05 gives 叁元伍分 once 零角 is removed, and 3.20 gives 叁元贰角 once 零分 is removed.
    if (r.contains(QStringLiteral("零角零分"))) {
        removeFirst(r, QStringLiteral("零角零分"));
        r += QStringLiteral("整");
    }
    removeFirst(r, QStringLiteral("零角"));
    removeFirst(r, QStringLiteral("零分"));
    return sign + r;
}

QString AmountInWords(double amount)
{
    // Any failure, such as more than thirteen whole digits, comes back as an empty string without
    // its reason.
    const auto words = AmountInWords(QString::number(amount, 'f', 2));
    return words ? *words : QString();
}
