/*
 * Builds a centred bold heading label, its point size raised by `larger` above the label's default
 * font, owned by parent.
 */
#include "WindowParts.h"

#include <QLabel>

namespace WindowParts {

QLabel* titleLabel(const QString& text, int larger, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + larger);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    return title;
}

} // namespace WindowParts
