#include "reports/ui/ReportWindows.h"

#include "reports/ui/TfrmMain_tp.h"

HomePage::Factory homePageFactory(TDM& dataModule)
{
    return [&dataModule](HomePage::ActionRunner runAction) { return new TfrmMain_tp(dataModule, std::move(runAction)); };
}
