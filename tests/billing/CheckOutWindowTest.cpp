/*
 * Drives the check-out, supplementary payment, closed-bill correction and operation log windows
 * through their widgets against a test database, then checks the rows they leave behind. Each test
 * starts from the fixture: a clock fixed at 2024-04-10 09:30, the premises and billing windows
 * registered on the data module, and a printer hook that records each printed document's name. The
 * fixture also builds two units and one March meter reading for the let unit. Modal windows are
 * driven from inside their own event loop by whenOpens, which must be queued before the call that
 * opens them because that call blocks until the window closes. Confirmations are answered ahead of
 * time with messages.answerNext.
 */
#include "UnitRegisterWindow.h"
#include "WindowTest.h"
#include "admin/EstateBuilder.h"
#include "billing/ui/BillingWindows.h"
#include "billing/ui/ClosedBillsWindow.h"
#include "billing/ui/TfrmBfy.h"
#include "billing/ui/SupplementaryPaymentBox.h"
#include "billing/ui/TfrmSfTf.h"
#include "billing/ui/TfrmSfTf1.h"
#include "billing/ui/TfrmTf_sub.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/GridStyles.h"
#include "framework/AmountInWords.h"
#include "framework/Clock.h"
#include "premises/ui/PremisesWindows.h"
#include "shell/ui/TfrmLog.h"
#include "data/AuditTrail.h"
#include "runtime/ModuleCodes.h"
#include "widgets/DataGrid.h"
#include "widgets/ContextMenuKey.h"
#include "widgets/EnterNavigation.h"
#include "widgets/Printing.h"

#include <QComboBox>
#include <QTimer>
#include <QTableWidget>
#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTableView>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

namespace {
// Types into a box and leaves it, as a clerk does.
void typeInto(QWidget* box, const QString& text)
{
    // qobject_cast yields null for anything but a line edit, so the assert stops the helper before
    // keys go to the wrong kind of widget.
    auto* edit = qobject_cast<QLineEdit*>(box);
    ASSERT_NE(edit, nullptr);
    // Key clicks reach the edit only once its window is active and the edit holds focus; the wait
    // makes sure of that before typing.
    edit->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(edit->window()));
    edit->setFocus();
    // Selecting all first makes the typed text replace what the box held instead of being added to
    // it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // Tests read the window's record straight after this helper returns, so leaving the box with
    // Tab is the step they rely on to have the typed value taken in.
    QTest::keyClick(edit, Qt::Key_Tab);
}
} // namespace

// B#202 let to 甲公司 (deposit 2000, cold water read at 30 in March), and A#101 vacant; today is 2024-04-10.
class CheckOutWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Fixing the clock makes "this month" April 2024 for the bill lists and date checks below.
        Clock::setFixed(QDateTime(QDate(2024, 4, 10), QTime(9, 30)));
        registerPremisesWindows(*dm, [](const QString&) {});
        registerBillingWindows(*dm);
        // No real printing: every request's document name is appended to printed, which the tests
        // compare afterwards.
        Printing::registerPrinter([this](const PrintRequest& request, QWidget*) { printed << request.document; });
        EstateBuilder build(dm->db());
        vacant = build.vacantUnit(QStringLiteral("A#101"));
        EstateBuilder::LetUnit lease;
        lease.code = QStringLiteral("B#202");
        // The let unit starts owing 300, which the refund and payment figures below are worked out
        // from.
        lease.balance = 300;
        let = build.letUnit(lease);
        build.recordIssuedIds();
        // The cb row is the let unit's March reading, with 30 in ls; the check-out's reading
        // window shows that 30 as the previous cold-water reading.
        ASSERT_TRUE(dm->db().execute(QStringLiteral("insert into cb (id, fw_id, fw_code, lxr, thismonth, cbdatetime, istrue, isover, "
                                                    "rs, ls, df, mq) values (1, %1, 'B#202', '甲公司', 202403, '2024-03-31', true, "
                                                    "true, 10, 30, 300, 5)").arg(let)));
        dm->settings().set(QStringLiteral("ismoney"), QStringLiteral("0"));
        dm->settings().set(QStringLiteral("dy_tf"), QStringLiteral("1"));
    }
    void TearDown() override
    {
        // The printer hook's lambda captures this fixture, so it is cleared before the fixture
        // goes away.
        Printing::registerPrinter({});
        Clock::reset();
        WindowTest::TearDown();
    }
    // Runs `drive` on the modal window of that name once it is the active one.
    static void whenOpens(const QString& name, std::function<void(QWidget*)> drive)
    {
        // singleShot(0) runs the check from the event loop, including the nested loop a modal exec
        // starts, so it runs while the caller is still blocked inside that exec.
        QTimer::singleShot(0, [name, drive] {
            QWidget* modal = QApplication::activeModalWidget();
            // If no modal window or a different one is active yet, the check queues itself again
            // for the next pass; it keeps polling until a window with that object name appears.
            if (!modal || modal->objectName() != name) {
                whenOpens(name, drive);
                return;
            }
            drive(modal);
        });
    }

    // Ids the builder gave the vacant and the let unit, used with locate to move the register's
    // current row.
    int vacant = 0;
    int let = 0;
    QStringList printed;
};

TEST_F(CheckOutWindowTest, TheUnitRegisterChecksOutALetUnitAfterItsFinalReadings)
{
    auto units = openUnitRegister(*dm);
    ASSERT_TRUE(units->units().locate(QStringLiteral("id"), vacant));
    units->startCheckOut();
    // A vacant unit cannot be checked out; the register only reports it and opens nothing.
    EXPECT_EQ(messages.last(), QStringLiteral("A#101房号还没出租，请核对!"));

    ASSERT_TRUE(units->units().locate(QStringLiteral("id"), let));
    // Answers yes to the confirmation asked before the reading window opens.
    messages.answerNext(true);
    // Queued before startCheckOut because that call does not return until every window it opens
    // has closed.
    whenOpens(QStringLiteral("TfrmTf_sub"), [this](QWidget* window) {
        auto* readings = static_cast<TfrmTf_sub*>(window);
        EXPECT_EQ(readings->previousBox(1)->text(), QStringLiteral("30"));
        // A letter O instead of a zero: ok must refuse it with a message that starts with the ls
        // setting's text, and the window stays open.
        readings->finalBox(1)->setText(QStringLiteral("4O"));
        readings->findChild<QPushButton*>(QStringLiteral("ok"))->click();
        EXPECT_TRUE(messages.last().startsWith(dm->setting(QStringLiteral("ls")) + QStringLiteral("现刻度"))) << messages.last().toStdString();
        readings->finalBox(1)->setText(QStringLiteral("40"));
        // ok opens the check-out window modally, so its driver is queued before ok is clicked the
        // second time.
        whenOpens(QStringLiteral("TfrmSfTf"), [](QWidget* opened) {
            auto* checkOut = static_cast<TfrmSfTf*>(opened);
            // 2000 deposit − 300 balance − 42 cold water (10 at 4.2)
            EXPECT_DOUBLE_EQ(checkOut->record().number(QStringLiteral("tfje")), 1658);
            // Entering 500 of rent due in thfz lowers the refund by the same amount: 1658 − 500 =
            // 1158.
            typeInto(checkOut->editorOf(QStringLiteral("thfz")), QStringLiteral("500"));
            EXPECT_DOUBLE_EQ(checkOut->record().number(QStringLiteral("tfje")), 1158);
            checkOut->resize(1180, 640);
            EXPECT_TRUE(checkOut->grab().save(screenshotFolder() + QStringLiteral("/TfrmSfTf.png")));
            // Confirming saves the check-out and closes this window, after which the reading
            // window's exec returns as well.
            checkOut->confirmButton()->click();
        });
        readings->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    units->startCheckOut();

    // Exactly one document, the check-out slip, was printed.
    EXPECT_EQ(printed, QStringList{QStringLiteral("Check-out")});
    // The stored check-out keeps the refund and both cold-water readings: 40 final, 30 previous.
    EXPECT_TRUE(rowIs(QStringLiteral("select * from tf where fw_id = %1").arg(let), {{"tfje", 1158}, {"lskd", 40}, {"upls", 30}}));
    ASSERT_TRUE(units->units().locate(QStringLiteral("id"), let));
    // After check-out the let unit's expand10 flag is expected to be false.
    EXPECT_FALSE(units->units().flag(QStringLiteral("expand10")));
}

TEST_F(CheckOutWindowTest, ClosingTheReadingWindowCancelsTheCheckOut)
{
    auto units = openUnitRegister(*dm);
    ASSERT_TRUE(units->units().locate(QStringLiteral("id"), let));
    // Closing the reading window instead of pressing ok must abandon the whole check-out.
    whenOpens(QStringLiteral("TfrmTf_sub"), [](QWidget* window) { window->close(); });
    messages.answerNext(true);
    units->startCheckOut();
    // No check-out row is written and the let unit's tenancy is still current.
    EXPECT_EQ(count(QStringLiteral("select count(*) from tf")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from client_into where istrue = true and fw_id = %1").arg(let)), 1);
}

TEST_F(CheckOutWindowTest, ACollectedRentBillIsCorrectedWithItsAmountInWordsAndLogged)
{
    // Three closed bills: March and April for the let unit, and April for the vacant unit with
    // istrue false; bill 50 was due 800 with 500 paid, leaving 300 in yskye.
    ASSERT_TRUE(dm->db().execute(QStringLiteral(
        "insert into cb_zj (id, fw_id, fw_code, lxr, thismonth, isover, istrue, fwzj, ysje, ssje, dxze, cldate, yskye, kh_id) values "
        "(49, %1, 'B#202', '甲公司', 202403, true, true, 500, 500, 500, '伍佰元整', '2024-03-05', 0, null), "
        "(50, %1, 'B#202', '甲公司', 202404, true, true, 500, 800, 500, '伍佰元整', '2024-04-05', 300, "
        "(select kh_id from client_into where istrue = true and fw_id = %1)), "
        "(51, %2, 'A#101', '乙公司', 202404, true, false, 800, 800, 800, '捌佰元整', '2024-04-06', 0, null)")
                                     .arg(let)
                                     .arg(vacant)));
    // The window takes its mode from the current module code, so the code is set before it is
    // built.
    ProgramValues::current().CurrentModuleCode = ModuleCode::RentCorrection;
    TfrmSf2 window(*dm);
    window.show();
    // With today in April, only the two 202404 bills, 50 and 51, are listed.
    EXPECT_EQ(window.records().rowCount(), 2) << "this month's closed bills";
    ASSERT_TRUE(window.records().locate(QStringLiteral("id"), 51));
    // Reads the background colour the grid's model gives the first cell of bill 51's row.
    const QColor checkedOut = window.findChild<DataGrid*>()->model()->data(window.findChild<DataGrid*>()->model()->index(window.records().currentRow(), 0),
                                                                           Qt::BackgroundRole)
                                  .value<QColor>();
    // Bill 51, whose istrue is false, is expected to be drawn in HighlightStyle2.
    EXPECT_EQ(checkedOut, GridStyles::background(GridStyles::HighlightStyle2));

    ASSERT_TRUE(window.records().locate(QStringLiteral("id"), 50));
    window.button(QStringLiteral("编辑"))->click();
    ASSERT_TRUE(window.editorBox()->isEnabled());
    // Corrects paid on bill 50 from 500 to 450.
    typeInto(window.editorOf(QStringLiteral("ssje")), QStringLiteral("450"));
    window.resize(1366, 700);
    EXPECT_TRUE(window.grab().save(screenshotFolder() + QStringLiteral("/TfrmSf2.png")));
    // Answering no to the save confirmation keeps the record open for editing.
    messages.answerNext(false);
    window.button(QStringLiteral("保存"))->click();
    EXPECT_EQ(messages.last(), QStringLiteral("确定要保存对 B#202〈甲公司〉这条记录的纠正吗？"));
    EXPECT_TRUE(window.editorBox()->isEnabled()) << "not saved: still being edited";
    messages.answerNext(true);
    window.button(QStringLiteral("保存"))->click();
    EXPECT_FALSE(window.editorBox()->isEnabled());
    // The remainder is worked out again as due minus paid, 800 − 450 = 350, and the amount in
    // words follows the new 450; due stays 800.
    EXPECT_TRUE(rowIs(QStringLiteral("select * from cb_zj where id = 50"),
                      {{"ssje", 450}, {"ysje", 800}, {"yskye", 350}, {"dxze", AmountInWords(450)}}));
    EXPECT_TRUE(rowIs(QStringLiteral("select * from baseinfo where id = %1").arg(let), {{"yskye", 350}}))
        << "the unit owes what the corrected bill leaves";
    EXPECT_EQ(qobject_cast<QLineEdit*>(window.editorOf(QStringLiteral("yskye")))->text(), QStringLiteral("350"));
    // Exactly one log row records the correction of bill 50.
    EXPECT_EQ(count(QStringLiteral("select count(*) from log where tablename = 'cb_zj' and record_id = 50")), 1);

    // Leaving this month's filter lists all three closed bills.
    window.button(QStringLiteral("全部数据"))->click();
    EXPECT_EQ(window.records().rowCount(), 3);
}

TEST_F(CheckOutWindowTest, ShiftF10OpensTheGridsMenuAtTheCurrentRow)
{
    // Installed on the application so it sees the key press whichever widget has focus.
    ContextMenuKey shiftF10;
    QApplication::instance()->installEventFilter(&shiftF10);
    ASSERT_TRUE(dm->db().execute(QStringLiteral("insert into tf (id, fw_id, fw_code, tfdate, cldate, yj, tfje) values (7, %1, 'B#202', "
                                                "'2024-04-01', '2024-04-01', 2000, 1700)")
                                     .arg(let)));
    TfrmSfTf1 window(*dm);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* grid = window.findChild<QTableView*>();
    grid->setFocus();
    // Shift+F10 on the focused grid is expected to show the window's context menu.
    QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(window.menu()->isVisible());
    // The menu is closed before the filter is removed so no popup outlives the window.
    window.menu()->close();
    QApplication::instance()->removeEventFilter(&shiftF10);
}

TEST_F(CheckOutWindowTest, ASupplementaryPaymentFromTheUnitRegisterLeavesTheRestOnTheUnit)
{
    auto units = openUnitRegister(*dm);
    ASSERT_TRUE(units->units().locate(QStringLiteral("id"), vacant));
    // The first action of the register's menu is the supplementary payment; on a vacant unit it is
    // refused with a message.
    units->menu()->actions().first()->trigger();
    EXPECT_EQ(messages.last(), QStringLiteral("A#101房号还没出租，不能补交费用，请核对！"));

    ASSERT_TRUE(units->units().locate(QStringLiteral("id"), let));
    whenOpens(QStringLiteral("TfrmBfy1"), [this](QWidget* window) {
        auto* payment = static_cast<TfrmBfy1*>(window);
        // The payment window opens with the unit's whole 300 balance as the amount; the shown
        // messages are streamed to help when it does not.
        EXPECT_DOUBLE_EQ(payment->payments().number(QStringLiteral("hj")), 300) << messages.shown.join(QLatin1Char('|')).toStdString();
        // Paying 200 of it leaves 300 − 200 = 100 in yskye.
        typeInto(payment->editorBox()->editorOf(QStringLiteral("hj")), QStringLiteral("200"));
        EXPECT_DOUBLE_EQ(payment->payments().number(QStringLiteral("yskye")), 100);
        EXPECT_TRUE(payment->grab().save(screenshotFolder() + QStringLiteral("/TfrmBfy1.png")));
        payment->saveButton()->click();
    });
    units->menu()->actions().first()->trigger();
    EXPECT_EQ(printed, QStringList{QStringLiteral("bfy")});
    EXPECT_TRUE(rowIs(QStringLiteral("select * from baseinfo where id = %1").arg(let), {{"yskye", 100}}));
    // The payment row keeps both what was paid and the balance before it, 300, which the
    // correction below works from.
    EXPECT_TRUE(rowIs(QStringLiteral("select * from bfy where fw_id = %1").arg(let), {{"hj", 200}, {"up_yskye", 300}}));
    EXPECT_EQ(units->units().integer(QStringLiteral("id")), let) << "the register stays on the unit it was on";
    // Declining the check-out confirmation leaves the tenancy current.
    messages.answerNext(false);
    units->startCheckOut();
    EXPECT_EQ(messages.last(), QStringLiteral("确定要为 B#202〈甲公司〉办理退房吗？"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from client_into where istrue = true and fw_id = %1").arg(let)), 1);

    // The chooser gives no unit; the list here is used only to browse and correct stored payments.
    TfrmBfy list(*dm, [](QWidget*) { return std::optional<SelectedUnit>(); });
    list.show();
    EXPECT_EQ(list.payments().rowCount(), 1);
    // A correction of the payment is saved only once the clerk says yes to the unit and tenant named.
    list.button(QStringLiteral("编辑"))->click();
    typeInto(list.editorBox()->editorOf(QStringLiteral("hj")), QStringLiteral("250"));
    messages.answerNext(false);
    list.button(QStringLiteral("保存"))->click();
    EXPECT_EQ(messages.last(), QStringLiteral("确定要保存对 B#202〈甲公司〉这条记录的纠正吗？"));
    // After no, the stored payment is still 200.
    EXPECT_TRUE(rowIs(QStringLiteral("select * from bfy where fw_id = %1").arg(let), {{"hj", 200}}));
    messages.answerNext(true);
    // Once confirmed, the remainder is worked out again from the 300 before: 300 − 250 = 50, and
    // the unit's balance follows it.
    list.button(QStringLiteral("保存"))->click();
    EXPECT_TRUE(rowIs(QStringLiteral("select * from bfy where fw_id = %1").arg(let), {{"hj", 250}, {"yskye", 50}}));
    EXPECT_TRUE(rowIs(QStringLiteral("select * from baseinfo where id = %1").arg(let), {{"yskye", 50}}));

    // A start of May 1 lies after the end date, so the search is refused with a message and the
    // list keeps its one row.
    list.fromBox()->setDate(QDate(2024, 5, 1));
    list.button(QStringLiteral("查询显示"))->click();
    EXPECT_EQ(messages.last(), QStringLiteral("开始日期不能大于结束日期"));
    EXPECT_EQ(list.payments().rowCount(), 1);
    list.resize(1366, 700);
    EXPECT_TRUE(list.grab().save(screenshotFolder() + QStringLiteral("/TfrmBfy.png")));
}

TEST_F(CheckOutWindowTest, TheCheckOutCorrectionListsEditsAndReprints)
{
    // A stored check-out of the let unit refunding 1700 of a 2000 deposit.
    ASSERT_TRUE(dm->db().execute(QStringLiteral("insert into tf (id, fw_id, fw_code, glc, lxr, tfdate, cldate, yj, tfje, dxze) values "
                                                "(7, %1, 'B#202', '一号厂区', '甲公司', '2024-04-01', '2024-04-01', 2000, 1700, '壹仟柒佰元整')")
                                     .arg(let)));
    ProgramValues::current().CurrentModuleCode = ModuleCode::CheckOutCorrection;
    TfrmSfTf1 window(*dm);
    window.show();
    ASSERT_EQ(window.records().rowCount(), 1);
    // Reprinting the slip sends one check-out document to the printer hook.
    window.button(QStringLiteral("补打退房单"))->click();
    EXPECT_EQ(printed, QStringList{QStringLiteral("Check-out")});
    window.button(QStringLiteral("编辑"))->click();
    // Entering 400 in wyj brings the refund from the stored 1700 down to 1600 before saving.
    typeInto(window.editorOf(QStringLiteral("wyj")), QStringLiteral("400"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(window.editorOf(QStringLiteral("tfje")))->text(), QStringLiteral("1600"))
        << "the refund follows what is taken from the deposit";
    window.resize(1366, 700);
    EXPECT_TRUE(window.grab().save(screenshotFolder() + QStringLiteral("/TfrmSfTf1.png")));
    messages.answerNext(true);
    window.button(QStringLiteral("保存"))->click();
    // Saving rewrites the amount in words from the new refund and logs the change 1700.00 →
    // 1600.00 in one memo.
    EXPECT_EQ(dm->db().scalar(QStringLiteral("select dxze from tf where id = 7")).toString(), AmountInWords(1600));
    EXPECT_EQ(count(QStringLiteral("select count(*) from log where tablename = 'tf' and memo like '%退房金额 1700.00 → 1600.00%'")), 1);
    messages.answerNext(true);
    // The deletion confirmation names the unit and tenant; after yes the row is gone, but the
    // tenancy stays current.
    window.button(QStringLiteral("删除"))->click();
    EXPECT_EQ(messages.last(), QStringLiteral("是否要删除该退房信息：B#202〈甲公司〉？"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from tf")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from client_into where fw_id = %1 and istrue = true").arg(let)), 1)
        << "deleting a check-out restores nothing";
}

TEST_F(CheckOutWindowTest, TheOperationLogFiltersItsRowsShowsTheChainAndOpensARowsRecord)
{
    // The lowest tenancy id, which the check-in log entry below points at.
    const QVariant tenancy = dm->db().scalar(QStringLiteral("select min(id) from client_into"));
    // AuditTrail stamps each entry from the clock, so the clock is set to the entry's time before
    // each append.
    const auto logAt = [this](const QDateTime& at, const char* who, const QString& kind, const char* unit, const QString& table,
                              const QVariant& id) {
        Clock::setFixed(at);
        ASSERT_TRUE(AuditTrail::append(dm->db(), QString::fromUtf8(who),
                                       {kind, kind + QStringLiteral(" ") + QString::fromUtf8(unit), QString::fromUtf8(unit), {}, 450.0, table, id}));
    };
    logAt(QDateTime(QDate(2024, 4, 9), QTime(10, 0)), "管理员", AuditTrail::Kind::Correction, "B#202", QStringLiteral("cb_zj"), 50);
    logAt(QDateTime(QDate(2024, 4, 10), QTime(8, 0)), "出纳", AuditTrail::Kind::CheckIn, "A#101", QStringLiteral("client_into"), tenancy);
    // The February entry is more than a month before today and drops out of the default view.
    logAt(QDateTime(QDate(2024, 2, 1), QTime(8, 0)), "出纳", AuditTrail::Kind::Deletion, "A#101", QStringLiteral("tf"), 4);
    // Today moves to 9:00, after all three entries.
    Clock::setFixed(QDateTime(QDate(2024, 4, 10), QTime(9, 0)));
    TfrmLog window(*dm);
    window.resize(1200, 640);
    window.show();
    // The default range lists only the two April entries, newest first, while the chain check
    // covers all three stored rows.
    EXPECT_EQ(window.entries().rowCount(), 2) << "the last month";
    EXPECT_EQ(window.entries().text(QStringLiteral("oprname")), QStringLiteral("出纳")) << "newest first";
    EXPECT_EQ(window.chainLabel()->text(), QStringLiteral("操作日志完整：已核对 3 条记录。"));
    // The operator filter matches part of a name, leaving only the correction.
    window.operatorBox()->setText(QStringLiteral("管理"));
    window.searchButton()->click();
    ASSERT_EQ(window.entries().rowCount(), 1);
    EXPECT_EQ(window.entries().text(QStringLiteral("kind")), AuditTrail::Kind::Correction);
    window.operatorBox()->clear();
    // The unit filter matches lower case and part of the code; with the start moved to January,
    // the February deletion is listed too, giving the two A#101 entries.
    window.unitBox()->setText(QStringLiteral("a#1"));
    window.fromBox()->setDate(QDate(2024, 1, 1));
    window.searchButton()->click();
    EXPECT_EQ(window.entries().rowCount(), 2);
    window.kindBox()->setCurrentText(AuditTrail::Kind::CheckIn);
    window.searchButton()->click();
    ASSERT_EQ(window.entries().rowCount(), 1);

    // A double-click opens the record the row is about, as it is stored now.
    QString shownRecord;
    // The double-click opens a modal dialog; this queued call reads its fields table into
    // name=value; pairs and accepts the dialog.
    QTimer::singleShot(0, &window, [&shownRecord] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        const auto* fields = dialog->findChild<QTableWidget*>(QStringLiteral("fields"));
        for (int row = 0; row < fields->rowCount(); ++row)
            shownRecord += fields->item(row, 0)->text() + QLatin1Char('=') + fields->item(row, 1)->text() + QLatin1Char(';');
        dialog->accept();
    });
    auto* grid = window.findChild<QTableView*>();
    const QRect cell = grid->visualRect(grid->model()->index(0, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    // The single click selects the row before the double-click opens it.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    // The check-in entry points at the tenancy by id, and the dialog shows that row as stored now,
    // here the let unit's, under column captions rather than raw field names.
    EXPECT_TRUE(shownRecord.contains(QStringLiteral("房号=B#202;"))) << shownRecord.toStdString();
    EXPECT_TRUE(shownRecord.contains(QStringLiteral("客户名称=甲公司;"))) << shownRecord.toStdString();
    EXPECT_FALSE(shownRecord.contains(QStringLiteral("fw_id"))) << shownRecord.toStdString();

    // A row changed behind the program's back shows in red above the rows.
    ASSERT_TRUE(dm->db().execute(QStringLiteral("update log set amount = 45 where oprname = '管理员'")));
    // The first stored entry's amount was changed, so the chain check fails and names record 1.
    window.searchButton()->click();
    EXPECT_TRUE(window.chainLabel()->text().startsWith(QStringLiteral("操作日志被改动：第 1 号记录"))) << window.chainLabel()->text().toStdString();
    // Index 0 clears the kind filter so the screenshot shows every entry in range.
    window.kindBox()->setCurrentIndex(0);
    window.searchButton()->click();
    EXPECT_TRUE(window.grab().save(screenshotFolder() + QStringLiteral("/TfrmLog.png")));
}

TEST_F(CheckOutWindowTest, TheCheckOutIsFilledInByKeyboardAndTheRefundFollows)
{
    // Makes Return move focus to the next box, as the clerk types.
    EnterNavigation enterMovesFocus;
    qApp->installEventFilter(&enterMovesFocus);
    const SelectedUnit unit{let, QStringLiteral("B#202"), {}, QStringLiteral("一号厂区")};
    // The window is built directly from the unit's last reading, with each meter's final reading
    // set equal to its previous one, so no water is charged.
    const auto last = CheckOut::lastReading(dm->db(), let);
    ASSERT_TRUE(last);
    CheckOut::FinalMeters meters{};
    for (int slot = 0; slot < CheckOut::MeterCount; ++slot)
        meters[slot].previous = meters[slot].reading = last->readings[slot];
    TfrmSfTf window(*dm, unit, *last, meters);
    QStringList labels;
    for (const QLabel* label : window.findChildren<QLabel*>())
        labels << label->text();
    // The labels must name the tenant and contact person and must not use the other caption.
    EXPECT_TRUE(labels.contains(QStringLiteral("客户名称：")) && labels.contains(QStringLiteral("联系人：")) &&
                !labels.contains(QStringLiteral("对应企业：")))
        << "the tenant and the contact person under the names the check-in gave them";
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget* rentDue = window.editorOf(QStringLiteral("thfz"));
    // The window opens with focus on thfz.
    ASSERT_EQ(window.focusWidget(), rentDue) << "the window opens on 应收房租";
    QTest::keyClicks(rentDue, QStringLiteral("200"));
    // Return moves focus to wyj and takes the 200 in, so the refund becomes 2000 − 300 − 200 =
    // 1500.
    QTest::keyClick(rentDue, Qt::Key_Return);
    EXPECT_EQ(window.focusWidget(), window.editorOf(QStringLiteral("wyj")));
    EXPECT_DOUBLE_EQ(window.record().number(QStringLiteral("tfje")), 2000 - 300 - 200);
    QTest::keyClicks(window.editorOf(QStringLiteral("wyj")), QStringLiteral("50"));
    // A further 50 in wyj lowers the refund to 1450.
    QTest::keyClick(window.editorOf(QStringLiteral("wyj")), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(window.record().number(QStringLiteral("tfje")), 2000 - 300 - 200 - 50);
    qApp->removeEventFilter(&enterMovesFocus);
}
