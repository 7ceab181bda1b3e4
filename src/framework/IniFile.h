#pragma once

#include "framework/Result.h"

#include <QString>

// One key of an ini file, read and written the way the Windows profile functions do it:
// sections and keys ignore case, blanks around a value are dropped and one pair of enclosing
// quotes is removed; everything else is kept exactly as read. Files that are not UTF-8 are read
// as GBK and written back in the encoding they came in.
namespace IniFile {

// The value, or "" when the file, section or key is absent. Never fails.
QString ReadIni(const QString& fileName, const QString& section, const QString& key);

// Writes the key, keeping every other line of the file. A failure says why.
Status WriteIni(const QString& fileName, const QString& section, const QString& key, const QString& value);

} // namespace IniFile
