/*
 * Holds one name-keyed registry of picker functions per picked type, built on first use. The
 * template pickers<Picked> gives tenants and units separate tables, so the same name can appear in
 * both. The public functions are thin wrappers for the two types.
 */
#include "widgets/Pickers.h"

#include <QHash>

namespace {
template <typename Picked> using Picker = std::function<std::optional<Picked>(QWidget* parent)>;

template <typename Picked> QHash<QString, Picker<Picked>>& pickers()
{
    static QHash<QString, Picker<Picked>> registered;
    return registered;
}

template <typename Picked> std::optional<Picked> pick(const QString& name, QWidget* parent)
{
    const auto picker = pickers<Picked>().constFind(name);
    // An unknown name gives nothing, just as a dialog closed without a choice does.
    if (picker == pickers<Picked>().constEnd())
        return std::nullopt;
    return (*picker)(parent);
}
} // namespace

void Pickers::registerTenantPicker(const QString& name, TenantPicker picker)
{
    pickers<SelectedTenant>().insert(name, std::move(picker));
}

std::optional<SelectedTenant> Pickers::pickTenant(const QString& name, QWidget* parent) { return pick<SelectedTenant>(name, parent); }

Pickers::TenantPicker Pickers::tenantPicker(const QString& name)
{
    // The name is looked up each time the picker runs, so it can be made before registration and
    // follows a later re-registration.
    return [name](QWidget* parent) { return pickTenant(name, parent); };
}

void Pickers::registerUnitPicker(const QString& name, UnitPicker picker) { pickers<SelectedUnit>().insert(name, std::move(picker)); }

std::optional<SelectedUnit> Pickers::pickUnit(const QString& name, QWidget* parent) { return pick<SelectedUnit>(name, parent); }

Pickers::UnitPicker Pickers::unitPicker(const QString& name)
{
    return [name](QWidget* parent) { return pickUnit(name, parent); };
}
