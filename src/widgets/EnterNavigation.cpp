#include "widgets/EnterNavigation.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {
const char* const SubmitsProperty = "enterSubmits";
}

void EnterNavigation::markSubmits(QWidget* box) { box->setProperty(SubmitsProperty, true); }

bool EnterNavigation::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->property(SubmitsProperty).toBool())
        return false;
    // The buttons of the windows are no default buttons, so Enter would do nothing on them.
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        if (button->isEnabled())
            button->click();
        return true;
    }
    const bool moves = qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
                       qobject_cast<QCheckBox*>(widget) ||
                       (qobject_cast<QComboBox*>(widget) && !static_cast<QComboBox*>(widget)->view()->isVisible());
    if (!moves || qobject_cast<QComboBox*>(widget->parentWidget()))
        return false;
    QWidget* window = widget->window();
    QWidget* next = widget->nextInFocusChain();
    while (next && next != widget && (!next->isEnabled() || !next->isVisible() || !(next->focusPolicy() & Qt::TabFocus) || next->window() != window))
        next = next->nextInFocusChain();
    if (next && next != widget)
        next->setFocus(Qt::TabFocusReason);
    return true;
}
