/*
 * Checks that every way into a guarded module asks for its permission. PermissionRoutesTest
 * registers the program's window groups and their guard, and opens the main window. Each route
 * (actions, toolbar triggers, shortcut keys, windows opened by name or for a unit, home page
 * buttons) runs twice: once as an operator lacking the one permission and once as an operator
 * holding only it. A zero-interval timer closes whatever modal window opens, so the route returns.
 * PermissionRulesTest calls the operations directly on an estate database and checks that a
 * refusal names the permission and changes nothing.
 */
#include "HomePageWindow.h"
#include "SmallEstate.h"
#include "TestDatabase.h"
#include "WindowTest.h"
#include "admin/DataClearing.h"
#include "admin/DatabaseBackup.h"
#include "admin/ui/AdminWindows.h"
#include "billing/CheckOutCorrection.h"
#include "billing/CollectedBillCorrection.h"
#include "billing/SupplementaryPayment.h"
#include "billing/ui/BillingWindows.h"
#include "data/AuditedChanges.h"
#include "data/Dataset.h"
#include "messaging/ui/MessagingWindows.h"
#include "premises/CodeTableEditor.h"
#include "premises/CodeTablePages.h"
#include "premises/ui/PremisesWindows.h"
#include "reports/ui/ReportWindows.h"
#include "runtime/ModuleCodes.h"
#include "shell/ModuleAccess.h"
#include "shell/TclassNameChange.h"
#include "shell/ui/AppWindows.h"
#include "tenancy/CheckInCorrection.h"
#include "tenancy/ui/TenancyWindows.h"
#include "widgets/ModuleWindows.h"

#include <QAction>
#include <QPushButton>
#include <QTimer>

namespace {
// Everyone but the one permission, or nobody but it.
Operator without(Permission missing)
{
    // Starts from every permission listed in permissionColumns, then drops the one being tested.
    QSet<Permission> granted;
    for (const PermissionColumn& column : permissionColumns())
        granted.insert(column.permission);
    granted.remove(missing);
    return {QStringLiteral("出纳"), granted};
}
Operator onlyWith(Permission permission) { return {QStringLiteral("出纳"), {permission}}; }

// Only the start of the refusal message is fixed; the tests match it with startsWith, so the rest
// may vary.
QString refusalOf(Permission permission) { return QStringLiteral("没有〈%1〉权限，").arg(captionOf(permission)); }
} // namespace

// The program's windows, registered and guarded as the program does, behind its main window.
class PermissionRoutesTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        const auto run = [this](const QString& action) { main->execute(action); };
        registerAppWindows(*dm, run);
        registerPremisesWindows(*dm, run);
        registerTenancyWindows(*dm, run);
        registerBillingWindows(*dm);
        registerReportWindows(*dm, run);
        // The admin windows get callbacks that answer every question yes, return an empty string
        // for any widget, and do nothing.
        registerAdminWindows(*dm, {run, [](const QString&) { return true; }, [](QWidget*) { return QString(); }, [] {}});
        registerMessagingWindows(*dm);
        guardModuleWindows();
        main = OpenHomePage(*dm);
    }
    void TearDown() override
    {
        // Empties the module window gate so that the guard from this test does not carry into the
        // next one.
        ModuleWindows::setGate({});
        // The main window goes before the base teardown, since its home page was built from dm.
        main.reset();
        WindowTest::TearDown();
    }
    // Runs a route and says whether a window opened (each one that opens is closed again) or the
    // refusal naming the permission was shown.
    struct Outcome {
        bool opened = false;
        bool refused = false;
    };
    Outcome through(const std::function<void()>& route, Permission permission)
    {
        // Clearing first means the refusal check sees only messages shown during this route.
        messages.shown.clear();
        Outcome outcome;
        // A zero-interval timer also fires inside the event loop of a modal dialog, so a route
        // that blocks on one gets it closed and returns.
        QTimer closer;
        int tries = 0;
        QObject::connect(&closer, &QTimer::timeout, [&outcome, &tries] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            outcome.opened = true;
            // A window that will not close (it asks to keep typed work) is put away.
            if (++tries % 4 == 0)
                modal->hide();
            else
                modal->close();
        });
        closer.start(0);
        route();
        // Runs events the route left pending before the timer stops.
        QApplication::processEvents();
        closer.stop();
        // Any shown message starting with the refusal for this permission counts as a refusal.
        outcome.refused = std::any_of(messages.shown.cbegin(), messages.shown.cend(),
                                      [&](const QString& shown) { return shown.startsWith(refusalOf(permission)); });
        return outcome;
    }
    // Whether the route opened its window once the permission was there.
    bool expectGuarded(const std::string& route, Permission permission, const std::function<void()>& open)
    {
        // The route reads the program-wide current operator, so swapping it here changes who asks.
        ProgramValues::current().CurrentOperator = without(permission);
        const Outcome refused = through(open, permission);
        EXPECT_TRUE(refused.refused && !refused.opened) << route << " without " << captionOf(permission).toStdString() << ": opened "
                                                        << refused.opened << ", said " << messages.shown.join(QLatin1Char('|')).toStdString();
        ProgramValues::current().CurrentOperator = onlyWith(permission);
        const Outcome allowed = through(open, permission);
        // With only this permission there must be no refusal. Whether it opened is returned so the
        // caller can count it.
        EXPECT_FALSE(allowed.refused) << route << " refused with " << captionOf(permission).toStdString();
        return allowed.opened;
    }

    std::unique_ptr<TfrmMain> main;
};

// Every action of the main window that opens a guarded module — the way its menu, toolbar button,
// home page button and the buttons of other windows open it — is refused without the permission.
TEST_F(PermissionRoutesTest, EveryGuardedActionIsRefusedWithoutItsPermission)
{
    int guarded = 0;
    int opened = 0;
    // Walks every module action; ModuleAccess::ofModule gives no permission for unguarded modules,
    // which are skipped.
    for (const ModuleAction& action : TclassNameChange::actions()) {
        const std::optional<Permission> needed = ModuleAccess::ofModule(action.code);
        if (!needed)
            continue;
        ++guarded;
        opened += expectGuarded(action.name.toStdString(), *needed, [&] { main->execute(action.name); });
        expectGuarded(action.name.toStdString() + " as the toolbar triggers it", *needed, [&] {
            // A disabled QAction ignores trigger(), so it is enabled first; that way the
            // permission check, not the disabled state, is what gets tested.
            main->action(action.name)->setEnabled(true);
            main->action(action.name)->trigger();
        });
    }
    // A floor on the count keeps the test from passing when the action table yields few guarded
    // modules.
    EXPECT_GE(guarded, 30);
    EXPECT_EQ(opened, guarded) << "with the permission every guarded module opens";
}

TEST_F(PermissionRoutesTest, ShortcutKeysAreRefusedWithoutThePermission)
{
    const struct {
        const char* action;
        QKeySequence keys;
        Permission needed;
    } shortcuts[] = {{"act_client_fw", QKeySequence(QStringLiteral("Ctrl+F")), Permission::Units},
                     {"act_client_into", QKeySequence(QStringLiteral("Ctrl+R")), Permission::Corrections},
                     {"act_sf_cb", QKeySequence(QStringLiteral("F2")), Permission::Readings},
                     {"act_sf", QKeySequence(QStringLiteral("Ctrl+M")), Permission::Collection}};
    for (const auto& shortcut : shortcuts) {
        // Confirms the key is bound to the action before the key press is trusted to reach it.
        ASSERT_EQ(main->action(QString::fromLatin1(shortcut.action))->shortcut(), shortcut.keys);
        expectGuarded(std::string(shortcut.action) + " by its key", shortcut.needed,
                      [&] {
                          // A window closed a moment ago may have left another window active.
                          main->activateWindow();
                          // Lets the activation take effect before the keys are sent.
                          QApplication::processEvents();
                          QTest::keySequence(main.get(), shortcut.keys);
                      });
    }
}

// Windows opened by name — the home page's buttons, the unit register's buttons and pop-up menu,
// the correction door's log button — ask the same.
TEST_F(PermissionRoutesTest, WindowsOpenedByNameOrForAUnitAreRefusedWithoutThePermission)
{
    const SelectedUnit unit{1, QStringLiteral("A#101"), {}, QStringLiteral("一号厂区")};
    const auto refusedWithout = [this](const char* name, const std::function<void(const QString&)>& open) {
        const QString window = QString::fromUtf8(name);
        // The ASSERT returns from this lambda only, so later names are still tried.
        const std::optional<Permission> needed = ModuleAccess::ofWindow(window);
        ASSERT_TRUE(needed) << name;
        ProgramValues::current().CurrentOperator = without(*needed);
        const Outcome outcome = through([&] { open(window); }, *needed);
        // Only the refused half is checked here; opening with the permission is left to the other
        // tests.
        EXPECT_TRUE(outcome.refused && !outcome.opened) << name;
    };
    for (const char* name : {"中途补交费用", "每月租金核算", "操作日志", "数据清零", "房屋信息强行变更", "房屋信息顺序调整", "短信祝福"})
        refusedWithout(name, [this](const QString& window) { ModuleWindows::openNamed(window, main.get()); });
    for (const char* name : {"客户入住登记", "退房处理", "中途补交费用", "查看入住合同并纠正", "房屋信息强行变更"})
        refusedWithout(name, [this, &unit](const QString& window) { ModuleWindows::openForUnit(window, unit, main.get()); });
}

TEST_F(PermissionRoutesTest, TheHomePagesButtonsAreRefusedWithoutThePermission)
{
    const struct {
        const char* caption;
        Permission needed;
    } buttons[] = {{"房屋信息", Permission::Units}, {"租户交钱", Permission::Collection}, {"每月水电核算", Permission::Readings},
                   {"客户资料", Permission::Tenants}, {"盈利分析图解", Permission::Charts}, {"房屋信息强行变更", Permission::ForcedChange}};
    for (const auto& button : buttons) {
        QPushButton* shown = nullptr;
        // Matches by the start of the text, and the last matching button wins.
        for (QPushButton* candidate : main->homePage()->findChildren<QPushButton*>()) {
            if (candidate->text().startsWith(QString::fromUtf8(button.caption)))
                shown = candidate;
        }
        ASSERT_NE(shown, nullptr) << button.caption;
        // The button is enabled first, since clicking a disabled button does nothing.
        expectGuarded(std::string("home page button ") + button.caption, button.needed, [shown] { shown->setEnabled(true); shown->click(); });
    }
}

// Behind the windows, the operations themselves ask for the permission: a hidden button is no
// permission. A refusal names it and changes nothing.
class PermissionRulesTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        estate.build();
    }
    std::unique_ptr<Dataset> paidBill()
    {
        // Opens a dataset on the one paid bill; EXPECT is used because an ASSERT cannot return the
        // dataset.
        auto bills = std::make_unique<Dataset>(db, QStringLiteral("cb_zj"));
        SqlStatement paid(QStringLiteral("select * from cb_zj where id = :id"));
        EXPECT_TRUE(bills->open(paid.bind(QStringLiteral("id"), estate.paidBill)));
        return bills;
    }
    SmallEstate estate{db};
};

TEST_F(PermissionRulesTest, CorrectionsDeletionsClearingRestoreAndOperatorsNeedTheirPermission)
{
    // Stands in for every confirmation, answering yes.
    const auto yes = [](const QString&) { return true; };
    const struct {
        const char* what;
        Permission needed;
        std::function<Status(const Operator&)> run;
    } operations[] = {
        {"edit a collected bill", Permission::Corrections, [&](const Operator& who) { return AuditedChanges::edit(*paidBill(), who); }},
        {"save a correction", Permission::Corrections,
         [&](const Operator& who) {
             const std::unique_ptr<Dataset> bills = paidBill();
             bills->edit();
             // Changes the paid amount so that there is an edit to save.
             bills->setField(QStringLiteral("ssje"), 900.0);
             return CollectedBillCorrection::saveRentBill(*bills, who);
         }},
        {"delete a collected bill", Permission::Corrections,
         [&](const Operator& who) { return AuditedChanges::remove(*paidBill(), who, QStringLiteral("ssje"), QStringLiteral("删除？"), yes); }},
        {"correct a check-in", Permission::Corrections,
         [&](const Operator& who) {
             Dataset tenancies(db, QStringLiteral("client_into"));
             tenancies.open(CheckInCorrection::allCurrent());
             return CheckInCorrection::edit(tenancies, who);
         }},
        {"delete a check-in", Permission::Corrections,
         [&](const Operator& who) {
             Dataset tenancies(db, QStringLiteral("client_into"));
             tenancies.open(CheckInCorrection::allCurrent());
             return CheckInCorrection::remove(tenancies, who, yes);
         }},
        {"correct a check-out", Permission::Corrections,
         [&](const Operator& who) {
             Dataset checkOuts(db, QStringLiteral("tf"));
             checkOuts.open(QStringLiteral("select * from tf"));
             return CheckOutCorrection::save(checkOuts, who, false);
         }},
        {"clear the data", Permission::Console, [&](const Operator& who) { return DataClearing::clear(db, who); }},
        {"restore a backup", Permission::Console,
         [&](const Operator& who) {
             const Result<QString> restored = DatabaseBackup::restore(db, dir.filePath(QStringLiteral("fw.db")),
                                                                      dir.filePath(QStringLiteral("none.jbk")), QDateTime::currentDateTime(), who);
             // Turns the Result into a Status so every operation can be checked the same way.
             return restored ? Status::success() : Status::failure(restored.error());
         }},
        {"add an operator", Permission::Operators,
         [&](const Operator& who) {
             Dataset operators(db, QStringLiteral("baseinfo"));
             // The editor runs on the operators' code table page over baseinfo, as the operators
             // window would.
             CodeTableEditor editor(*CodeTablePages::forCode(ModuleCode::Operators), operators, {});
             editor.refresh();
             return editor.add(who);
         }},
        {"delete an operator", Permission::Operators,
         [&](const Operator& who) {
             Dataset operators(db, QStringLiteral("baseinfo"));
             CodeTableEditor editor(*CodeTablePages::forCode(ModuleCode::Operators), operators, {});
             editor.refresh();
             return editor.remove(who, yes);
         }},
    };
    for (const auto& operation : operations) {
        // The snapshot is taken again before each operation, because allowed runs earlier in the
        // loop may have changed the data.
        const QString before = DatabaseContents(db);
        const Status refused = operation.run(without(operation.needed));
        EXPECT_FALSE(refused) << operation.what;
        EXPECT_TRUE(refused.error().startsWith(refusalOf(operation.needed))) << operation.what << ": " << refused.error().toStdString();
        EXPECT_EQ(DatabaseContents(db), before) << operation.what;
        const Status allowed = operation.run(onlyWith(operation.needed));
        // An allowed run may still fail, but not with this refusal.
        EXPECT_FALSE(allowed.error().startsWith(refusalOf(operation.needed))) << operation.what;
    }
}

// The system operator keeps every permission whatever their row says; a new operator has none.
TEST_F(PermissionRulesTest, TheSystemOperatorMayDoEverythingAndANewOperatorNothing)
{
    // Clears two permission columns on the system row; the system operator must still hold every
    // permission.
    ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set expand22 = false, is_field3 = false where flag = 9 and code = 'system'")));
    const int system = db.scalar(QStringLiteral("select id from baseinfo where flag = 9 and code = 'system'")).toInt();
    const Operator manager = Operator::read(db, system);
    for (const PermissionColumn& column : permissionColumns())
        EXPECT_TRUE(manager.may(column.permission)) << column.caption.toStdString();

    // Only id, flag, code and name are set, so every permission column keeps its default and none
    // is granted.
    ASSERT_TRUE(db.execute(QStringLiteral("insert into baseinfo (id, flag, code, name) values (77, 9, 'li', '李会计')")));
    const Operator newcomer = Operator::read(db, 77);
    EXPECT_EQ(newcomer.name(), QStringLiteral("李会计"));
    for (const PermissionColumn& column : permissionColumns())
        EXPECT_FALSE(newcomer.may(column.permission)) << column.caption.toStdString();
    // Setting is_field2 is enough to grant Collection.
    ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set is_field2 = true where id = 77")));
    EXPECT_TRUE(Operator::read(db, 77).may(Permission::Collection));
}
