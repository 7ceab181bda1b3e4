#pragma once

#include <QStringList>

// The program's typeface: DejaVu Sans for Latin letters and digits, Noto Sans CJK SC for Chinese.
// Named together, because under LANG=C.UTF-8 Chinese alone falls back to the Japanese variant, and
// Noto CJK alone loses the digits in PDF text.
namespace ProgramFont {
QStringList families();
// Makes it the application's font; needs the QGuiApplication.
void applyToApplication();
} // namespace ProgramFont
