#pragma once

#include <QList>
#include <QString>

// One named action of the main window: what its button says, its shortcut, the module it opens
// and the caption that module gets in the status bar and as window title. Actions with code 0
// have no module.
struct ModuleAction {
    QString name;
    QString caption;
    QString shortcut;
    int code;
    QString statusCaption;
};

// The fixed table from action name to module code and status caption.
class TclassNameChange {
public:
    static const QList<ModuleAction>& actions();
    static const ModuleAction* find(const QString& actionName);
    // 0 when the name is not in the table.
    static int CodeOf(const QString& actionName);
    // "" when the name is not in the table.
    static QString CaptionOf(const QString& actionName);
};
