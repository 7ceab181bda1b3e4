/*
 * Connects the report windows to the rest of the program: the home page factory, and one creator
 * per module code, each building its window with the parent it is given. The creators hold the
 * data module by reference, so it has to outlive every later window creation.
 */
#include "reports/ui/ReportWindows.h"

#include "framework/Clock.h"
#include "reports/ui/StatementWindows.h"
#include "reports/ui/TfrmMain_tp.h"
#include "reports/ui/TfrmQry1.h"
#include "reports/ui/Tfrm_ylfx.h"
#include "runtime/ModuleCodes.h"
#include "widgets/ModuleWindows.h"

HomePage::Factory homePageFactory(TDM& dataModule)
{
    return [&dataModule](HomePage::ActionRunner runAction) { return new TfrmMain_tp(dataModule, std::move(runAction)); };
}

void registerReportWindows(TDM& dataModule, std::function<void(const QString&)> runAction)
{
    using ReportQueries::Bills;
    ModuleWindows::registerWindow(ModuleCode::ProfitCharts, [&dataModule](QWidget* parent) { return new Tfrm_ylfx(dataModule, parent); });
    // runAction is copied into the creator, so the browse hub keeps its own callable.
    ModuleWindows::registerWindow(ModuleCode::BrowseHub, [runAction](QWidget* parent) { return new TfrmQry1(runAction, parent); });
    ModuleWindows::registerWindow(ModuleCode::TodaysFigures, [&dataModule](QWidget* parent) {
        // Clock::today() is read each time the window is created, so it opens on the day it is
        // opened rather than the day of registration, with no room filter.
        return new TfrmStat_mx(dataModule, Clock::today(), Clock::today(), {}, parent);
    });
    ModuleWindows::registerWindow(ModuleCode::DailyStatement, [&dataModule](QWidget* parent) { return new TfrmStat_mx1(dataModule, parent); });
    ModuleWindows::registerWindow(ModuleCode::MonthlyStatement, [&dataModule](QWidget* parent) { return new TfrmStat_mx2(dataModule, parent); });
    ModuleWindows::registerWindow(ModuleCode::CheckOutsBrowse, [&dataModule](QWidget* parent) { return new TfrmQry_tf(dataModule, parent); });
    ModuleWindows::registerWindow(ModuleCode::CheckInsBrowse, [&dataModule](QWidget* parent) { return new TfrmQry_rz(dataModule, parent); });
    // The three bill browsers are one class, told apart by the Bills value.
    ModuleWindows::registerWindow(ModuleCode::ReadingsBrowse,
                                  [&dataModule](QWidget* parent) { return new TfrmQry_cb(dataModule, Bills::Readings, parent); });
    ModuleWindows::registerWindow(ModuleCode::UtilityPaymentsBrowse,
                                  [&dataModule](QWidget* parent) { return new TfrmQry_cb(dataModule, Bills::PaidUtilities, parent); });
    ModuleWindows::registerWindow(ModuleCode::RentPaymentsBrowse,
                                  [&dataModule](QWidget* parent) { return new TfrmQry_cb(dataModule, Bills::PaidRent, parent); });
}
