/*
 * Filters one window's Close and Esc events and, while the dataset is editing, asks the shared
 * message service before letting the window go. The save and discard callbacks do the work. The
 * dataset's editing flag afterwards decides whether leaving is allowed.
 */
#include "widgets/UnsavedChangesGuard.h"

#include "data/Dataset.h"
#include "framework/Messages.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QWidget>

UnsavedChangesGuard::UnsavedChangesGuard(QWidget* window, Dataset& dataset, std::function<bool()> save,
                                         std::function<void()> discard)
    : QObject(window), m_window(window), m_dataset(dataset), m_save(std::move(save)), m_discard(std::move(discard))
{
    // The guard is the window's child and filters its events, so it lives and stops exactly with
    // the window.
    window->installEventFilter(this);
}

bool UnsavedChangesGuard::mayLeave()
{
    if (!m_dataset.isEditing())
        return true;
    switch (Messages::current().yesNoCancel(Question)) {
    case Messages::Answer::Yes:
        // Even a save callback that reports success keeps the window open if the dataset is still
        // editing.
        return m_save() && !m_dataset.isEditing();
    case Messages::Answer::No:
        m_discard();
        return !m_dataset.isEditing();
    case Messages::Answer::Cancel:
        return false;
    }
    return false;
}

bool UnsavedChangesGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return false;
    if (event->type() == QEvent::Close) {
        if (mayLeave())
            return false;
        // Ignoring the event and also filtering it out keeps the window open.
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        return !mayLeave(); // a left window goes on to its own Esc handling and closes
    return false;
}
