#pragma once

#include "runtime/Selections.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Dialogs that pick a tenant or a unit for the window that opens them, registered by name by the
// subsystem that owns them, so a window of another subsystem can use them without including them.
namespace Pickers {

using TenantPicker = std::function<std::optional<SelectedTenant>(QWidget* parent)>;
using UnitPicker = std::function<std::optional<SelectedUnit>(QWidget* parent)>;

inline const QString ChooseTenant = QStringLiteral("客户选择");
inline const QString ChooseUnit = QStringLiteral("房屋选择");
inline const QString ReadIdentityCard = QStringLiteral("读身份证");

void registerTenantPicker(const QString& name, TenantPicker picker);
// The chosen tenant, or nothing when the dialog closes without a choice or is not built.
std::optional<SelectedTenant> pickTenant(const QString& name, QWidget* parent);
// A picker that asks the registered one by name when it runs.
TenantPicker tenantPicker(const QString& name);

void registerUnitPicker(const QString& name, UnitPicker picker);
// The chosen unit, or nothing when the dialog closes without a choice or is not built.
std::optional<SelectedUnit> pickUnit(const QString& name, QWidget* parent);
UnitPicker unitPicker(const QString& name);

} // namespace Pickers
