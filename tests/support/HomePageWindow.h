#pragma once

#include "reports/ui/ReportWindows.h"
#include "shell/ui/TfrmMain.h"

#include <QApplication>

#include <memory>

// The main window at the office screen's size, showing the home page of the data module's estate.
inline std::unique_ptr<TfrmMain> OpenHomePage(TDM& dataModule)
{
    auto main = std::make_unique<TfrmMain>();
    main->setHomePageFactory(homePageFactory(dataModule));
    main->resize(1366, 768);
    main->show();
    main->refreshHomePage();
    QApplication::processEvents();
    return main;
}
