/*
 * Drives the administration windows and the BasicSettings functions against a test database
 * holding one let unit. File dialogs, password prompts and restarts are replaced by lambdas that
 * record the path they were offered and count restarts. The messages fixture member records every
 * message shown and hands out answers queued with answerNext. The tests cover settings validation,
 * storage and read-back, the worked examples of the charge rules, Esc handling, backup and restore
 * through TfrmSmallForm, clearing through TfrmSjql, and the reports of TfrmKzt. Several tests also
 * save screenshots into screenshotFolder().
 */
#include "WindowTest.h"
#include "admin/BasicSettings.h"
#include "admin/DatabaseBackup.h"
#include "admin/EstateBuilder.h"
#include "admin/ui/TfrmKzt.h"
#include "data/AuditTrail.h"
#include "admin/ui/TfrmSjql.h"
#include "admin/ui/TfrmSystem2.h"
#include "data/Dataset.h"
#include "framework/Clock.h"
#include "framework/IniFile.h"
#include "runtime/EstateRules.h"
#include "runtime/ModuleCodes.h"
#include "runtime/Settings.h"
#include "shell/ui/TfrmSmallForm.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

class AdminWindowsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Each test starts with one let unit. The clearing test counts on it as one client_into
        // row, and the console test as one occupancy mark to repair.
        EstateBuilder(dm->db()).letUnit({});
    }
    // Hooks for TfrmSmallForm. Both file dialogs store the path they open on in offered and return
    // file. The third hook returns "auto" inside the test folder. The last one counts restarts.
    TfrmSmallForm::Outside outside(const QString& file)
    {
        return {[this, file](QWidget*, const QString& suggested) {
                    offered = suggested;
                    return file;
                },
                [this, file](QWidget*, const QString& folder) {
                    offered = folder;
                    return file;
                },
                [this](QWidget*) { return dir.filePath(QStringLiteral("auto")); },
                [this] { ++restarted; }};
    }
    // Only the password "secret" passes the check. typed is what the password prompt returns, so
    // each test chooses a right or wrong password through it.
    AdminSurroundings surroundings(const QString& typed)
    {
        return {[](const QString&) {}, [](const QString& password) { return password == QLatin1String("secret"); },
                [typed](QWidget*) { return typed; }, [this] { ++restarted; }};
    }
    // A valid entry that each test copies and then changes in one or two fields.
    BasicSettings::Entry entry() const { return {QStringLiteral("青禾物业"), QStringLiteral("0571-1234"), false, 3, QStringLiteral("0.01"), QStringLiteral("3"), QStringLiteral("0.02"), QStringLiteral("5")}; }

    int restarted = 0;
    QString offered; // the file or folder the last file dialog was opened on
};

// One pay-day or rate case; name becomes the gtest parameter suffix, so it must be a valid
// identifier.
struct PayDayCase {
    const char* name;
    int payDay;
    QString rate;
    bool saved;
};

class SettingsTest : public AdminWindowsTest, public ::testing::WithParamInterface<PayDayCase> {};

// A refused entry must leave no matching cs row at all; an accepted one leaves exactly one.
TEST_P(SettingsTest, TheSettingsAreCheckedBeforeAnythingIsStored)
{
    BasicSettings::Entry typed = entry();
    typed.payDay = GetParam().payDay;
    typed.rentLateRate = GetParam().rate;
    const Status saved = BasicSettings::save(dm->cdsCs(), typed, dir.filePath(QStringLiteral("login.ini")), QStringLiteral("管理员"));
    EXPECT_EQ(static_cast<bool>(saved), GetParam().saved) << saved.error().toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from cs where comp = '青禾物业'")), GetParam().saved ? 1 : 0);
}

// Pay days from -1 through 28 are accepted, -2 and 29 are refused, and a rate that is not a number
// is refused even with a valid day.
INSTANTIATE_TEST_SUITE_P(Settings, SettingsTest,
                         ::testing::Values(PayDayCase{"TheDayOfCheckIn", -1, QStringLiteral("0.01"), true},
                                           PayDayCase{"TheMonthsEnd", 0, QStringLiteral("0.01"), true},
                                           PayDayCase{"The28th", 28, QStringLiteral("0.01"), true},
                                           PayDayCase{"BelowMinusOne", -2, QStringLiteral("0.01"), false},
                                           PayDayCase{"Above28", 29, QStringLiteral("0.01"), false},
                                           PayDayCase{"ARateThatIsNoNumber", 3, QStringLiteral("百分之二"), false}),
                         [](const ::testing::TestParamInfo<PayDayCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(AdminWindowsTest, TheChargeRulesAreStoredWhereTheProgramReadsThemAtItsNextStart)
{
    BasicSettings::Entry typed = entry();
    typed.rentWhenDue = false;
    typed.everyMonth = true;
    // Thresholds typed with spaces and one left empty are read back as 10, 50, 0 and 8.5, so
    // spaces are trimmed and an empty threshold means 0.
    typed.usageLimits = {QStringLiteral("10"), QStringLiteral(" 50 "), QString(), QStringLiteral("8.5")};
    // The padded host must come back trimmed from the settings read at the next start.
    typed.smsHost = QStringLiteral(" 192.168.1.20 ");
    typed.smsPort = QStringLiteral("8080");
    const QString ini = dir.filePath(QStringLiteral("login.ini"));
    ASSERT_TRUE(BasicSettings::save(dm->cdsCs(), typed, ini, QStringLiteral("管理员")));

    // A fresh Settings reads the ini file and the database as the next start would, and
    // EstateRules derives its rules from that.
    Settings next;
    next.readLoginIni(ini);
    ASSERT_TRUE(dm->cdsCs().open());
    next.readDatabaseSettings(dm->cdsCs());
    const EstateRules rules = EstateRules::of(next);
    // rentWhenDue set to false is read back as everyUnit true.
    EXPECT_TRUE(rules.everyUnit);
    EXPECT_TRUE(rules.everyMonth);
    EXPECT_DOUBLE_EQ(rules.lateFee.rentRate, 0.01);
    EXPECT_EQ((std::array<double, 4>{rules.usageLimits[0], rules.usageLimits[1], rules.usageLimits[2], rules.usageLimits[3]}),
              (std::array<double, 4>{10, 50, 0, 8.5}));
    EXPECT_EQ(next.value(QStringLiteral("sms_host")), QStringLiteral("192.168.1.20"));
    EXPECT_EQ(next.value(QStringLiteral("sms_port")), QStringLiteral("8080"));

    // Reading the stored settings back into an entry gives "50", without the spaces that were
    // typed.
    const BasicSettings::Entry shownAgain = BasicSettings::of(dm->cdsCs(), next);
    EXPECT_FALSE(shownAgain.rentWhenDue);
    EXPECT_EQ(shownAgain.usageLimits[1], QStringLiteral("50"));
}

TEST_F(AdminWindowsTest, AThresholdThatIsNoNumberOrAPortThatIsNoPortIsRefused)
{
    const QString ini = dir.filePath(QStringLiteral("login.ini"));
    // 70000 is above 65535, 0 is below 1, and 80a is not a whole number; all three get the same
    // refusal text.
    for (const QString& port : {QStringLiteral("70000"), QStringLiteral("0"), QStringLiteral("80a")}) {
        BasicSettings::Entry typed = entry();
        typed.smsPort = port;
        EXPECT_EQ(BasicSettings::save(dm->cdsCs(), typed, ini, QStringLiteral("管理员")).error(), QStringLiteral("短信网关端口必须是1到65535之间的整数!")) << port.toStdString();
    }
    BasicSettings::Entry typed = entry();
    // A single non-numeric threshold refuses the whole save: neither the database row nor the ini
    // key is written.
    typed.usageLimits[3] = QStringLiteral("五十");
    EXPECT_FALSE(BasicSettings::save(dm->cdsCs(), typed, ini, QStringLiteral("管理员")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from cs where comp = '青禾物业'")), 0);
    EXPECT_TRUE(IniFile::ReadIni(ini, QStringLiteral("login1"), QStringLiteral("sms_port")).isEmpty()) << "nothing is stored";
}

// Each example is worked out by the program's own rules from the values as typed.
TEST_F(AdminWindowsTest, EachChargeRuleIsExplainedByAnExampleOfTheValuesTyped)
{
    BasicSettings::Entry typed = entry(); // rent 0.01 a day after 3 days, other charges 0.02 after 5
    using namespace BasicSettings::Example;
    // Each case changes a copy of the baseline entry and checks that the example function's text
    // contains the expected phrase.
    struct Case {
        const char* name;
        std::function<void(BasicSettings::Entry&)> change;
        QString (*example)(const BasicSettings::Entry&);
        const char* says;
    };
    // Worked numbers behind the phrases: late fees are 210 + 50 = 260; whole yuan rounds 1234.56
    // up to 1235.00; per-bill fees read by cycle are three times those read every month (300
    // against 100, 90 against 30).
    const Case cases[] = {
        {"rent when due", [](BasicSettings::Entry& e) { e.rentWhenDue = true; }, rentBilling, "生成一张 6000.00 元的租金单，其余月份不生成"},
        {"rent every month", [](BasicSettings::Entry& e) { e.rentWhenDue = false; }, rentBilling, "每个月的租金核算都生成一张 6000.00 元"},
        {"cents", [](BasicSettings::Entry& e) { e.wholeYuan = false; }, rounding, "收取 1234.56 元"},
        {"whole yuan", [](BasicSettings::Entry& e) { e.wholeYuan = true; }, rounding, "收取 1235.00 元"},
        // 3000 × 0.01 × (10 − 3) + 500 × 0.02 × (10 − 5)
        {"late fees", [](BasicSettings::Entry&) {}, lateFees, "滞纳金共 260.00 元"},
        {"no late fees", [](BasicSettings::Entry& e) { e.rentLateRate = e.otherLateRate = QStringLiteral("0"); }, lateFees, "滞纳金共 0.00 元"},
        {"read by cycle", [](BasicSettings::Entry& e) { e.everyMonth = false; }, everyMonth, "每张单据收管理费 300.00 元、固定水费 90.00 元"},
        {"read every month", [](BasicSettings::Entry& e) { e.everyMonth = true; }, everyMonth, "每张单据收管理费 100.00 元、固定水费 30.00 元"},
        {"a cold water threshold", [](BasicSettings::Entry& e) { e.usageLimits[1] = QStringLiteral("50"); }, usageLimits, "冷水阈值 50：上期用量 40、本期 91"},
        {"no cold water check", [](BasicSettings::Entry& e) { e.usageLimits[1] = QStringLiteral("0"); }, usageLimits, "冷水阈值为 0 时不检查"},
        {"an SMS gateway", [](BasicSettings::Entry& e) { e.smsHost = QStringLiteral("192.168.1.20"), e.smsPort = QStringLiteral("8080"); }, smsGateway,
         "短信经 http://192.168.1.20:8080 发送"},
        {"no SMS gateway", [](BasicSettings::Entry& e) { e.smsHost.clear(); }, smsGateway, "没有填写短信网关的地址时不能发送短信"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so one case's change never carries into the next.
        BasicSettings::Entry e = typed;
        c.change(e);
        const QString text = c.example(e);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << c.name << ": " << text.toStdString();
    }
}

TEST_F(AdminWindowsTest, EscWithChangedSettingsAsksBeforeDroppingThem)
{
    // The restart hook counts calls; Esc must never trigger it.
    TfrmSystem2 window(*dm, [this] { ++restarted; });
    window.show();
    window.activateWindow();
    // The window must be active before keys are sent, so Esc reaches it as it would in real use.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible()) << "nothing changed: Esc closes at once";
    EXPECT_TRUE(messages.shown.isEmpty());

    window.show();
    window.companyBox()->setText(QStringLiteral("新的名称"));
    // answerNext(false) declines the discard question, so the window stays open; answerNext(true)
    // then lets Esc close it.
    messages.answerNext(false);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(messages.last(), QStringLiteral("设置已经改动，还没有保存。确定要放弃改动吗？"));
    EXPECT_TRUE(window.isVisible()) << "the clerk kept the change";
    messages.answerNext(true);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(restarted, 0);
}

TEST_F(AdminWindowsTest, SavingTheSettingsStoresEmptyPricesAsZeroAndEndsTheProgram)
{
    // Nulls the three price columns, so saving must write them as 0.
    ASSERT_TRUE(dm->db().execute(QStringLiteral("update cs set rs = null, ls2 = null, mq3 = null")));
    ASSERT_TRUE(dm->cdsCs().open());
    ProgramValues::current().CurrentModuleCode = ModuleCode::BasicSettings;
    TfrmSystem2 window(*dm, [this] { ++restarted; });
    window.companyBox()->setText(QStringLiteral("青禾物业"));
    window.phoneBox()->setText(QStringLiteral("0571-1234"));
    // The spin box clamps -5 to its minimum of -1, and saving stores that -1 in mrjz.
    window.payDayBox()->setValue(-5);
    EXPECT_EQ(window.payDayBox()->value(), -1) << "the box allows nothing below -1";
    window.show();
    EXPECT_TRUE(window.grab().save(screenshotFolder() + QStringLiteral("/TfrmSystem2.png")));

    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("pages"));
    // The second tab holds the rule checkboxes and their example labels, which are looked up by
    // object name.
    pages->setCurrentIndex(1);
    auto* rentWhenDue = window.findChild<QCheckBox*>(QStringLiteral("sf_zj"));
    auto* example = window.findChild<QLabel*>(QStringLiteral("exampleRentBilling"));
    rentWhenDue->setFocus();
    const bool wasOn = rentWhenDue->isChecked();
    const QString before = example->text();
    // Space toggles the focused checkbox and the example label must change with it; the second
    // press restores the original state before saving.
    QTest::keyClick(rentWhenDue, Qt::Key_Space);
    EXPECT_NE(rentWhenDue->isChecked(), wasOn);
    EXPECT_NE(example->text(), before) << "the example follows the rule as it is set";
    QTest::keyClick(rentWhenDue, Qt::Key_Space);
    EXPECT_TRUE(window.grab().save(screenshotFolder() + QStringLiteral("/TfrmSystem2-rules.png")));
    // The window must fit on a 1366 by 768 screen.
    EXPECT_LE(window.width(), 1366);
    EXPECT_LE(window.height(), 768);
    // OK saves, shows the restart notice and calls the restart hook exactly once.
    window.okButton()->click();
    EXPECT_EQ(messages.last(), BasicSettings::RestartNotice);
    EXPECT_EQ(restarted, 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from cs where rs = 0 and ls2 = 0 and mq3 = 0 and mrjz = -1")), 1);
}

TEST_F(AdminWindowsTest, TheBackupPageCopiesTheDatabaseAndTheRestorePageBringsItBack)
{
    // Both file dialogs return this path, so the backup is written to it and the restore reads
    // from it.
    const QString copy = dir.filePath(QStringLiteral("office.jbk"));
    ProgramValues::current().CurrentModuleCode = ModuleCode::Backup;
    {
        TfrmSmallForm backup(*dm, outside(copy));
        backup.show();
        EXPECT_TRUE(backup.grab().save(screenshotFolder() + QStringLiteral("/TfrmSmallForm-backup.png")));
        // A fixed clock gives the suggested file name a known timestamp; it is reset right after,
        // so later code sees real time.
        Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(18, 5)));
        backup.backupButton()->click();
        Clock::reset();
        EXPECT_EQ(offered, dm->AppDir() + QStringLiteral("鹿鸣庐备份-20261214-1805.jbk")) << "offered in the data folder, named for the moment";
        EXPECT_EQ(messages.last(), QStringLiteral("数据备份成功!\n备份文件：%1").arg(QDir::toNativeSeparators(copy))) << "and says where it went";
        EXPECT_EQ(backup.progress()->value(), 100);
        // A second backup to the same path must be refused instead of overwriting the file.
        backup.backupButton()->click();
        EXPECT_EQ(messages.last(), QStringLiteral("该文件已经存在,请手工删除该文件,再进行备份?"));
    }
    EXPECT_TRUE(DatabaseBackup::verify(copy));
    // Deleting the let unit gives the restore something visible to bring back.
    ASSERT_TRUE(dm->db().execute(QStringLiteral("delete from baseinfo where flag = 4")));

    ProgramValues::current().CurrentModuleCode = ModuleCode::Restore;
    TfrmSmallForm restore(*dm, outside(copy));
    // Answers yes to the restore question, so the restore goes ahead.
    messages.answerNext(true);
    restore.restoreButton()->click();
    EXPECT_EQ(offered, dm->AppDir()) << "the backups are looked for in the data folder";
    EXPECT_TRUE(messages.shown.contains(TfrmSmallForm::RestoreQuestion.arg(QDir::toNativeSeparators(copy))))
        << "the clerk is told that today's work is replaced";
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("数据恢复完毕!"))) << messages.last().toStdString();
    EXPECT_TRUE(messages.last().endsWith(QStringLiteral("程序现在重新启动，使用恢复的数据。")));
    EXPECT_EQ(restarted, 1);
    // A new connection reads the file on disk, because the restore ends with a restart.
    Database reopened;
    ASSERT_TRUE(reopened.openSqlite(dm->databaseFile()));
    EXPECT_EQ(reopened.scalar(QStringLiteral("select count(*) from baseinfo where flag = 4")).toInt(), 1);
}

TEST_F(AdminWindowsTest, ClearingAsksThePasswordAgainAndBacksUpFirst)
{
    // Wrong password: the confirmation is answered yes, yet nothing is cleared.
    TfrmSjql wrong(*dm, surroundings(QStringLiteral("guess")));
    messages.answerNext(true);
    wrong.okButton()->click();
    EXPECT_EQ(messages.last(), QStringLiteral("密码错误，没有清零!"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from client_into")), 1);

    TfrmSjql right(*dm, surroundings(QStringLiteral("secret")));
    messages.answerNext(true);
    right.okButton()->click();
    EXPECT_EQ(messages.last(), QStringLiteral("数据清零完毕!"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from client_into")), 0);
    // A clear with the right password leaves exactly one .jbk file in BackUp under the data
    // folder, holding the data as it was before clearing.
    const QStringList copies = QDir(dm->AppDir() + QStringLiteral("BackUp")).entryList({QStringLiteral("*.jbk")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    Database before;
    ASSERT_TRUE(before.openSqlite(QDir(dm->AppDir() + QStringLiteral("BackUp")).filePath(copies.first())));
    EXPECT_EQ(before.scalar(QStringLiteral("select count(*) from client_into")).toInt(), 1);
}

TEST_F(AdminWindowsTest, TheConsoleReportsWhatItRepaired)
{
    // With client_into emptied, the tidy run has one unit's occupancy mark to repair.
    ASSERT_TRUE(dm->db().execute(QStringLiteral("delete from client_into")));
    ProgramValues::current().CurrentModuleCode = ModuleCode::Console;
    TfrmKzt window(*dm, [](const QString&) {});
    messages.answerNext(true);
    window.tidyButton()->click();
    EXPECT_EQ(window.progress()->value(), 9);
    EXPECT_TRUE(messages.last().contains(QStringLiteral("房屋入住标记：1 条"))) << messages.last().toStdString();
    EXPECT_EQ(window.chainLabel()->text(), QStringLiteral("操作日志完整：已核对 1 条记录。")) << "the run's own row";
}

TEST_F(AdminWindowsTest, TheConsoleSaysWhenTheLogWasTamperedWith)
{
    // One genuine log row is written, then its operator name is changed directly in SQL. This
    // breaks the chain at record 1, which the window reports as soon as it is built, without any
    // click.
    ASSERT_TRUE(AuditTrail::append(dm->db(), QStringLiteral("出纳"), {AuditTrail::Kind::Login, QStringLiteral("登录")}));
    ASSERT_TRUE(dm->db().execute(QStringLiteral("update log set oprname = '经理'")));
    TfrmKzt window(*dm, [](const QString&) {});
    EXPECT_TRUE(window.chainLabel()->text().startsWith(QStringLiteral("操作日志被改动：第 1 号记录"))) << window.chainLabel()->text().toStdString();
    window.show();
    EXPECT_TRUE(window.grab().save(screenshotFolder() + QStringLiteral("/TfrmKzt-tampered.png")));
}
