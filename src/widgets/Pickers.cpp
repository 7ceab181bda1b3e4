#include "widgets/Pickers.h"

#include <QHash>

namespace {
QHash<QString, Pickers::TenantPicker>& tenantPickers()
{
    static QHash<QString, Pickers::TenantPicker> pickers;
    return pickers;
}
} // namespace

void Pickers::registerTenantPicker(const QString& name, TenantPicker picker)
{
    tenantPickers().insert(name, std::move(picker));
}

std::optional<SelectedTenant> Pickers::pickTenant(const QString& name, QWidget* parent)
{
    const auto picker = tenantPickers().constFind(name);
    if (picker == tenantPickers().constEnd())
        return std::nullopt;
    return (*picker)(parent);
}

Pickers::TenantPicker Pickers::tenantPicker(const QString& name)
{
    return [name](QWidget* parent) { return pickTenant(name, parent); };
}
