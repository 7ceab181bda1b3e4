/*
 * Tests the unit register's queries and the unit editor against a test database, without a window.
 * The fixture opens the unit list into a dataset that the editor changes; tests set fields
 * directly and call the editor's "left" handlers as a user leaving a box would, then save, edit or
 * remove. EstateBuilder seeds let and vacant units for the colour, search and deletion checks.
 * Results are read back from the dataset, the shown messages and baseinfo rows.
 */
#include "admin/EstateBuilder.h"
#include "TestDatabase.h"
#include "data/Dataset.h"
#include "data/GridStyles.h"
#include "framework/Messages.h"
#include "premises/UnitEditor.h"
#include "premises/UnitRegister.h"

class UnitRegisterTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ASSERT_TRUE(units.open(UnitRegister::units()));
    }
    // Starts a new unit and fills the fields save requires; the building is set before
    // buildingLeft so the editor sees it.
    void fillNewUnit(const QString& code)
    {
        ASSERT_TRUE(Reported(editor.add()));
        units.setField(QStringLiteral("expand7"), QStringLiteral("A"));
        editor.buildingLeft();
        units.setField(QStringLiteral("code"), code);
        units.setField(QStringLiteral("expand8"), 2);
        units.setField(QStringLiteral("expand1"), QStringLiteral("50"));
    }

    // Declared before editor so it exists when the editor is built with a reference to it.
    Dataset units{db, QStringLiteral("cdsFw")};
    int toggles = 0;
    UnitEditor editor{units, QStringLiteral("鹿鸣工业园"), [this] { ++toggles; }};
};

TEST_F(UnitRegisterTest, ARoomIsStoredUnderItsBuildingWithItsDefaults)
{
    fillNewUnit(QStringLiteral("101"));
    // Leaving the code box builds the internal code from building and room: A and 101 give A101.
    editor.codeLeft();
    EXPECT_EQ(units.text(QStringLiteral("dxze")), QStringLiteral("A101"));
    EXPECT_EQ(units.text(QStringLiteral("expand18")), QStringLiteral("房屋出租"));
    EXPECT_EQ(units.text(QStringLiteral("tp1")), QStringLiteral("厂房"));
    ASSERT_TRUE(Reported(editor.save(QStringLiteral("厂房")))) << messages.shown.join(QLatin1Char('|')).toStdString();
    // The stored code gains the building prefix (A#101), keeps the bare room in expand23, and
    // bm_id equals the row's own id.
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 4 and code = 'A#101' and expand23 = '101' "
                                   "and fwlx = '厂房' and bm_id = id and name = '鹿鸣工业园' and bl3 = 1 and expand30 = "
                                   "'管理处' and expand19 = '0' and expand10 = false")),
              1);

    // Every meter starts at a multiplier of 1 with no price, loss or minimum; every fee and deposit at 0.
    ExpectedColumns defaults;
    for (int meter = 1; meter <= 10; ++meter)
        for (const char* column : {"shl", "z", "sbsl"})
            defaults.push_back({QString::fromLatin1(column) + QString::number(meter), 0});
    for (int meter = 1; meter <= 10; ++meter)
        defaults.push_back({QStringLiteral("bl%1").arg(meter), 1});
    for (int fee = 1; fee <= 6; ++fee)
        defaults.push_back({QStringLiteral("field%1").arg(fee), 0});
    for (int deposit = 1; deposit <= 4; ++deposit)
        defaults.push_back({QStringLiteral("yj%1").arg(deposit), 0});
    EXPECT_TRUE(rowIs(QStringLiteral("select * from baseinfo where code = 'A#101'"), defaults));

    // Editing and re-saving keeps expand23 as 101, so the prefix is not added twice.
    ASSERT_TRUE(Reported(editor.edit(QStringLiteral("管理员"))));
    ASSERT_TRUE(Reported(editor.save(QStringLiteral("厂房"))));
    EXPECT_TRUE(rowIs(QStringLiteral("select * from baseinfo where code = 'A#101'"), {{"expand23", QStringLiteral("101")}}));

    // Code A#101 collides on room information; after changing the code to 102, the internal code
    // A101 collides instead.
    fillNewUnit(QStringLiteral("A#101"));
    units.setField(QStringLiteral("dxze"), QStringLiteral("X1"));
    EXPECT_FALSE(Reported(editor.save(QStringLiteral("厂房"))));
    EXPECT_EQ(messages.last(), QStringLiteral("房屋信息已经存在,请输入其他房屋信息"));
    units.setField(QStringLiteral("code"), QStringLiteral("102"));
    units.setField(QStringLiteral("dxze"), QStringLiteral("A101"));
    EXPECT_FALSE(Reported(editor.save(QStringLiteral("厂房"))));
    EXPECT_EQ(messages.last(), QStringLiteral("内部编码已经存在,请输入其他编码!"));
}

// Save reports the first missing field in a fixed order: room number, letting type, address, then
// area; each refusal keeps the dataset in insert mode.
TEST_F(UnitRegisterTest, SaveNamesWhatIsMissing)
{
    ASSERT_TRUE(Reported(editor.add()));
    EXPECT_FALSE(Reported(editor.save(QString())));
    EXPECT_EQ(messages.last(), QStringLiteral("房号不能为空!"));
    units.setField(QStringLiteral("code"), QStringLiteral("9"));
    EXPECT_FALSE(Reported(editor.save(QString())));
    EXPECT_EQ(messages.last(), QStringLiteral("出租类型不能为空!"));
    units.setField(QStringLiteral("expand8"), 2);
    EXPECT_FALSE(Reported(editor.save(QString())));
    EXPECT_EQ(messages.last(), QStringLiteral("房屋地址不能为空!"));
    units.setField(QStringLiteral("expand7"), QStringLiteral("A"));
    EXPECT_FALSE(Reported(editor.save(QString())));
    EXPECT_EQ(messages.last(), QStringLiteral("请填写房屋面积！"));
    EXPECT_EQ(units.state(), Dataset::State::Insert);
}

// Leaving area or rate boxes derives the rent, 50 × 20 = 1000, and expand13, 50 × 2 = 100; leaving
// a deposit box sums yj1 to yj4.
TEST_F(UnitRegisterTest, AreaAndRatesMakeTheRentAndDepositsTheirTotal)
{
    ASSERT_TRUE(Reported(editor.add()));
    units.setField(QStringLiteral("expand1"), QStringLiteral("50"));
    units.setField(QStringLiteral("expand2"), QStringLiteral("20"));
    units.setField(QStringLiteral("ckzj"), 2.0);
    editor.areaOrRateLeft();
    EXPECT_EQ(units.text(QStringLiteral("expand5")), QStringLiteral("1000"));
    EXPECT_DOUBLE_EQ(units.number(QStringLiteral("expand13")), 100);
    units.setField(QStringLiteral("yj1"), 3000.0);
    units.setField(QStringLiteral("yj2"), 500.0);
    editor.depositLeft();
    EXPECT_EQ(units.text(QStringLiteral("expand4")), QStringLiteral("3500"));
    // Each of the four kinds counts once, to the cent.
    units.setField(QStringLiteral("yj3"), 40.0);
    units.setField(QStringLiteral("yj4"), 6.05);
    editor.depositLeft();
    // 3000 + 500 + 40 + 6.05 = 3546.05.
    EXPECT_EQ(units.text(QStringLiteral("expand4")), QStringLiteral("3546.05"));
}

// Row colour depends on the date paid until and the balance: paid until today gives style 3, paid
// ahead style 2, a balance of 5 gives style 3 even when paid 30 days ahead, and a vacant unit
// style 4.
TEST_F(UnitRegisterTest, RowColoursFollowLettingPaymentAndBalance)
{
    EstateBuilder build(db);
    const QDate today(2024, 4, 10);
    struct Case {
        const char* code;
        QDate paidUntil;
        double balance;
        int style;
    };
    const Case cases[] = {
        {"due-today", today, 0, GridStyles::HighlightStyle3},
        {"paid-ahead", today.addDays(1), 0, GridStyles::HighlightStyle2},
        {"owing", today.addDays(30), 5, GridStyles::HighlightStyle3},
    };
    for (const Case& c : cases) {
        EstateBuilder::LetUnit lease;
        lease.code = QString::fromLatin1(c.code);
        lease.paidUntil = c.paidUntil;
        lease.balance = c.balance;
        build.letUnit(lease);
    }
    build.vacantUnit(QStringLiteral("vacant"));
    ASSERT_TRUE(units.open(UnitRegister::units()));
    for (const Case& c : cases) {
        ASSERT_TRUE(units.locate(QStringLiteral("code"), QString::fromLatin1(c.code)));
        EXPECT_EQ(UnitRegister::rowStyle(units, units.currentRow(), today), c.style) << c.code;
    }
    ASSERT_TRUE(units.locate(QStringLiteral("code"), QStringLiteral("vacant")));
    EXPECT_EQ(UnitRegister::rowStyle(units, units.currentRow(), today), GridStyles::HighlightStyle4);
    ASSERT_TRUE(units.locate(QStringLiteral("code"), QStringLiteral("owing")));
    // A let unit's row also carries its tenant's name in zkhname.
    EXPECT_EQ(units.text(QStringLiteral("zkhname")), QStringLiteral("甲公司"));
}

// Search matches part of the code in any case and part of the tenant name; a blank tenant argument
// adds no filter, so A# still finds both units.
TEST_F(UnitRegisterTest, SearchFindsByCodeInternalCodeAndTenant)
{
    EstateBuilder build(db);
    EstateBuilder::LetUnit lease;
    lease.code = QStringLiteral("A#101");
    lease.tenant = QStringLiteral("王五贸易");
    build.letUnit(lease);
    build.vacantUnit(QStringLiteral("A#102"));
    const auto found = [this](const SqlStatement& statement) {
        Dataset result(db);
        EXPECT_TRUE(result.open(statement)) << result.lastError().toStdString();
        return result.rowCount();
    };
    EXPECT_EQ(found(UnitRegister::search(QStringLiteral("A#"), QString(), QStringLiteral("  "))), 2);
    EXPECT_EQ(found(UnitRegister::search(QStringLiteral("102"), QString(), QString())), 1);
    EXPECT_EQ(found(UnitRegister::search(QStringLiteral("a#10"), QString(), QString())), 2); // as typed, any case
    EXPECT_EQ(found(UnitRegister::search(QString(), QString(), QStringLiteral("王五"))), 1);
    EXPECT_EQ(found(UnitRegister::search(QString(), QString(), QStringLiteral("赵六"))), 0);
    EXPECT_EQ(found(UnitRegister::units(UnitRegister::Filter::Vacant)), 1);
    EXPECT_EQ(found(UnitRegister::units(UnitRegister::Filter::Let)), 1);
}

// A let unit cannot be removed; a unit locked by one operator refuses edit and remove to another,
// while the locking operator removes it after confirming.
TEST_F(UnitRegisterTest, LetOrLockedUnitsAreNotDeletedOrEdited)
{
    EstateBuilder build(db);
    build.letUnit({});
    const int vacant = build.vacantUnit(QStringLiteral("B#1"));
    ASSERT_TRUE(units.open(UnitRegister::units()));
    ASSERT_TRUE(units.locate(QStringLiteral("code"), QStringLiteral("A#101")));
    EXPECT_FALSE(Reported(editor.remove(QStringLiteral("管理员"), Messages::asker())));
    EXPECT_EQ(messages.last(), QStringLiteral("该房屋已经租出,不能删除,请先进行退房处理,再进行删除!"));

    // Locks the vacant unit, then reopens so the dataset holds the new js_man.
    ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set js_man = '李四' where id = %1").arg(vacant)));
    ASSERT_TRUE(units.open(UnitRegister::units()));
    ASSERT_TRUE(units.locate(QStringLiteral("id"), vacant));
    EXPECT_FALSE(Reported(editor.edit(QStringLiteral("张三"))));
    EXPECT_FALSE(Reported(editor.remove(QStringLiteral("张三"), Messages::asker())));
    EXPECT_EQ(messages.last(), QStringLiteral("该数据已经加锁，你没有权力操作数据!"));
    messages.answerNext(true);
    EXPECT_TRUE(Reported(editor.remove(QStringLiteral("李四"), Messages::asker())));
    EXPECT_EQ(messages.last(), QStringLiteral("是否要删除该房屋信息"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where id = %1").arg(vacant)), 0);
}

// With no let units the filtered list is empty, so edit refuses with a message rather than acting
// on no row.
TEST_F(UnitRegisterTest, EditingAnEmptyListSaysSo)
{
    ASSERT_TRUE(units.open(UnitRegister::units(UnitRegister::Filter::Let)));
    EXPECT_FALSE(Reported(editor.edit(QStringLiteral("管理员"))));
    EXPECT_EQ(messages.last(), QStringLiteral("没有需要编辑的房屋信息!"));
}
