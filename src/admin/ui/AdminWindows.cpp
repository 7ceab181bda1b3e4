/*
 * Registers factories that build the administration windows on demand: three by module code and
 * the clearing window by name.
 */
#include "admin/ui/AdminWindows.h"

#include "admin/ui/TfrmGroup.h"
#include "admin/ui/TfrmKzt.h"
#include "admin/ui/TfrmSjql.h"
#include "admin/ui/TfrmSystem2.h"
#include "runtime/ModuleCodes.h"
#include "widgets/ModuleWindows.h"

// dataModule is captured by reference, so it must outlive the registrations. surroundings is
// copied into each lambda; the first two windows get one callback each, and the clearing window
// gets the whole set.
void registerAdminWindows(TDM& dataModule, AdminSurroundings surroundings)
{
    ModuleWindows::registerWindow(ModuleCode::BasicSettings, [&dataModule, surroundings](QWidget* parent) {
        return new TfrmSystem2(dataModule, surroundings.restartProgram, parent);
    });
    ModuleWindows::registerWindow(ModuleCode::Console, [&dataModule, surroundings](QWidget* parent) {
        return new TfrmKzt(dataModule, surroundings.runAction, parent);
    });
    ModuleWindows::registerWindow(ModuleCode::Alliance, [&dataModule](QWidget* parent) { return new TfrmGroup(dataModule, parent); });
    ModuleWindows::registerNamedWindow(QStringLiteral("数据清零"), [&dataModule, surroundings](QWidget* parent) {
        return new TfrmSjql(dataModule, surroundings, parent);
    });
}
