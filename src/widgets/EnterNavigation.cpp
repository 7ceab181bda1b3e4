#include "widgets/EnterNavigation.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {
const char* const SubmitsProperty = "enterSubmits";

// The grid whose cell the editor is typing into, if it is one.
QAbstractItemView* gridEditedBy(QWidget* editor)
{
    QWidget* viewport = editor->parentWidget();
    auto* view = viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
    return view && view->viewport() == viewport ? view : nullptr;
}

// The cell typed is kept and the next cell down the column is typed into; the last row's Enter
// keeps the cell. Nothing leaves the grid.
void moveDownTheColumn(QAbstractItemView* grid, QWidget* editor)
{
    const QModelIndex current = grid->currentIndex();
    QAbstractItemDelegate* delegate = grid->itemDelegateForIndex(current);
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    const QModelIndex below = current.sibling(current.row() + 1, current.column());
    if (!below.isValid())
        return;
    grid->setCurrentIndex(below);
    // A grid that edits the current cell opened its editor with the move.
    if ((below.flags() & Qt::ItemIsEditable) && !(grid->editTriggers() & QAbstractItemView::CurrentChanged))
        grid->edit(below);
}
} // namespace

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
    // Qt's own file and input dialogs take Enter as their OK, as everywhere else on the desktop.
    if (qobject_cast<QFileDialog*>(widget->window()) || qobject_cast<QInputDialog*>(widget->window()))
        return false;
    // The buttons of the windows are no default buttons, so Enter would do nothing on them.
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        if (button->isEnabled())
            button->click();
        return true;
    }
    if (QAbstractItemView* grid = gridEditedBy(widget)) {
        moveDownTheColumn(grid, widget);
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
