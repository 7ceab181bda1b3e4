/*
 * Keeps a process-wide map from integer code to window factory, filled by registerWindow and read
 * by has and create. ShowModule then titles, centres and runs a created dialog modally.
 */
#include "ModuleWindows.h"

#include <QHash>

namespace {
QHash<int, ModuleWindows::Factory>& registry()
{
    static QHash<int, ModuleWindows::Factory> factories;
    return factories;
}
} // namespace

namespace ModuleWindows {

// Registering an existing code replaces its factory.
void registerWindow(int code, Factory factory) { registry().insert(code, std::move(factory)); }

bool has(int code) { return registry().contains(code); }

QDialog* create(int code, QWidget* parent)
{
    const auto factory = registry().constFind(code);
    return factory == registry().constEnd() ? nullptr : (*factory)(parent);
}

void ShowModule(QDialog* window, const QString& caption, QWidget* mainWindow)
{
    if (!caption.isEmpty())
        window->setWindowTitle(caption);
    if (mainWindow) {
        window->adjustSize();
        window->move(mainWindow->geometry().center() - window->rect().center());
    }
    // With this attribute, QDialog::exec deletes the dialog before returning, so callers must not
    // use the pointer afterwards.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->exec();
}

} // namespace ModuleWindows
