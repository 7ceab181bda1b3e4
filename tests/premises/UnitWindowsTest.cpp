/*
 * Drives the unit register window TfrmFw and two related windows, TfrmYskbg and TfrmFwsx, through
 * QTest mouse and key events on a test database. Each test then checks widget state, the messages
 * raised and the rows written. openRegister sets the module code, builds the register with a
 * callback that records action names, and waits until the window is active so focus and key events
 * reach it. type replaces an editor's whole text, and leave tabs out of it so the rules run on
 * leaving a box can fill the derived boxes. Answers queued on messages before a click or key
 * choose how a prompt raised during it is answered.
 */
#include "admin/EstateBuilder.h"
#include "WindowTest.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "framework/Clock.h"
#include "premises/ui/TfrmFw.h"
#include "premises/ui/TfrmFwsx.h"
#include "tenancy/ui/TfrmYskbg.h"
#include "widgets/DataGrid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

class UnitWindowsTest : public WindowTest {
protected:
    // Returns a shown, active register whose action callback appends each action name to
    // actionsRun.
    std::unique_ptr<TfrmFw> openRegister()
    {
        ProgramValues::current().CurrentModuleCode = 14;
        auto window = std::make_unique<TfrmFw>(*dm, [this](const QString& action) { actionsRun << action; });
        window->show();
        window->activateWindow();
        // EXPECT rather than ASSERT, so a window that never becomes active records a failure but
        // the window is still returned.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }
    // The cast assumes the editor is a QLineEdit. Selecting all first makes the typed text replace
    // the old contents rather than add to them, and sendKeyEvent with Key_unknown delivers the
    // whole string as the text of a single key press.
    static void type(QWidget* editor, const QString& text)
    {
        auto* edit = static_cast<QLineEdit*>(editor);
        edit->setFocus();
        edit->selectAll();
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text, Qt::NoModifier);
    }
    // Focus is set first so the Tab press leaves this editor, and the focus loss runs whatever the
    // window does on leaving the box.
    static void leave(QWidget* editor)
    {
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_Tab);
    }
    // Action names in the order the register's buttons asked for them; tests compare the whole
    // list, so order matters.
    QStringList actionsRun;
};

TEST_F(UnitWindowsTest, AddingAUnitThroughTheWindowAppliesTheFieldRules)
{
    auto window = openRegister();
    // While a new unit is being added, the editors are live and the grid and the first menu action
    // are locked.
    QTest::mouseClick(window->button(QStringLiteral("新增房间")), Qt::LeftButton);
    EXPECT_TRUE(window->editorBox()->isEnabled());
    EXPECT_FALSE(window->grid()->isEnabled());
    EXPECT_FALSE(window->menu()->actions().first()->isEnabled());
    // expand7 is picked before code is typed; the expected display text A205 and stored code A#205
    // depend on both.
    static_cast<QComboBox*>(window->editorOf(QStringLiteral("expand7")))->setCurrentIndex(0);
    leave(window->editorOf(QStringLiteral("expand7")));
    type(window->editorOf(QStringLiteral("code")), QStringLiteral("205"));
    leave(window->editorOf(QStringLiteral("code")));
    static_cast<QComboBox*>(window->editorOf(QStringLiteral("expand8")))->setCurrentText(QStringLiteral("仓库"));
    type(window->editorOf(QStringLiteral("expand1")), QStringLiteral("50"));
    type(window->editorOf(QStringLiteral("expand2")), QStringLiteral("20"));
    // With area 50, expand2 20 and ckzj 2, the expected expand5 of 1000 matches 50 × 20 and
    // expand13 of 100 matches 50 × 2.
    type(window->editorOf(QStringLiteral("ckzj")), QStringLiteral("2"));
    leave(window->editorOf(QStringLiteral("ckzj")));
    type(window->editorOf(QStringLiteral("yj1")), QStringLiteral("3000"));
    type(window->editorOf(QStringLiteral("yj2")), QStringLiteral("500"));
    // Leaving yj2 fills the total: 3000 + 500 gives the 3500 checked in expand4.
    leave(window->editorOf(QStringLiteral("yj2")));
    EXPECT_EQ(static_cast<QLineEdit*>(window->editorOf(QStringLiteral("expand5")))->text(), QStringLiteral("1000"));
    EXPECT_EQ(static_cast<QLineEdit*>(window->editorOf(QStringLiteral("expand13")))->text(), QStringLiteral("100"));
    EXPECT_EQ(static_cast<QLineEdit*>(window->editorOf(QStringLiteral("expand4")))->text(), QStringLiteral("3500"));
    EXPECT_EQ(static_cast<QLineEdit*>(window->editorOf(QStringLiteral("dxze")))->text(), QStringLiteral("A205"));
    QTest::mouseClick(window->button(QStringLiteral("保存")), Qt::LeftButton);
    // Any message shown during the save is joined into the failure text, so a refused save says
    // why.
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(window->editorBox()->isEnabled());
    // One query checks every saved value at once; expand13 is compared as a number and the other
    // fields as text.
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 4 and code = 'A#205' and fwlx = '仓库' and "
                                   "expand5 = '1000' and expand13 = 100 and expand4 = '3500' and expand18 = '房屋出租'")),
              1);
}

TEST_F(UnitWindowsTest, MinimumUsageAndLossRateCanBeHidden)
{
    {
        // Scoped so the first register is destroyed before the settings change and the second one
        // is built.
        auto window = openRegister();
        EXPECT_NE(window->findChild<QLineEdit*>(QStringLiteral("sbsl3")), nullptr);
        EXPECT_NE(window->findChild<QLineEdit*>(QStringLiteral("shl3")), nullptr);
    }
    // With is_zd and is_sh set to 0, the sbsl3 and shl3 boxes are not created and no grid column
    // starting with sbsl or shl remains.
    dm->settings().set(QStringLiteral("is_zd"), QStringLiteral("0"));
    dm->settings().set(QStringLiteral("is_sh"), QStringLiteral("0"));
    auto window = openRegister();
    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("sbsl3")), nullptr);
    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("shl3")), nullptr);
    for (const GridColumn& column : window->grid()->model()->gridColumns())
        EXPECT_FALSE(column.field.startsWith(QStringLiteral("sbsl")) || column.field.startsWith(QStringLiteral("shl")))
            << column.field.toStdString();
}

TEST_F(UnitWindowsTest, TheBuildingButtonRunsItsActionAndSearchFilters)
{
    EstateBuilder build(dm->db());
    // A default lease plus one vacant unit B#9 gives the two rows checked below.
    build.letUnit({});
    build.vacantUnit(QStringLiteral("B#9"));
    auto window = openRegister();
    EXPECT_EQ(window->units().rowCount(), 2);
    QTest::mouseClick(window->button(QStringLiteral("房屋楼栋")), Qt::LeftButton);
    QTest::mouseClick(window->button(QStringLiteral("基本设置")), Qt::LeftButton);
    // Each button reports its own action through the callback, in click order.
    EXPECT_EQ(actionsRun, (QStringList{QStringLiteral("act_base_add"), QStringLiteral("act_start_system")}));
    // A name no unit has in search box 2 leaves the grid with zero rows after 查询显示.
    window->searchEdit(2)->setText(QStringLiteral("没有这个人"));
    QTest::mouseClick(window->button(QStringLiteral("查询显示")), Qt::LeftButton);
    EXPECT_EQ(window->units().rowCount(), 0);
    // 闲置房 lists only vacant units, so B#9 is the current row.
    QTest::mouseClick(window->button(QStringLiteral("闲置房")), Qt::LeftButton);
    EXPECT_EQ(window->units().text(QStringLiteral("code")), QStringLiteral("B#9"));
}

TEST_F(UnitWindowsTest, TheForcedChangeRewritesBalanceDatesAndCycle)
{
    EstateBuilder build(dm->db());
    const int unit = build.letUnit({});
    // The window is opened on A#101; exactly one row must load, which ties it to the code of the
    // default lease built above.
    TfrmYskbg window(*dm, QStringLiteral("A#101"));
    window.show();
    ASSERT_EQ(window.units().rowCount(), 1);
    EXPECT_EQ(window.cycleBox()->currentText(), QStringLiteral("月交租"));
    QTest::mouseClick(window.button(QStringLiteral("编辑")), Qt::LeftButton);
    auto* balance = window.findChild<QLineEdit*>(QStringLiteral("yskye"));
    // Text in the balance box is refused on save with the numeric-input message.
    balance->setText(QStringLiteral("abc"));
    QTest::mouseClick(window.button(QStringLiteral("保存")), Qt::LeftButton);
    EXPECT_EQ(messages.last(), QStringLiteral("输入不正确,请输入数值型!"));
    // The answer is queued before Escape because the save prompt appears during the key press;
    // Cancel keeps the record in edit mode.
    messages.threeWay.enqueue(Messages::Answer::Cancel);
    QTest::keyClick(balance, Qt::Key_Escape);
    EXPECT_EQ(messages.last(), QStringLiteral("数据已修改，是否保存？"));
    EXPECT_TRUE(window.units().isEditing());
    // Fields are set on the dataset directly, bypassing the editors, so only the save path is
    // under test.
    window.units().setField(QStringLiteral("yskye"), 250.0);
    window.units().setField(QStringLiteral("zjyxq"), QDate(2024, 6, 15));
    window.cycleBox()->setCurrentText(QStringLiteral("季度交租"));
    QTest::mouseClick(window.button(QStringLiteral("保存")), Qt::LeftButton);
    // The save writes the balance and the paid-until date to baseinfo, and the rent cycle to the
    // tenancy's current client_into row.
    EXPECT_TRUE(rowIs(QStringLiteral("select * from baseinfo where id = %1").arg(unit), {{"yskye", 250}, {"zjyxq", QDate(2024, 6, 15)}}));
    EXPECT_TRUE(rowIs(QStringLiteral("select * from client_into where fw_id = %1 and istrue = true").arg(unit),
                      {{"jzlx", QStringLiteral("季度交租")}}));
}

TEST_F(UnitWindowsTest, OrderNumbersAreSavedAsTheyAreTyped)
{
    EstateBuilder build(dm->db());
    build.vacantUnit(QStringLiteral("first"));
    const int second = build.vacantUnit(QStringLiteral("second"));
    TfrmFwsx window(*dm);
    window.show();
    QAbstractItemModel* model = window.view()->model();
    // Column 3 holds the order number. Here count returns the scalar bm_id itself, so 0 shows the
    // typed 0 was saved.
    ASSERT_TRUE(model->setData(model->index(1, 3), QStringLiteral("0"), Qt::EditRole));
    EXPECT_EQ(count(QStringLiteral("select bm_id from baseinfo where id = %1").arg(second)), 0);
    EXPECT_FALSE(model->setData(model->index(0, 3), QStringLiteral("abc"), Qt::EditRole));
    EXPECT_EQ(messages.last(), QStringLiteral("输入不正确,请输入数值型!"));
    // Confirms the prompt raised by clearing, after which every unit's order number becomes 9999.
    messages.answerNext(true);
    // The clear button is found by its caption, since it is looked up without an object name.
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("清除全部顺序序号"))
            QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 4 and bm_id = 9999")), 2);
}

TEST_F(UnitWindowsTest, ScreenshotsOfTheRegisterInBrowseAndEditMode)
{
    // A fixed date keeps the paid-until dates and any day counts in the screenshots the same on
    // every run.
    Clock::setFixed(QDate(2024, 4, 10));
    EstateBuilder build(dm->db());
    EstateBuilder::LetUnit lease;
    for (int i = 1; i <= 6; ++i) {
        lease.code = QStringLiteral("A#10%1").arg(i);
        lease.tenant = QStringLiteral("租户%1").arg(i);
        // Paid-until days run 5, 10, … 30 April, so with today on the 10th the leases fall before,
        // on and after today; only the third carries a balance (120).
        lease.paidUntil = QDate(2024, 4, 5 * i);
        lease.balance = i == 3 ? 120 : 0;
        build.letUnit(lease);
    }
    build.vacantUnit(QStringLiteral("B#201"));
    auto window = openRegister();
    window->resize(1366, 700);
    // Lets the resize and layout finish before the window is grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(screenshotFolder() + QStringLiteral("/TfrmFw-browse.png")));
    QTest::mouseClick(window->button(QStringLiteral("编辑")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(screenshotFolder() + QStringLiteral("/TfrmFw-edit.png")));
    Clock::reset();
}

TEST_F(UnitWindowsTest, LeavingANewUnitUnsavedAsksFirst)
{
    // Unit count before, so the test can show that dropping the new record adds nothing.
    const int units = count(QStringLiteral("select count(*) from baseinfo where flag = 4"));
    auto window = openRegister();
    QTest::mouseClick(window->button(QStringLiteral("新增房间")), Qt::LeftButton);
    type(window->editorOf(QStringLiteral("code")), QStringLiteral("301"));

    // 取消 stays in the record.
    messages.threeWay.enqueue(Messages::Answer::Cancel);
    QTest::keyClick(window->editorOf(QStringLiteral("code")), Qt::Key_Escape);
    EXPECT_EQ(messages.last(), QStringLiteral("数据已修改，是否保存？"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->units().isEditing());

    // 是 with a record the save refuses stays too, and says why.
    messages.threeWay.enqueue(Messages::Answer::Yes);
    // close returns false when the close is refused; Yes tries to save, and the save fails because
    // no rental type was chosen.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(messages.last(), QStringLiteral("出租类型不能为空!"));

    // 否 drops the record and the window goes.
    messages.threeWay.enqueue(Messages::Answer::No);
    // No throws the new record away, so the window closes and leaves editing.
    QTest::keyClick(window->editorOf(QStringLiteral("code")), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->units().isEditing());
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 4")), units);
}

TEST_F(UnitWindowsTest, SavingRefusesTextInANumberBoxAndNegativeQuantities)
{
    const int units = count(QStringLiteral("select count(*) from baseinfo where flag = 4"));
    auto window = openRegister();
    QTest::mouseClick(window->button(QStringLiteral("新增房间")), Qt::LeftButton);
    // Every required field is filled except that expand2 gets text, so the numeric check is the
    // one that fails.
    static_cast<QComboBox*>(window->editorOf(QStringLiteral("expand7")))->setCurrentIndex(0);
    type(window->editorOf(QStringLiteral("code")), QStringLiteral("401"));
    static_cast<QComboBox*>(window->editorOf(QStringLiteral("expand8")))->setCurrentText(QStringLiteral("仓库"));
    type(window->editorOf(QStringLiteral("expand1")), QStringLiteral("50"));
    type(window->editorOf(QStringLiteral("expand2")), QStringLiteral("abc"));
    QTest::mouseClick(window->button(QStringLiteral("保存")), Qt::LeftButton);
    EXPECT_EQ(messages.last(), QStringLiteral("输入不正确,请输入数值型!"));
    // The refused box takes focus so the user can correct it.
    EXPECT_TRUE(window->editorOf(QStringLiteral("expand2"))->hasFocus());

    type(window->editorOf(QStringLiteral("expand2")), QStringLiteral("20"));
    // With the number fixed, a negative area is the next check to refuse the save; the record
    // stays in edit mode and nothing is written.
    type(window->editorOf(QStringLiteral("expand1")), QStringLiteral("-5"));
    QTest::mouseClick(window->button(QStringLiteral("保存")), Qt::LeftButton);
    EXPECT_EQ(messages.last(), QStringLiteral("面积不能为负数!"));
    EXPECT_TRUE(window->units().isEditing());
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 4")), units);
}

TEST_F(UnitWindowsTest, BoxesTheProgramFillsAreSkippedByTab)
{
    auto window = openRegister();
    QTest::mouseClick(window->button(QStringLiteral("新增房间")), Qt::LeftButton);
    QWidget* total = window->editorOf(QStringLiteral("expand4"));
    // The total is filled by the program, so it is read-only and takes no focus.
    ASSERT_TRUE(static_cast<QLineEdit*>(total)->isReadOnly());
    EXPECT_EQ(total->focusPolicy(), Qt::NoFocus);
    // Sixty Tab presses cycle through the editors more than once; ASSERT stops at the first press
    // that lands on the total.
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), total);
    }
}
