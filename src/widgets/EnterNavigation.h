#pragma once

#include <QObject>

// Enter in an edit box, drop-down, date or number box or check box moves the focus to the next
// control, as clerks expect from the forms they fill in all day; in a grid's cell it keeps what was
// typed and moves down the column to the next cell, never out of the grid. Multi-line boxes keep Enter, and
// so does a box marked as the last one of its form (EnterNavigation::markSubmits), where Enter
// confirms the window.
class EnterNavigation : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    static void markSubmits(QWidget* box);
    bool eventFilter(QObject* watched, QEvent* event) override;
};
