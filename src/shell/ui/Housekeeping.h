#pragma once

#include "admin/ui/AdminWindows.h"

#include <functional>

class TDM;
class TfrmMain;

// What the administration windows get from the running program: its actions, the current
// operator's password check and prompt, and its end.
AdminSurroundings adminSurroundings(TDM& dataModule, TfrmMain& mainWindow);

// The backup page offered when the program ends, and the automatic backups of the office's plan:
// on exit, and once a day while the program runs.
void offerBackups(TDM& dataModule, TfrmMain& mainWindow);

// An estate file of an older schema is backed up into the data folder's backup/ before it is upgraded.
void guardUpgrades(TDM& dataModule);

// The group of estates, when login.ini names one: its window and upload on the toolbar, its notice
// after login, and the uploads kept up after every window and every half hour. Returns what to do
// once the operator has logged in.
std::function<void()> connectGroup(TDM& dataModule, TfrmMain& mainWindow);
