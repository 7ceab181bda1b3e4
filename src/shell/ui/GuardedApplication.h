#pragma once

#include <QApplication>

// The application object: an exception that escapes a slot or event handler (running out of
// memory on a hostile file, say) is told to the user and the program goes on, instead of ending
// with the office's unsaved work.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};
