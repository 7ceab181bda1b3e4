#pragma once

#include "runtime/PrintRequest.h"

#include <functional>

class QWidget;

// The printing of documents, registered by the subsystem that owns it, so that windows of any
// subsystem have print buttons without including it.
namespace Printing {

using Printer = std::function<void(const PrintRequest& request, QWidget* parent)>;

void registerPrinter(Printer printer);
// Prints through the registered printer; tells that the function is missing when there is none.
void print(const PrintRequest& request, QWidget* parent);

} // namespace Printing
