/*
 * Checks and decodes identity numbers of 15 or 18 characters, and names the region of a six-digit
 * region code from a table file. DecodeIdNumber checks length and digits, reads the birth date and
 * sex digit at positions that depend on the form, and for the long form verifies the check
 * character from IdNumberCheckCharacter. The shared RegionTable loads a code,name file into a list
 * sorted by numeric code; find does a binary search on it, and RegionName joins the province, city
 * and county names found at three prefix levels. LoadRegionCodes must run before RegionName, which
 * returns empty text on an empty table.
 */
#include "premises/IdNumber.h"

#include "framework/TextCodec.h"

#include <QFile>

#include <algorithm>

namespace {
// Empty text counts as all digits, so callers check the length first.
bool digitsOnly(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// Entries with these literal names are left out of the joined region name.
bool isSkippedName(const QString& name) { return name == QLatin1String("city") || name == QLatin1String("county"); }

// The largest file a region table can sensibly be; anything bigger is not one.
constexpr qint64 MaxRegionFileSize = 4 * 1024 * 1024;
} // namespace

// Sums each digit times its weight and picks the character at sum mod 11; for example a sum of 97
// leaves 9, giving '3', and a remainder of 2 gives 'X'. The caller must supply at least 17
// characters.
QChar IdNumberCheckCharacter(QStringView first17)
{
    static const int weights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static const QString characters = QStringLiteral("10X98765432");
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += first17[i].digitValue() * weights[i];
    return characters.at(sum % 11);
}

bool DecodeIdNumber(const QString& number, TIDNumInfo* info)
{
    *info = {};
    const int length = number.size();
    if (length != 15 && length != 18)
        return false;
    const bool longForm = length == 18;
    if (longForm) {
        const QChar last = number.back();
        // The first 17 must be digits; the last may be a digit or X in either case.
        if (!digitsOnly(QStringView(number).left(17)) || !(last.isDigit() || last == QLatin1Char('X') || last == QLatin1Char('x')))
            return false;
    } else if (!digitsOnly(number)) {
        return false;
    }
    TIDNumInfo decoded;
    decoded.kind = longForm ? 1 : 0;
    decoded.regionCode = number.left(6);
    // The short form carries a two-digit year read as 19xx; for example "85" gives 1985.
    const int year = longForm ? number.mid(6, 4).toInt() : 1900 + number.mid(6, 2).toInt();
    const int monthAt = longForm ? 10 : 8;
    decoded.birthDate = QDate(year, number.mid(monthAt, 2).toInt(), number.mid(monthAt + 2, 2).toInt());
    // An impossible date such as month 13 or February 30 rejects the number.
    if (!decoded.birthDate.isValid())
        return false;
    // An odd sex digit gives 1, an even one 2.
    decoded.sex = number.at(longForm ? 16 : 14).digitValue() % 2 == 1 ? 1 : 2;
    if (longForm) {
        // The lower-case x is raised before comparing, so it matches a computed 'X'.
        if (IdNumberCheckCharacter(QStringView(number).left(17)) != number.back().toUpper())
            return false;
        // Only the long form sets the check state, since only it has a check character.
        decoded.checkState = 2;
    }
    *info = decoded;
    return true;
}

RegionTable& RegionTable::shared()
{
    static RegionTable table;
    return table;
}

bool RegionTable::LoadRegionCodes(const QString& fileName)
{
    // Cleared first, so a failed load leaves an empty table.
    m_entries.clear();
    QFile file(fileName);
    // A file that cannot be opened or is larger than the limit is rejected unread.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxRegionFileSize)
        return false;
    const Result<TextCodec::DecodedText> decoded = TextCodec::decodeFile(file.readAll());
    if (!decoded)
        return false;
    const QString& text = decoded.value().text;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const auto fields = line.split(QLatin1Char(','));
        // Lines without exactly one comma, a six-digit code and a name are skipped.
        if (fields.size() != 2 || fields[0].size() != 6 || !digitsOnly(fields[0]) || fields[1].isEmpty())
            continue;
        m_entries.append({fields[0].toString(), fields[1].toString()});
    }
    // Look-ups search by code; a file out of order still answers correctly.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const TRegionCodeTransRec& a, const TRegionCodeTransRec& b) { return a.code.toInt() < b.code.toInt(); });
    // True only when at least one line was accepted.
    return !m_entries.isEmpty();
}

// Binary search on the numeric code; it relies on the sort done when loading.
const TRegionCodeTransRec* RegionTable::find(int code) const
{
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), code,
                                     [](const TRegionCodeTransRec& entry, int value) { return entry.code.toInt() < value; });
    return it != m_entries.end() && it->code.toInt() == code ? &*it : nullptr;
}

QString RegionTable::RegionName(const QString& code) const
{
    if (code.size() != 6 || !digitsOnly(code) || m_entries.isEmpty())
        return {};
    // The first two digits pick the province; 10 or below names nothing.
    const int province = code.left(2).toInt();
    if (province <= 10)
        return {};
    // For example code 320582 looks for the province at 320000, the city at 320500 and the county
    // at 320582.
    const TRegionCodeTransRec* top = find(province * 10000);
    if (!top)
        return {};
    QString name = top->name;
    // A province's own code is not its city, nor a city's own code its county.
    const TRegionCodeTransRec* city = code.mid(2, 2) == QLatin1String("00") ? nullptr : find(code.left(4).toInt() * 100);
    // Without a city entry only the province is returned, and the county is not tried.
    if (!city)
        return name;
    if (!isSkippedName(city->name))
        name += city->name;
    // A code ending in 00 names the city itself, so no county is looked up.
    const TRegionCodeTransRec* county = code.endsWith(QLatin1String("00")) ? nullptr : find(code.toInt());
    if (county && !isSkippedName(county->name))
        name += county->name;
    return name;
}
