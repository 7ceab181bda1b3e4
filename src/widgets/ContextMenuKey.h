#pragma once

#include <QObject>

// Shift+F10 opens the pop-up menu of the control that has the focus, as the menu key and a right
// click do; on a grid, at its current cell.
class ContextMenuKey : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
