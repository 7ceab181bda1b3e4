#pragma once

#include <QHash>
#include <QWidget>

#include <functional>

// What the main window needs of the home page: its counters refreshed at every login attempt and
// its buttons switched by the operator's permissions.
class HomePage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void refreshCounters() = 0;
    // A window that may have changed units, tenancies or bills has closed: counters and the page
    // in view are read again.
    virtual void dataChanged() = 0;
    // Button caption → enabled.
    virtual void applyPermissions(const QHash<QString, bool>& enabled) = 0;

    using ActionRunner = std::function<void(const QString& actionName)>;
    // Makes the home page; its buttons run main-window actions through runAction.
    using Factory = std::function<HomePage*(ActionRunner runAction)>;
};
