/*
 * Builds each window of the program with callbacks that select nobody and do nothing. It checks
 * that both its minimum size hint and its opening size fit a 1366×700 area. TfrmBaseinfo is built
 * once for each of several module codes, with CurrentModuleCode set before each construction, so
 * every code table page is measured.
 */
#include "WindowTest.h"
#include "premises/ui/TfrmBaseinfo.h"
#include "premises/ui/TfrmClient.h"
#include "premises/ui/TfrmClient1.h"
#include "premises/ui/TfrmFw.h"
#include "premises/ui/TfrmFwsx.h"
#include "premises/ui/TfrmSel_fw.h"
#include "runtime/ModuleCodes.h"
#include "shell/ui/TfrmMain.h"
#include "tenancy/ui/TfrmRz.h"
#include "tenancy/ui/TfrmRz1.h"
#include "tenancy/ui/TfrmYskbg.h"

// The office screen is 1366×768; a taskbar and a title bar leave about 1366×700 for a window.
class WindowSizeTest : public WindowTest {
protected:
    // The rvalue reference lets a call build the window as a temporary right in its argument.
    void expectFits(const char* name, QWidget&& window)
    {
        const QSize room(1366, 700);
        // boundedTo keeps the size only if both sides fit the room. For example, 1400×600 becomes
        // 1366×600, which no longer equals the size, so the check fails.
        EXPECT_TRUE(window.minimumSizeHint().boundedTo(room) == window.minimumSizeHint())
            << name << " needs at least " << window.minimumSizeHint().width() << "x" << window.minimumSizeHint().height();
        EXPECT_TRUE(window.size().boundedTo(room) == window.size())
            << name << " opens at " << window.width() << "x" << window.height();
    }
};

TEST_F(WindowSizeTest, EveryWindowFitsTheOfficeScreen)
{
    const auto nobody = [](QWidget*) { return std::optional<SelectedTenant>(); };
    const auto none = [](const QString&) {};
    // The module code is set before the windows are built.
    ProgramValues::current().CurrentModuleCode = ModuleCode::Units;
    expectFits("TfrmFw", TfrmFw(*dm, none));
    expectFits("TfrmClient", TfrmClient(*dm, none, nobody, [](QWidget*) {}));
    expectFits("TfrmClient1", TfrmClient1(*dm));
    expectFits("TfrmRz", TfrmRz(*dm, SelectedUnit{}, nobody, nobody, [](QWidget*) {}));
    expectFits("TfrmRz1", TfrmRz1(*dm, QString(), nobody));
    expectFits("TfrmYskbg", TfrmYskbg(*dm, QString()));
    expectFits("TfrmFwsx", TfrmFwsx(*dm));
    expectFits("TfrmSel_fw", TfrmSel_fw(*dm));
    for (int code : {ModuleCode::Operators, ModuleCode::Reservations, ModuleCode::OtherIncome, ModuleCode::Expenses,
                     ModuleCode::Buildings, ModuleCode::TenantEvents, ModuleCode::UnitTypes}) {
        // TfrmBaseinfo is measured under each code, since the page it shows follows
        // CurrentModuleCode.
        ProgramValues::current().CurrentModuleCode = code;
        expectFits("TfrmBaseinfo", TfrmBaseinfo(*dm));
    }
    // The main window is measured without a home page factory.
    expectFits("TfrmMain", TfrmMain());
}
