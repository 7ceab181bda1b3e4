/*
 * A horizontal header whose sections can be clicked but are never highlighted. Each section's
 * width comes from the model's size hint or, without one, from the style measuring the caption.
 */
#include "widgets/PlainHeaderView.h"

#include <QStyleOptionHeader>

PlainHeaderView::PlainHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("columns"));
    setSectionsClickable(true);
    setHighlightSections(false);
}

QSize PlainHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    // Polishing first lets a style sheet's font apply before the caption is measured.
    ensurePolished();
    const QVariant hint = model()->headerData(logicalIndex, orientation(), Qt::SizeHintRole);
    // A size hint from the model takes the place of any measuring.
    if (hint.isValid())
        return hint.toSize();
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    option.fontMetrics = fontMetrics();
    option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    // Whenever the indicator is shown, every section reserves room for a sort arrow, not only the
    // sorted one.
    if (isSortIndicatorShown())
        option.sortIndicator = QStyleOptionHeader::SortDown;
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
}
