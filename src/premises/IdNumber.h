#pragma once

#include <QDate>
#include <QString>
#include <QVector>

// What a resident identity number says about its holder.
struct TIDNumInfo {
    int kind = 0; // 0: 15 digits, 1: 18 characters
    QString regionCode;
    QString regionName;
    QDate birthDate;
    int sex = 0;        // 1 male, 2 female, 0 unknown
    int checkState = 0; // 2 when the check character of an 18-character number was verified
};

// Decodes a 15- or 18-character identity number; false when it is none (wrong length or
// characters, a birth date that does not exist, a wrong check character).
bool DecodeIdNumber(const QString& number, TIDNumInfo* info);

// The check character (0–9 or X) of an 18-character number, from its first 17 digits.
QChar IdNumberCheckCharacter(QStringView first17);

struct TRegionCodeTransRec {
    QString code;
    QString name;
};

// The region names of GB/T 2260 codes, read from regioncode.dat.
class RegionTable {
public:
    static RegionTable& shared();

    // Reads the file (UTF-8 or GBK); true when at least one entry was loaded. Lines that are not
    // "six digits,name" are skipped.
    bool LoadRegionCodes(const QString& fileName);
    // Province, city and county names joined; "" when the code is unknown.
    QString RegionName(const QString& code) const;
    int size() const { return m_entries.size(); }
    void clear() { m_entries.clear(); }

private:
    const TRegionCodeTransRec* find(int code) const;

    QVector<TRegionCodeTransRec> m_entries;
};
