#pragma once

#include <QColor>

// The four highlight styles grids share to colour cells, and the text colour they all use.
namespace GridStyles {

enum Style { None = 0, HighlightStyle1 = 1, HighlightStyle2 = 2, HighlightStyle3 = 3, HighlightStyle4 = 4, Attention = 5, Vacant = 6 };
// Attention: the cyan columns with blue text the home page marks its key figures with.
// Vacant: the pure red of a vacant day on the vacancy map.

QColor background(int style);
QColor foreground(int style);

} // namespace GridStyles
