#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class Dataset;
class QBoxLayout;
class QGroupBox;
class QHBoxLayout;
class QLayout;
class QLineEdit;
class QPushButton;
class QWidget;
class UnsavedChangesGuard;

// The shape every register window shares: a "快速定位" row of search boxes and their buttons, the
// grid with the entry box beside it (or below it), and a bar of buttons along the bottom.
// Controls carry ASCII object names ("search0", "add", "save" …) and take part in the window's
// edit mode through its tag; the window finds a button again by its caption.
class RegisterFrame : public QObject {
    Q_OBJECT
public:
    enum class EntryPlace { Beside, Below };

    RegisterFrame(QWidget* window, int editTag);

    // A labelled search box of the "快速定位" row, named "search0", "search1" … in order.
    QLineEdit* addSearchField(const QString& label);
    // Other controls of the "快速定位" row (a month chooser …), built on searchBox().
    void addToSearchRow(QLayout* part);
    QGroupBox* searchBox() const { return m_searchBox; }
    QPushButton* addSearchButton(const QString& caption, const QString& name, std::function<void()> run);
    // A button of the bottom bar; buttons added after addStretch() sit at the right.
    QPushButton* addButton(const QString& caption, const QString& name, std::function<void()> run);
    void addStretch();
    // Lays the window out: search row (when it has anything), the grid and the entry box, the bar.
    // A side entry box scrolls within `entryWidth` pixels at least.
    void place(QWidget* grid, QWidget* entry, EntryPlace where = EntryPlace::Beside, int entryWidth = 430);

    // Asks before the window is left with an unsaved record; saving and dropping go through the
    // bar's "save" and "cancel" buttons.
    void guardUnsavedChanges(Dataset& dataset);
    bool mayLeave() const;

    QPushButton* button(const QString& caption) const { return m_buttons.value(caption); }
    QLineEdit* searchEdit(int index) const { return m_searchEdits.value(index); }
    const QList<QLineEdit*>& searchEdits() const { return m_searchEdits; }

private:
    QPushButton* makeButton(QWidget* parent, QBoxLayout* row, const QString& caption, const QString& name,
                            std::function<void()> run);

    QWidget* m_window;
    int m_tag;
    QGroupBox* m_searchBox;
    QHBoxLayout* m_searchRow;
    QHBoxLayout* m_bar;
    QList<QLineEdit*> m_searchEdits;
    QHash<QString, QPushButton*> m_buttons;
    UnsavedChangesGuard* m_guard = nullptr;
};
