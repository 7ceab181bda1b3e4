#pragma once

class TDM;
class TfrmMain;

// Gives the main window its home page.
void registerReportWindows(TDM& dataModule, TfrmMain& mainWindow);
