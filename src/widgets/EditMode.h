#pragma once

class QWidget;

// Browse and edit mode of list-and-entry windows. Controls that take part carry a tag (the
// module code of their window); one call flips them between enabled and disabled.
namespace EditMode {

void setTag(QWidget* widget, int tag);
int tagOf(const QWidget* widget);

} // namespace EditMode

// Inverts the enabled state of the window's buttons, grids and group boxes; with onlyTagged,
// only of those whose tag is the current module code.
void ToggleEditMode(QWidget* window, bool onlyTagged);
