/*
 * Keeps registries of window factories by code, by name, and by name for one unit, plus an
 * optional gate and an after-window callback. All of these live in function-local statics built on
 * first use, so registering from any file works whatever the order of static initialisation.
 * Opening a window looks up its factory, asks the gate through admitted, and hands the window to
 * ShowModule. ShowModule sizes and centres the window, runs it modally and then calls the
 * after-window callback.
 */
#include "widgets/ModuleWindows.h"

#include "framework/Messages.h"
#include "runtime/ModuleCodes.h"

#include <QHash>

namespace {
QHash<int, ModuleWindows::Factory>& registry()
{
    static QHash<int, ModuleWindows::Factory> factories;
    return factories;
}
QHash<QString, ModuleWindows::Factory>& namedRegistry()
{
    static QHash<QString, ModuleWindows::Factory> factories;
    return factories;
}
std::function<void()>& afterEveryWindow()
{
    static std::function<void()> afterwards;
    return afterwards;
}

ModuleWindows::Gate& gate()
{
    static ModuleWindows::Gate ask;
    return ask;
}

// Whether the operator may open the module (code) or the window (name); a refusal is shown.
bool admitted(int code, const QString& name)
{
    // With no gate set, every window is admitted.
    return !gate() || Reported(gate()(code, name));
}

QHash<QString, ModuleWindows::UnitWindowFactory>& unitRegistry()
{
    static QHash<QString, ModuleWindows::UnitWindowFactory> factories;
    return factories;
}
} // namespace

namespace ModuleWindows {

void registerNamedWindow(const QString& name, Factory factory) { namedRegistry().insert(name, std::move(factory)); }

void openNamed(const QString& name, QWidget* parent)
{
    const auto factory = namedRegistry().constFind(name);
    // An unknown name is reported before the gate is asked.
    if (factory == namedRegistry().constEnd()) {
        Messages::current().info(ModuleCode::NoSuchModuleText);
        return;
    }
    // Named windows ask the gate with code None and the name.
    if (!admitted(ModuleCode::None, name))
        return;
    ShowModule((*factory)(parent), QString(), parent ? parent->window() : nullptr);
}

void registerUnitWindow(const QString& name, UnitWindowFactory factory)
{
    unitRegistry().insert(name, std::move(factory));
}

void openForUnit(const QString& name, const SelectedUnit& unit, QWidget* parent)
{
    const auto factory = unitRegistry().constFind(name);
    if (factory == unitRegistry().constEnd()) {
        Messages::current().info(ModuleCode::NoSuchModuleText);
        return;
    }
    if (!admitted(ModuleCode::None, name))
        return;
    ShowModule((*factory)(unit, parent), QString(), parent ? parent->window() : nullptr);
}

void setAfterEveryWindow(std::function<void()> afterwards) { afterEveryWindow() = std::move(afterwards); }

// Registering the same code again replaces the earlier factory.
void registerWindow(int code, Factory factory) { registry().insert(code, std::move(factory)); }

bool has(int code) { return registry().contains(code); }

QDialog* create(int code, QWidget* parent)
{
    const auto factory = registry().constFind(code);
    // An unknown code or a refused one gives nullptr; unlike openNamed, no "no such module"
    // message is shown here.
    if (factory == registry().constEnd() || !admitted(code, {}))
        return nullptr;
    return (*factory)(parent);
}

void setGate(Gate ask) { gate() = std::move(ask); }

void ShowModule(QDialog* window, const QString& caption, QWidget* mainWindow)
{
    // A null window means the factory's first step was cancelled, so the after-window callback
    // does not run either.
    if (!window)
        return;
    if (!caption.isEmpty())
        window->setWindowTitle(caption);
    if (mainWindow) {
        // Windows that chose their size keep it, within the main window; the others fit their content.
        if (!window->testAttribute(Qt::WA_Resized))
            window->adjustSize();
        // A window larger than the main window is clipped to it: for example 1200×900 over a
        // 1024×768 main window becomes 1024×768.
        window->resize(window->size().boundedTo(mainWindow->size()));
        window->move(mainWindow->geometry().center() - window->rect().center());
    }
    // The window is destroyed after it closes, so callers must not keep the pointer after
    // ShowModule.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->exec();
    if (afterEveryWindow())
        afterEveryWindow()();
}

} // namespace ModuleWindows
