#include "WindowTest.h"
#include "admin/BasicSettings.h"
#include "admin/DatabaseBackup.h"
#include "admin/EstateBuilder.h"
#include "admin/ui/TfrmKzt.h"
#include "admin/ui/TfrmSjql.h"
#include "admin/ui/TfrmSystem2.h"
#include "data/Dataset.h"
#include "runtime/ModuleCodes.h"
#include "shell/ui/TfrmSmallForm.h"

#include <QDir>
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
        EstateBuilder(dm->db()).letUnit({});
    }
    TfrmSmallForm::Outside outside(const QString& file)
    {
        return {[file](QWidget*) { return file; }, [file](QWidget*) { return file; }, [this](QWidget*) { return dir.filePath(QStringLiteral("auto")); },
                [this] { ++ended; }};
    }
    AdminSurroundings surroundings(const QString& typed)
    {
        return {[](const QString&) {}, [](const QString& password) { return password == QLatin1String("secret"); },
                [typed](QWidget*) { return typed; }, [this] { ++ended; }};
    }
    BasicSettings::Entry entry() const { return {QStringLiteral("青禾物业"), QStringLiteral("0571-1234"), false, 3, QStringLiteral("0.01"), QStringLiteral("3"), QStringLiteral("0.02"), QStringLiteral("5")}; }

    int ended = 0;
};

struct PayDayCase {
    const char* name;
    int payDay;
    QString rate;
    bool saved;
};

class SettingsTest : public AdminWindowsTest, public ::testing::WithParamInterface<PayDayCase> {};

TEST_P(SettingsTest, TheSettingsAreCheckedBeforeAnythingIsStored)
{
    BasicSettings::Entry typed = entry();
    typed.payDay = GetParam().payDay;
    typed.rentLateRate = GetParam().rate;
    const Status saved = BasicSettings::save(dm->cdsCs(), typed);
    EXPECT_EQ(static_cast<bool>(saved), GetParam().saved) << saved.error().toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from cs where comp = '青禾物业'")), GetParam().saved ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsTest,
                         ::testing::Values(PayDayCase{"TheDayOfCheckIn", -1, QStringLiteral("0.01"), true},
                                           PayDayCase{"TheMonthsEnd", 0, QStringLiteral("0.01"), true},
                                           PayDayCase{"The28th", 28, QStringLiteral("0.01"), true},
                                           PayDayCase{"BelowMinusOne", -2, QStringLiteral("0.01"), false},
                                           PayDayCase{"Above28", 29, QStringLiteral("0.01"), false},
                                           PayDayCase{"ARateThatIsNoNumber", 3, QStringLiteral("百分之二"), false}),
                         [](const ::testing::TestParamInfo<PayDayCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(AdminWindowsTest, SavingTheSettingsStoresEmptyPricesAsZeroAndEndsTheProgram)
{
    ASSERT_TRUE(dm->db().execute(QStringLiteral("update cs set rs = null, ls2 = null, mq3 = null")));
    ASSERT_TRUE(dm->cdsCs().open());
    ProgramValues::current().CurrentModuleCode = ModuleCode::BasicSettings;
    TfrmSystem2 window(*dm, [this] { ++ended; });
    window.companyBox()->setText(QStringLiteral("青禾物业"));
    window.phoneBox()->setText(QStringLiteral("0571-1234"));
    window.payDayBox()->setValue(-5);
    EXPECT_EQ(window.payDayBox()->value(), -1) << "the box allows nothing below -1";
    window.show();
    window.resize(820, 420);
    EXPECT_TRUE(window.grab().save(screenshotFolder() + QStringLiteral("/TfrmSystem2.png")));
    window.okButton()->click();
    EXPECT_EQ(messages.last(), BasicSettings::RestartNotice);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from cs where rs = 0 and ls2 = 0 and mq3 = 0 and mrjz = -1")), 1);
}

TEST_F(AdminWindowsTest, TheBackupPageCopiesTheDatabaseAndTheRestorePageBringsItBack)
{
    const QString copy = dir.filePath(QStringLiteral("office.jbk"));
    ProgramValues::current().CurrentModuleCode = ModuleCode::Backup;
    {
        TfrmSmallForm backup(*dm, outside(copy));
        backup.show();
        EXPECT_TRUE(backup.grab().save(screenshotFolder() + QStringLiteral("/TfrmSmallForm-backup.png")));
        backup.backupButton()->click();
        EXPECT_EQ(messages.last(), QStringLiteral("数据备份成功!"));
        EXPECT_EQ(backup.progress()->value(), 100);
        backup.backupButton()->click();
        EXPECT_EQ(messages.last(), QStringLiteral("该文件已经存在,请手工删除该文件,再进行备份?"));
    }
    EXPECT_TRUE(DatabaseBackup::verify(copy));
    ASSERT_TRUE(dm->db().execute(QStringLiteral("delete from baseinfo where flag = 4")));

    ProgramValues::current().CurrentModuleCode = ModuleCode::Restore;
    TfrmSmallForm restore(*dm, outside(copy));
    messages.answerNext(true);
    restore.restoreButton()->click();
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("数据恢复完毕!"))) << messages.last().toStdString();
    EXPECT_EQ(ended, 1);
    Database reopened;
    ASSERT_TRUE(reopened.openSqlite(dm->databaseFile()));
    EXPECT_EQ(reopened.scalar(QStringLiteral("select count(*) from baseinfo where flag = 4")).toInt(), 1);
}

TEST_F(AdminWindowsTest, ClearingAsksThePasswordAgainAndBacksUpFirst)
{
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
    const QStringList copies = QDir(dm->AppDir() + QStringLiteral("BackUp")).entryList({QStringLiteral("*.jbk")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    Database before;
    ASSERT_TRUE(before.openSqlite(QDir(dm->AppDir() + QStringLiteral("BackUp")).filePath(copies.first())));
    EXPECT_EQ(before.scalar(QStringLiteral("select count(*) from client_into")).toInt(), 1);
}

TEST_F(AdminWindowsTest, TheConsoleReportsWhatItRepaired)
{
    ASSERT_TRUE(dm->db().execute(QStringLiteral("delete from client_into")));
    ProgramValues::current().CurrentModuleCode = ModuleCode::Console;
    TfrmKzt window(*dm, [](const QString&) {});
    messages.answerNext(true);
    window.tidyButton()->click();
    EXPECT_EQ(window.progress()->value(), 9);
    EXPECT_TRUE(messages.last().contains(QStringLiteral("房屋入住标记：1 条"))) << messages.last().toStdString();
}
