/*
 * Drives the premises base-info window through its buttons and editors, one test per behaviour of
 * a list the window shows. Each test sets the module code before building the window, since that
 * code decides which list, buttons and checks the window shows. Helpers press buttons and type as
 * a user would. Results are checked through the window's dataset, the messages the window showed,
 * and row counts in the baseinfo table.
 */
#include "WindowTest.h"
#include "data/Dataset.h"
#include "premises/ui/TfrmBaseinfo.h"
#include "shell/LoginFlow.h"
#include "widgets/DataGrid.h"
#include "widgets/EnterNavigation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

class BaseinfoWindowTest : public WindowTest {
protected:
    // Sets the module code before constructing the window so it is built for that module, then
    // waits for activation so later focus checks see real keyboard focus.
    std::unique_ptr<TfrmBaseinfo> open(int code)
    {
        ProgramValues::current().CurrentModuleCode = code;
        auto window = std::make_unique<TfrmBaseinfo>(*dm);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }
    // Finds a button by caption; a missing or disabled button fails the test but is not clicked,
    // so a null pointer is never dereferenced.
    static void click(TfrmBaseinfo& window, const char* caption)
    {
        QPushButton* button = window.button(QString::fromUtf8(caption));
        EXPECT_TRUE(button && button->isEnabled()) << caption;
        if (button && button->isEnabled())
            QTest::mouseClick(button, Qt::LeftButton);
    }
    // Replaces the column's editor text with a single key event that carries the text; select-all
    // first makes the new text overwrite rather than append. ASSERT_TRUE here returns only from
    // this helper.
    static void type(TfrmBaseinfo& window, const char* column, const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(window.editorOf(QString::fromLatin1(column)));
        ASSERT_TRUE(edit) << column;
        edit->setFocus();
        edit->selectAll();
        // Typed as the user would, so that Chinese text needs no key codes.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text, Qt::NoModifier);
    }
};

// Browse mode keeps the entry box and Save disabled; New (新增) enables entry, disables the grid and
// New, and focuses the code editor; Cancel (取消) returns to browse with no row added.
TEST_F(BaseinfoWindowTest, NewAndCancelSwitchBetweenBrowseAndEditMode)
{
    auto window = open(66);
    EXPECT_EQ(window->dataset().rowCount(), 4);
    EXPECT_FALSE(window->entryBox()->isEnabled());
    EXPECT_FALSE(window->button(QStringLiteral("保存"))->isEnabled());
    EXPECT_FALSE(window->button(QStringLiteral("导出"))->isVisible());
    click(*window, "新增");
    EXPECT_TRUE(window->entryBox()->isEnabled());
    EXPECT_FALSE(window->grid()->isEnabled());
    EXPECT_FALSE(window->button(QStringLiteral("新增"))->isEnabled());
    EXPECT_TRUE(window->button(QStringLiteral("保存"))->isEnabled());
    EXPECT_EQ(window->focusWidget(), window->editorOf(QStringLiteral("code")));
    click(*window, "取消");
    EXPECT_FALSE(window->entryBox()->isEnabled());
    EXPECT_TRUE(window->button(QStringLiteral("新增"))->isEnabled());
    EXPECT_EQ(window->dataset().rowCount(), 4);
}

// The duplicate check refuses a name already stored but must not count the row being edited
// against itself, so re-saving unchanged succeeds silently.
TEST_F(BaseinfoWindowTest, ADuplicateEnterpriseTypeIsRefusedButItsOwnNameMayStay)
{
    auto window = open(11);
    click(*window, "新增");
    type(*window, "code", QStringLiteral("制造业"));
    click(*window, "保存");
    EXPECT_EQ(messages.last(), QStringLiteral("企业类型已经存在,请输入其他企业类型"));
    // A refused save leaves the window in edit mode so the user can correct the value.
    EXPECT_TRUE(window->entryBox()->isEnabled());
    type(*window, "code", QStringLiteral("高新技术"));
    click(*window, "保存");
    EXPECT_FALSE(window->entryBox()->isEnabled());
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 115 and code = '高新技术'")), 1);

    // Clearing the log means any message after Edit and Save would come from that re-save.
    messages.shown.clear();
    click(*window, "编辑");
    click(*window, "保存");
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_FALSE(window->entryBox()->isEnabled());
}

// Building numbers in expand4 must be unique both when adding and when editing a row to match
// another.
TEST_F(BaseinfoWindowTest, BuildingNumbersStayUnique)
{
    auto window = open(81);
    click(*window, "新增");
    type(*window, "code", QStringLiteral("二号厂区"));
    type(*window, "expand4", QStringLiteral("A"));
    // Choosing the category in the combo fills expand18 on the dataset without any further action.
    static_cast<QComboBox*>(window->editorOf(QStringLiteral("tp1")))->setCurrentText(QStringLiteral("厂房"));
    EXPECT_EQ(window->dataset().text(QStringLiteral("expand18")), QStringLiteral("房屋出租"));
    click(*window, "保存");
    // A is refused because a row with that building number already exists.
    EXPECT_EQ(messages.last(), QStringLiteral("楼栋号已经存在,请输入其他楼栋号"));
    type(*window, "expand4", QStringLiteral("B"));
    click(*window, "保存");
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 16")), 2);

    messages.shown.clear();
    ASSERT_TRUE(window->dataset().locate(QStringLiteral("expand4"), QStringLiteral("B")));
    click(*window, "编辑");
    type(*window, "expand4", QStringLiteral("A"));
    click(*window, "保存");
    EXPECT_EQ(messages.last(), QStringLiteral("楼栋号已经存在,请输入其他楼栋号"));
    // Cancelling the refused edit leaves the stored row still holding B.
    click(*window, "取消");
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 16 and expand4 = 'B'")), 1);
}

// The protection compares the name exactly: the lowercase system operator is refused, while an
// added capitalised System is deleted after confirmation, leaving one operator row.
TEST_F(BaseinfoWindowTest, TheSystemOperatorCannotBeDeletedButSystemCan)
{
    ASSERT_TRUE(dm->db().execute(QStringLiteral("insert into baseinfo (id, flag, code) values (40, 9, 'System')")));
    auto window = open(35);
    ASSERT_TRUE(window->dataset().locate(QStringLiteral("code"), QStringLiteral("system")));
    click(*window, "删除");
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("system操作员不能删除,只能修改密码!")});
    ASSERT_TRUE(window->dataset().locate(QStringLiteral("code"), QStringLiteral("System")));
    messages.answerNext(true);
    click(*window, "删除");
    EXPECT_EQ(messages.last(), QStringLiteral("是否要删除该操作员"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 9")), 1);
}

// A new operator's password is masked while typed, stored as an Argon2id hash, shown as six
// asterisks in the grid, accepted by the login flow, and granted no permission.
TEST_F(BaseinfoWindowTest, ANewOperatorHasNoPermissionsAndAHashedPassword)
{
    auto window = open(35);
    click(*window, "新增");
    type(*window, "code", QStringLiteral("clerk"));
    type(*window, "expand1", QStringLiteral("1234"));
    EXPECT_EQ(static_cast<QLineEdit*>(window->editorOf(QStringLiteral("expand1")))->echoMode(), QLineEdit::Password);
    click(*window, "保存");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 9 and code = 'clerk' and expand1 like "
                                   "'$argon2id$%' and expand10 = false and is_field3 = false")),
              1);
    ASSERT_TRUE(window->dataset().locate(QStringLiteral("code"), QStringLiteral("clerk")));
    EXPECT_EQ(window->dataset().text(QStringLiteral("pwmask")), QStringLiteral("******"));

    LoginFlow flow(*dm, {});
    const LoginFlow::Outcome outcome = flow.attempt(QStringLiteral("clerk"), QStringLiteral("1234"));
    ASSERT_TRUE(outcome.accepted);
    // Every permission the login returns must be false; the key names the one that is not.
    for (auto it = outcome.permissions.cbegin(); it != outcome.permissions.cend(); ++it)
        EXPECT_FALSE(it.value()) << it.key().toStdString();
}

// A unit row (flag 4, as UnitRegister saves units) whose expand8 points at type id 2 makes that
// type undeletable.
TEST_F(BaseinfoWindowTest, AUnitTypeInUseCannotBeDeleted)
{
    ASSERT_TRUE(dm->db().execute(QStringLiteral("insert into baseinfo (id, flag, code, expand8) values (50, 4, 'A#101', 2)")));
    auto window = open(66);
    ASSERT_TRUE(window->dataset().locate(QStringLiteral("id"), 2));
    click(*window, "删除");
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("房屋类型已经使用,不能进行删除!")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where id = 2")), 1);
}

// A deposit saves its amount in words, and the offset button adds a matching negative row, so the
// deposits sum to zero.
TEST_F(BaseinfoWindowTest, ADepositAndItsOffsetSumToNothing)
{
    auto window = open(4);
    EXPECT_TRUE(window->button(QStringLiteral("订金对冲"))->isVisible());
    click(*window, "新增");
    EXPECT_EQ(window->dataset().date(QStringLiteral("expand9")), QDate::currentDate());
    type(*window, "name", QStringLiteral("赵六"));
    type(*window, "expand12", QStringLiteral("500"));
    click(*window, "保存");
    EXPECT_EQ(messages.last(), QStringLiteral("房号不能为空!"));
    // Code and bm_id are set directly on the dataset, as a picker would, since the room number
    // cannot be typed here.
    window->dataset().setField(QStringLiteral("code"), QStringLiteral("A#101"));
    window->dataset().setField(QStringLiteral("bm_id"), 50);
    click(*window, "保存");
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 29 and dxze = '伍佰元整'")), 1);

    messages.answerNext(true);
    click(*window, "订金对冲");
    EXPECT_EQ(messages.last(), QStringLiteral("是否要对冲该定金金额"));
    EXPECT_EQ(window->dataset().rowCount(), 2);
    EXPECT_EQ(count(QStringLiteral("select sum(expand12) from baseinfo where flag = 29")), 0);
    // The offset row copies tenant, unit and amount in words, carries -500 and is marked 定金对冲.
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 29 and expand12 = -500 and expand20 = "
                                   "'定金对冲' and name = '赵六' and bm_id = 50 and dxze = '伍佰元整'")),
              1);
}

// Expenses reject non-numeric and negative amounts, need a type, store the type text with its id
// and the amount in words, and once locked refuse edit and delete to a different operator.
TEST_F(BaseinfoWindowTest, ExpensesCarryTheirTypeTextAndLocks)
{
    auto window = open(84);
    click(*window, "新增");
    type(*window, "name", QStringLiteral("修水管"));
    type(*window, "expand12", QStringLiteral("12a"));
    // Leaving the field with Tab triggers the numeric check even before Save.
    QTest::keyClick(window->editorOf(QStringLiteral("expand12")), Qt::Key_Tab);
    EXPECT_EQ(messages.last(), QStringLiteral("输入不正确,请输入数值型!"));
    // Each bad amount is refused at Save and the window stays in edit mode.
    for (const auto& [typed, refusal] : {std::pair{"abc", "输入不正确,请输入数值型!"}, std::pair{"-5", "金额不能为负数!"}}) {
        type(*window, "expand12", QString::fromUtf8(typed));
        click(*window, "保存");
        EXPECT_EQ(messages.last(), QString::fromUtf8(refusal));
        EXPECT_TRUE(window->entryBox()->isEnabled());
    }
    type(*window, "expand12", QStringLiteral("88.5"));
    click(*window, "保存");
    EXPECT_EQ(messages.last(), QStringLiteral("支出类型不能为空!"));
    // Picking 水电维修 stores the text in expand2 and its id, 7, in main_tree.
    static_cast<QComboBox*>(window->editorOf(QStringLiteral("main_tree")))->setCurrentText(QStringLiteral("水电维修"));
    click(*window, "保存");
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 23 and expand2 = '水电维修' and main_tree "
                                   "= 7 and expand12 = 88.5 and dxze = '捌拾捌元伍角' and expand30 = 'system'")),
              1);

    click(*window, "数据加锁");
    EXPECT_EQ(messages.last(), QStringLiteral("加锁成功！"));
    // An operator with every permission but a different name is still refused, so the lock
    // outweighs permissions.
    ProgramValues::current().CurrentOperator = Operator::withEveryPermission(QStringLiteral("李四"));
    click(*window, "编辑");
    EXPECT_EQ(messages.last(), QStringLiteral("该数据已经加锁，你没有权力操作数据!"));
    EXPECT_FALSE(window->entryBox()->isEnabled());
    click(*window, "删除");
    // Delete is refused too, so the single expense row remains.
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 23")), 1);
}

// Saves one image per editor page at a fixed size; two deposit rows give the deposit grid content,
// and code 81 is opened in edit mode to show its entry box enabled.
TEST_F(BaseinfoWindowTest, ScreenshotsOfTheEditorPages)
{
    ASSERT_TRUE(dm->db().execute(QStringLiteral(
        "insert into baseinfo (id, flag, code, name, expand1, expand12, expand9, expand30, dxze) values "
        "(60, 29, 'A#101', '赵六', '13800001111', 500, '2026-12-01', '一号厂区', '伍佰元整'), "
        "(61, 29, 'A#205', '钱七', '13900002222', 800, '2026-12-05', '一号厂区', '捌佰元整')")));
    for (int code : {35, 4, 81}) {
        auto window = open(code);
        window->resize(980, 640);
        if (code == 81)
            click(*window, "编辑");
        // Lets resize and layout events run before grabbing, so the image shows the final layout.
        QApplication::processEvents();
        const QString file = QStringLiteral("%1/TfrmBaseinfo-%2.png").arg(screenshotFolder()).arg(code);
        EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
    }
}

// With the Enter filter installed, Return and keypad Enter each move focus to the next editor,
// while Return inside the memo (expand20) stays in it.
TEST_F(BaseinfoWindowTest, EnterMovesToTheNextBoxButNotOutOfAMemo)
{
    EnterNavigation enterMovesFocus;
    qApp->installEventFilter(&enterMovesFocus);
    auto window = open(4);
    click(*window, "新增");
    ASSERT_EQ(window->focusWidget(), window->editorOf(QStringLiteral("name")));
    QTest::keyClick(window->editorOf(QStringLiteral("name")), Qt::Key_Return);
    EXPECT_EQ(window->focusWidget(), window->editorOf(QStringLiteral("expand1")));
    QTest::keyClick(window->editorOf(QStringLiteral("expand1")), Qt::Key_Enter);
    EXPECT_EQ(window->focusWidget(), window->editorOf(QStringLiteral("expand12")));

    QWidget* memo = window->editorOf(QStringLiteral("expand20"));
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(window->focusWidget(), memo);
    qApp->removeEventFilter(&enterMovesFocus);
}
