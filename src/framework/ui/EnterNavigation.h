#pragma once

#include <QObject>

// Enter in an edit box, drop-down, date or number box or check box moves the focus to the next
// control, as clerks expect from the forms they fill in all day. Multi-line boxes keep Enter.
class EnterNavigation : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
