#pragma once

#include <QString>

class QLabel;
class QWidget;

// Small pieces several windows are built from.
namespace WindowParts {

// A centred bold heading, `larger` points above the window's font.
QLabel* titleLabel(const QString& text, int larger, QWidget* parent);

} // namespace WindowParts
