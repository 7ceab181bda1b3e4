/*
 * Names the program's Latin and Chinese faces together as one family list and makes that list the
 * application's default font.
 */
#include "framework/ProgramFont.h"

#include <QFont>
#include <QGuiApplication>

namespace ProgramFont {

QStringList families() { return {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")}; }

void applyToApplication()
{
    QFont font = QGuiApplication::font();
    font.setFamilies(families());
    QGuiApplication::setFont(font);
}

} // namespace ProgramFont
