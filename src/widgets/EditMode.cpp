/*
 * Implements the module tag, kept as a dynamic property, and the toggle that flips the enabled
 * state of all of a window's descendant buttons, item views, group boxes and tagged widgets.
 */
#include "widgets/EditMode.h"

#include "runtime/ProgramValues.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QVariant>
#include <QWidget>

namespace {
const char* const TagProperty = "moduleTag";

bool takesPart(const QWidget* widget)
{
    // Any tagged widget takes part, whatever its type.
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QAbstractItemView*>(widget) ||
           qobject_cast<const QGroupBox*>(widget) || widget->property(TagProperty).isValid();
}
} // namespace

namespace EditMode {

void setTag(QWidget* widget, int tag) { widget->setProperty(TagProperty, tag); }

// An untagged widget gives 0 here, which is why the toggle checks that the property exists before
// comparing tags.
int tagOf(const QWidget* widget) { return widget->property(TagProperty).toInt(); }

} // namespace EditMode

void ToggleEditMode(QWidget* window, bool onlyTagged)
{
    const int code = ProgramValues::current().CurrentModuleCode;
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (!takesPart(child))
            continue;
        // With onlyTagged set, untagged widgets are skipped even when the current module code is
        // 0.
        if (onlyTagged && (!child->property(TagProperty).isValid() || EditMode::tagOf(child) != code))
            continue;
        child->setEnabled(!child->isEnabled());
    }
}
