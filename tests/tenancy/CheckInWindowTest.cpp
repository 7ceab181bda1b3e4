/*
 * Drives the check-in window TfrmRz and the correction window TfrmRz1 through their editors,
 * buttons and menus, with modal windows handled in callbacks and the message double giving the
 * answers to questions. The fixture registers the premises and tenancy windows, fixes the date at
 * 3 March 2024, and builds a vacant unit A#101 at 3100 a month with 3500 of deposits, an already
 * let unit B#202 and a tenant row 900. Results are checked in client_into and baseinfo, in the
 * unit register's grid and in the messages shown, and two tests save screenshots.
 */
#include "admin/EstateBuilder.h"
#include "UnitRegisterWindow.h"
#include "WindowTest.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/GridStyles.h"
#include "framework/Clock.h"
#include "premises/ui/PremisesWindows.h"
#include "tenancy/ui/TenancyWindows.h"
#include "tenancy/ui/TfrmRz.h"
#include "tenancy/ui/TfrmRz1.h"
#include "widgets/Printing.h"
#include "widgets/DataGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

class CheckInWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Clock::setFixed(QDate(2024, 3, 3));
        registerPremisesWindows(*dm, [](const QString&) {});
        registerTenancyWindows(*dm, [](const QString&) {});
        EstateBuilder build(dm->db());
        vacant = build.vacantUnit(QStringLiteral("A#101"));
        ASSERT_TRUE(dm->db().execute(QStringLiteral("update baseinfo set expand5 = '3100', expand4 = '3500', yj1 = 3000, "
                                                     "yj2 = 500, expand7 = 'A' where id = %1").arg(vacant)));
        EstateBuilder::LetUnit lease;
        lease.code = QStringLiteral("B#202");
        build.letUnit(lease);
        ASSERT_TRUE(dm->db().execute(QStringLiteral("insert into baseinfo (id, flag, name, expand3, expand4) values "
                                                    "(900, 2, '丙公司', '丙公司总部', '137')")));
        dm->settings().set(QStringLiteral("mrjz"), QStringLiteral("10"));
        dm->settings().set(QStringLiteral("ismoney"), QStringLiteral("0"));
    }
    void TearDown() override
    {
        Clock::reset();
        WindowTest::TearDown();
    }
    int vacant = 0;
};

TEST_F(CheckInWindowTest, ALetUnitIsRefusedAndAVacantOneIsCheckedIn)
{
    auto units = openUnitRegister(*dm);
    ASSERT_TRUE(units->units().locate(QStringLiteral("code"), QStringLiteral("B#202")));
    // A unit that is already let is refused with a message naming its code.
    units->startCheckIn();
    EXPECT_EQ(messages.last(), QStringLiteral("B#202房号已出租,请核对!"));

    ASSERT_TRUE(units->units().locate(QStringLiteral("id"), vacant));
    // This runs once the check-in window opens modally: the quarterly cycle is chosen through the
    // activated signal as a clerk's pick would send it, 5000 is received, and confirm is tried
    // twice.
    whenModalOpens([this](QWidget* window) {
        auto* checkIn = static_cast<TfrmRz*>(window);
        checkIn->checkIn().tenantChosen({900, QString(), QStringLiteral("丙公司"), QStringLiteral("丙公司总部"), QStringLiteral("137")});
        auto* cycle = static_cast<QComboBox*>(checkIn->editorOf(QStringLiteral("jzlx")));
        cycle->setCurrentText(QStringLiteral("季度交租"));
        emit cycle->activated(cycle->currentIndex());
        checkIn->tenancy().setField(QStringLiteral("hj"), 5000.0);
        checkIn->checkIn().receivedChanged();
        // The first no declines to save without meter prices, so confirm returns false and nothing
        // is written.
        messages.answerNext(false);
        EXPECT_FALSE(checkIn->confirm());
        EXPECT_EQ(messages.last(), CheckIn::NoMeterPrices) << "the unit has no meter prices";
        messages.answerNext(true);
        messages.answerNext(true); // and the receipt, please
        // Quarterly gives a first rent of 800 + 6200 = 7000, so 7000 + 3500 = 10500 is due, and
        // 5000 received leaves 5500.
        EXPECT_TRUE(checkIn->confirm());
    });
    QStringList printed;
    // The printer double collects each request's document name; it is unregistered again right
    // after the check-in.
    Printing::registerPrinter([&printed](const PrintRequest& request, QWidget*) { printed << request.document; });
    units->startCheckIn();
    EXPECT_EQ(count(QStringLiteral("select count(*) from client_into where fw_id = %1 and istrue = true and jzlx = "
                                   "'季度交租' and yjfy = 7000 and ysje = 10500 and yskye = 5500").arg(vacant)),
              1);
    EXPECT_EQ(messages.last(), QStringLiteral("入住登记已保存：A#101〈丙公司〉。是否打印入住收据？")) << "the clerk hears it is done";
    EXPECT_EQ(printed, QStringList{QStringLiteral("receipt")});
    Printing::registerPrinter({});
    ASSERT_TRUE(units->units().locate(QStringLiteral("id"), vacant));
    EXPECT_TRUE(units->units().flag(QStringLiteral("expand10")));
    // Column 2 of the register's grid shows the let style for the unit.
    EXPECT_EQ(units->grid()->model()->styleOf(units->units().currentRow(), 2), GridStyles::HighlightStyle3);
}

TEST_F(CheckInWindowTest, TheCorrectionOpenedFromTheRegisterListsThatUnitOnly)
{
    auto units = openUnitRegister(*dm);
    ASSERT_TRUE(units->units().locate(QStringLiteral("code"), QStringLiteral("B#202")));
    int listed = -1;
    int code = 0;
    // Values read while the correction window is open: its row count and the module code in force.
    whenModalOpens([&listed, &code](QWidget* window) {
        listed = static_cast<TfrmRz1*>(window)->tenancies().rowCount();
        code = ProgramValues::current().CurrentModuleCode;
    });
    for (QAction* action : units->menu()->actions()) {
        if (action->text() == QStringLiteral("查看入住合同并纠正"))
            action->trigger();
    }
    // Only B#202's tenancy is listed; the module code is 26 while the correction is open and back
    // to 14 once it closes.
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(code, 26);
    EXPECT_EQ(ProgramValues::current().CurrentModuleCode, 14);
}

TEST_F(CheckInWindowTest, ScreenshotOfAQuarterlyCheckIn)
{
    const SelectedUnit unit{vacant, QStringLiteral("A#101"), QStringLiteral("A101"), QStringLiteral("一号厂区")};
    // Neither tenant picker returns a choice, so the tenant comes only from tenantChosen.
    const auto nobody = [](QWidget*) { return std::optional<SelectedTenant>(); };
    TfrmRz window(*dm, unit, nobody, nobody, [](QWidget*) {});
    window.checkIn().tenantChosen({900, QString(), QStringLiteral("丙公司"), QStringLiteral("丙公司总部"), QStringLiteral("137")});
    window.tenancy().setField(QStringLiteral("jzlx"), QStringLiteral("季度交租"));
    window.checkIn().cycleChanged();
    // 10500 received is exactly the quarterly amount due, so the screenshot shows nothing
    // outstanding.
    window.tenancy().setField(QStringLiteral("hj"), 10500.0);
    window.checkIn().receivedChanged();
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().save(screenshotFolder() + QStringLiteral("/TfrmRz.png")));
}

TEST_F(CheckInWindowTest, TheCheckInRefusesTextAndNegativeAmountsOnSave)
{
    const SelectedUnit unit{vacant, QStringLiteral("A#101"), QStringLiteral("A101"), QStringLiteral("一号厂区")};
    const auto nobody = [](QWidget*) { return std::optional<SelectedTenant>(); };
    TfrmRz window(*dm, unit, nobody, nobody, [](QWidget*) {});
    window.show();
    window.checkIn().tenantChosen({900, QString(), QStringLiteral("丙公司"), QStringLiteral("丙公司总部"), QStringLiteral("137")});
    auto* received = static_cast<QLineEdit*>(window.editorOf(QStringLiteral("hj")));
    // Text typed straight into the received editor is checked on confirm: a negative amount and a
    // non-number each get their own message.
    received->setText(QStringLiteral("-5"));
    EXPECT_FALSE(window.confirm());
    EXPECT_EQ(messages.last(), QStringLiteral("财务实收金额不能为负数!"));
    received->setText(QStringLiteral("abc"));
    EXPECT_FALSE(window.confirm());
    EXPECT_EQ(messages.last(), QStringLiteral("输入不正确,请输入数值型!"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from client_into")), 1); // only the let unit's
}

TEST_F(CheckInWindowTest, APayDayOutOfRangeIsToldOnLeavingAndRecomputesNothing)
{
    const SelectedUnit unit{vacant, QStringLiteral("A#101"), QStringLiteral("A101"), QStringLiteral("一号厂区")};
    const auto nobody = [](QWidget*) { return std::optional<SelectedTenant>(); };
    TfrmRz window(*dm, unit, nobody, nobody, [](QWidget*) {});
    window.show();
    window.activateWindow();
    // Focus changes reach only an active window, and leaving the pay-day editor with Tab is what
    // runs its check.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QDate paidUntil = window.tenancy().date(QStringLiteral("zjyxq_zx"));
    auto* payDay = static_cast<QLineEdit*>(window.editorOf(QStringLiteral("jfdate")));
    payDay->setFocus();
    payDay->selectAll();
    QTest::keyClicks(payDay, QStringLiteral("35"));
    QTest::keyClick(payDay, Qt::Key_Tab);
    EXPECT_EQ(messages.last(), QStringLiteral("结算时间必须是0到31之间的整数（0表示月底结算）!"));
    // 35 is refused on leaving and the paid-until date stays as computed; 20 is accepted and moves
    // it.
    EXPECT_EQ(window.tenancy().date(QStringLiteral("zjyxq_zx")), paidUntil);

    payDay->setFocus();
    payDay->selectAll();
    QTest::keyClicks(payDay, QStringLiteral("20"));
    QTest::keyClick(payDay, Qt::Key_Tab);
    EXPECT_NE(window.tenancy().date(QStringLiteral("zjyxq_zx")), paidUntil);
}

TEST_F(CheckInWindowTest, TheCorrectionShowsTheWholeCompanyNameAndRefusesANegativeRent)
{
    const QString company = QStringLiteral("深圳市鹿鸣精密电子科技股份有限公司");
    // Puts the long company name on every tenancy row; the only one is B#202's.
    ASSERT_TRUE(dm->db().execute(QStringLiteral("update client_into set zkhname = '%1'").arg(company)));
    const auto nobody = [](QWidget*) { return std::optional<SelectedTenant>(); };
    ProgramValues::current().CurrentModuleCode = 26;
    TfrmRz1 window(*dm, QStringLiteral("B#202"), nobody);
    window.resize(1366, 700);
    window.show();
    QApplication::processEvents();
    auto* name = static_cast<QLineEdit*>(window.editorOf(QStringLiteral("zkhname")));
    EXPECT_EQ(name->text(), company);
    // At 1366 pixels wide, the whole name must fit in its editor with 8 pixels to spare.
    EXPECT_GT(name->contentsRect().width() - 8, name->fontMetrics().horizontalAdvance(company));
    EXPECT_TRUE(window.grab().save(screenshotFolder() + QStringLiteral("/TfrmRz1.png")));

    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("edit")), Qt::LeftButton);
    static_cast<QLineEdit*>(window.editorOf(QStringLiteral("fwzj")))->setText(QStringLiteral("-5"));
    // A negative rent is refused on save and the list stays in edit mode, so no negative rent
    // reaches the table.
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("save")), Qt::LeftButton);
    EXPECT_EQ(messages.last(), QStringLiteral("每月租金不能为负数!"));
    EXPECT_TRUE(window.tenancies().isEditing());
    EXPECT_EQ(count(QStringLiteral("select count(*) from client_into where fwzj < 0")), 0);
}

TEST_F(CheckInWindowTest, CancelAsksBeforeATypedCheckInIsDropped)
{
    const SelectedUnit unit{vacant, QStringLiteral("A#101"), QStringLiteral("A101"), QStringLiteral("一号厂区")};
    const auto nobody = [](QWidget*) { return std::optional<SelectedTenant>(); };
    TfrmRz window(*dm, unit, nobody, nobody, [](QWidget*) {});
    window.show();
    window.checkIn().tenantChosen({900, QString(), QStringLiteral("丙公司"), QStringLiteral("丙公司总部"), QStringLiteral("137")});
    auto* cancel = window.findChild<QPushButton*>(QStringLiteral("cancel"));
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    EXPECT_TRUE(window.isVisible()) << "asked, and the clerk cancelled the cancel";
    // Answering No to the three-way question drops the typed check-in: the window closes and no
    // tenancy is written for the unit.
    messages.threeWay.enqueue(Messages::Answer::No);
    cancel->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(count(QStringLiteral("select count(*) from client_into where fw_id = %1").arg(vacant)), 0);
}
