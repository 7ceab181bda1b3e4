/*
 * Turns Shift+F10 on the focused widget into a keyboard context-menu event and consumes the key;
 * every other event passes through.
 */
#include "widgets/ContextMenuKey.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>

bool ContextMenuKey::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier)
        return false;
    QWidget* target = qobject_cast<QWidget*>(watched);
    // Only the focus widget reacts, so the key is handled once even when the filter watches
    // several widgets along its path.
    if (!target || target != QApplication::focusWidget())
        return false;
    QPoint at = target->rect().center();
    // A grid's menu is sent to its viewport in viewport coordinates, at the current cell, or near
    // the top-left corner when there is no current cell.
    if (auto* grid = qobject_cast<QAbstractItemView*>(target)) {
        const QRect cell = grid->visualRect(grid->currentIndex());
        target = grid->viewport();
        at = cell.isValid() ? cell.center() : QPoint(4, 4);
    }
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &menu);
    return true;
}
