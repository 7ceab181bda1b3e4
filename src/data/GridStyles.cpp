/*
 * Maps GridStyles values to cell colours; an invalid QColor means the view keeps its default.
 */
#include "data/GridStyles.h"

namespace GridStyles {

QColor background(int style)
{
    switch (style) {
    case HighlightStyle1:
        return QColor(255, 255, 128);
    case HighlightStyle2:
        return QColor(192, 220, 192);
    case HighlightStyle3:
        return QColor(241, 201, 213);
    case HighlightStyle4:
        return QColor(255, 255, 255);
    case Attention:
        return QColor(0, 255, 255);
    case Vacant:
        return QColor(255, 0, 0);
    default:
        return {};
    }
}

QColor foreground(int style)
{
    if (style == Attention)
        return QColor(0, 0, 255);
    if (style == Vacant)
        return QColor(255, 255, 255);
    // Every style other than None, Attention and Vacant, including numbers with no background,
    // gets dark red text.
    return style == None ? QColor() : QColor(128, 0, 0);
}

} // namespace GridStyles
