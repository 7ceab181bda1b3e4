#pragma once

class LoginFlow;
class TfrmMain;

// What happens when the main window is first shown: the login, then the home page.
// False when the login was cancelled.
bool RunLogin(TfrmMain& mainWindow, LoginFlow& flow);

class QCoreApplication;

// Gives Qt's own texts (standard buttons, file dialogs) in Chinese; false when the translations
// are not installed.
bool InstallQtChineseTexts(QCoreApplication& app);

