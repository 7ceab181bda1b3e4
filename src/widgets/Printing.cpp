/*
 * Keeps one process-wide printer function, which each registration replaces, and sends every print
 * request through it, or shows a warning when no printer has been registered yet.
 */
#include "widgets/Printing.h"

#include "framework/Messages.h"
#include "runtime/ModuleCodes.h"

namespace {
// A function-local static is built on first use, so registration and printing may come in either
// order.
Printing::Printer& registered()
{
    static Printing::Printer printer;
    return printer;
}
} // namespace

void Printing::registerPrinter(Printer printer) { registered() = std::move(printer); }

void Printing::print(const PrintRequest& request, QWidget* parent)
{
    if (!registered()) {
        Messages::current().warn(ModuleCode::NoSuchModuleText);
        return;
    }
    registered()(request, parent);
}
