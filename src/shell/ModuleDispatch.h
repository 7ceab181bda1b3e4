#pragma once

#include <QString>

// Turns an action into the module to open: keeps the current and previous module codes and the
// caption, and says what the main window has to do. Opening the window itself is the caller's.
class ModuleDispatch {
public:
    enum class Outcome { NoSuchModule, OpenWindow, OpenWindowWithOwnCaption, CloseProgram, ShowHomePage, StatusOnly };

    struct Step {
        Outcome outcome;
        int code;
        QString statusText; // for the first status-bar panel; empty when it stays as it is
    };

    // Remembers the current code as the previous one and sets the current code and caption.
    // An action with no module leaves the code at 0; the caller shows ModuleCode::NoSuchModuleText.
    static Step dispatch(const QString& actionName);
    static int previousCode();

    // The status-bar text of the first panel for a caption.
    static QString statusText(const QString& caption);
};
