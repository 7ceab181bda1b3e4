#pragma once

#include <QString>

#include <functional>

class QWidget;
class TDM;

// What the administration windows need from the program around them.
struct AdminSurroundings {
    std::function<void(const QString& actionName)> runAction;
    // Whether the password is the current operator's.
    std::function<bool(const QString& password)> checkPassword;
    // Asks for the current operator's password; empty when cancelled.
    std::function<QString(QWidget* parent)> askPassword;
    // Ends this run and starts the program again.
    std::function<void()> restartProgram;
};

// Registers the settings window, the consistency console and the clearing window with the dispatch.
void registerAdminWindows(TDM& dataModule, AdminSurroundings surroundings);
