/*
 * Builds a register window's controls into three holders made up front: the search group box, its
 * row, and the bottom bar. place() then attaches the holders to the window. Whether the search box
 * shows is decided once, in place(), so search fields and search buttons belong before it. Every
 * button gets the window's edit-mode tag and is indexed by its caption. guardUnsavedChanges later
 * drives the bar's buttons by object name, so a bar needs buttons named "save" and "cancel" for
 * the guard to have any effect.
 */
#include "widgets/RegisterFrame.h"

#include "data/Dataset.h"
#include "widgets/EditMode.h"
#include "widgets/UnsavedChangesGuard.h"
#include "widgets/WindowParts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

// The bar starts without a parent and belongs to the window only once place() adds it to the
// window's layout; the search row is owned by the search box from the start.
RegisterFrame::RegisterFrame(QWidget* window, int editTag)
    : QObject(window), m_window(window), m_tag(editTag), m_searchBox(new QGroupBox(QStringLiteral("快速定位"), window)),
      m_searchRow(new QHBoxLayout(m_searchBox)), m_bar(new QHBoxLayout)
{
    m_searchBox->setObjectName(QStringLiteral("searchBox"));
}

QLineEdit* RegisterFrame::addSearchField(const QString& label)
{
    QLineEdit* edit = WindowParts::filterEdit(QStringLiteral("search%1").arg(m_searchEdits.size()), m_searchBox);
    m_searchRow->addWidget(new QLabel(label + QStringLiteral("："), m_searchBox));
    m_searchRow->addWidget(edit);
    m_searchEdits << edit;
    return edit;
}

void RegisterFrame::addToSearchRow(QLayout* part) { m_searchRow->addLayout(part); }

QPushButton* RegisterFrame::addSearchButton(const QString& caption, const QString& name, std::function<void()> run)
{
    return makeButton(m_searchBox, m_searchRow, caption, name, std::move(run));
}

QPushButton* RegisterFrame::addButton(const QString& caption, const QString& name, std::function<void()> run)
{
    return makeButton(m_window, m_bar, caption, name, std::move(run));
}

void RegisterFrame::addStretch() { m_bar->addStretch(); }

QPushButton* RegisterFrame::makeButton(QWidget* parent, QBoxLayout* row, const QString& caption, const QString& name,
                                       std::function<void()> run)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Not auto-default, so pressing Enter in an entry field does not click this button.
    button->setAutoDefault(false);
    EditMode::setTag(button, m_tag);
    // The window is the connection's context, so the callback is dropped once the window is
    // destroyed.
    connect(button, &QPushButton::clicked, m_window, std::move(run));
    // Keyed by caption: a second button with the same caption replaces the first in button(),
    // while both stay in the layout.
    m_buttons.insert(caption, button);
    row->addWidget(button);
    return button;
}

void RegisterFrame::place(QWidget* grid, QWidget* entry, EntryPlace where, int entryWidth)
{
    // The layout is installed on the window itself, and a widget holds only one top-level layout,
    // so this runs once per window.
    auto* layout = new QVBoxLayout(m_window);
    // An empty search row hides its group box instead of leaving an empty frame at the top.
    if (m_searchRow->count() > 0)
        layout->addWidget(m_searchBox);
    else
        m_searchBox->hide();
    if (where == EntryPlace::Below) {
        // Stretch 1 gives the grid all the spare height; the entry box keeps its own preferred
        // height.
        layout->addWidget(grid, 1);
        layout->addWidget(entry);
    } else {
        auto* scroll = new QScrollArea(m_window);
        scroll->setObjectName(QStringLiteral("entryScroll"));
        scroll->setWidget(entry);
        scroll->setWidgetResizable(true);
        // The scroll area holds the minimum width; an entry that needs more room than the splitter
        // gives it scrolls instead of being squeezed.
        scroll->setMinimumWidth(entryWidth);
        auto* splitter = new QSplitter(m_window);
        splitter->addWidget(grid);
        splitter->addWidget(scroll);
        splitter->setStretchFactor(0, 3);
        splitter->setStretchFactor(1, 2);
        // The list gets the larger share from the start, its amounts in sight; the entry box what
        // it needs at least.
        splitter->setSizes({3000, 2000});
        layout->addWidget(splitter, 1);
    }
    layout->addLayout(m_bar);
}

void RegisterFrame::guardUnsavedChanges(Dataset& dataset)
{
    // Clicks a named button only if it exists and is enabled, so a disabled button is simply not
    // pressed.
    const auto press = [this](const char* name) {
        if (auto* button = m_window->findChild<QPushButton*>(QString::fromLatin1(name)); button && button->isEnabled())
            button->click();
    };
    m_guard = new UnsavedChangesGuard(
        m_window, dataset, [press, &dataset] {
            press("save");
            return !dataset.isEditing();
        },
        [press] { press("cancel"); });
}

// With no guard installed, the window may always be left.
bool RegisterFrame::mayLeave() const { return !m_guard || m_guard->mayLeave(); }
