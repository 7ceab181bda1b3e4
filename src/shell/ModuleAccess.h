#pragma once

#include "data/Operator.h"
#include "framework/Result.h"

#include <QString>

#include <optional>

// Which permission opens which module, wherever it is opened from: the main window's actions and
// their keys, the home page's buttons, the toolbar, pop-up menus and other windows' buttons all
// open modules by code or by window name, and every such opening asks here first.
namespace ModuleAccess {

std::optional<Permission> ofModule(int code);
std::optional<Permission> ofWindow(const QString& name);

// Success, or "没有〈租户交钱〉权限，不能打开「租户交钱」。" Modules that need no permission are open to all.
Status mayOpen(const Operator& who, int code, const QString& caption);
Status mayOpenWindow(const Operator& who, const QString& name);

} // namespace ModuleAccess
