/*
 * Exercises the code-table rules and the Tclass_ctr_Baseinfo controller on baseinfo, where the
 * flag column separates kinds of rows such as 13, 16 and 4. The free-code checks, IsUnused,
 * RentCycleOf and IsUnitVacant take the database and values directly; the controller's add, edit,
 * save, cancel and delete work on an open Dataset and call a ModeSwitch callback to change the
 * form's mode, which the fixture counts in toggles.
 */
#include "TestDatabase.h"
#include "data/CodeTableRules.h"
#include "data/Dataset.h"
#include "data/Tclass_ctr_Baseinfo.h"
#include "framework/Messages.h"

class CodeTableTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Row 30 is a building whose code is an address and whose number, expand4, is B; row 31 is
        // a unit with no building number.
        ASSERT_TRUE(db.execute(QStringLiteral("insert into baseinfo (id, flag, code, expand4) values "
                                              "(30, 16, '二号厂区', 'B'), (31, 4, 'A#101', null)")));
    }
    Tclass_ctr_Baseinfo& controller = Tclass_ctr_Baseinfo::instance();
    int toggles = 0;
    Tclass_ctr_Baseinfo::ModeSwitch toggle = [this] { ++toggles; };
};

TEST_F(CodeTableTest, CodesAreUniqueWithinAKindAndBuildingsByNumber)
{
    // Kind 13 codes clash only with other kind 13 rows; buildings are unique by the number in
    // expand4, so the address 二号厂区 is free while B, row 30's number, is not.
    EXPECT_FALSE(CodeIsFreeForNew(db, 13, QStringLiteral("厂房")));
    EXPECT_TRUE(CodeIsFreeForNew(db, 22, QStringLiteral("厂房")));
    EXPECT_TRUE(CodeIsFreeForNew(db, 16, QStringLiteral("二号厂区"))); // an address may repeat
    EXPECT_FALSE(CodeIsFreeForNew(db, 16, QStringLiteral("B")));
    // An edit passes when the new code equals the row's old one, even though that code is in use.
    EXPECT_TRUE(CodeIsFreeForEdit(db, 13, QStringLiteral("厂房"), QStringLiteral("厂房")));
    EXPECT_FALSE(CodeIsFreeForEdit(db, 13, QStringLiteral("厂房"), QStringLiteral("仓库")));
    EXPECT_FALSE(CodeIsFreeForEdit(db, 16, QStringLiteral("A"), QStringLiteral("B")));
}

TEST_F(CodeTableTest, AUnitTypeInUseCannotBeDeleted)
{
    // Giving unit 31 type 2 puts that type in use; type 3 and an id of kind 22 stay unused.
    ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set expand8 = 2 where id = 31")));
    EXPECT_FALSE(IsUnused(db, 13, 2));
    EXPECT_TRUE(IsUnused(db, 13, 3));
    EXPECT_TRUE(IsUnused(db, 22, 7));

    Dataset types(db);
    ASSERT_TRUE(types.open(QStringLiteral("select * from baseinfo where flag = 13 order by id")));
    EXPECT_FALSE(Reported(controller.DeleteRecord(13, types, true, QStringLiteral("房屋类型"), Messages::asker(), QStringLiteral("管理员"))));
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("房屋类型已经使用,不能进行删除!")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where id = 2")), 1);
}

TEST_F(CodeTableTest, AddThenSaveRefusesADuplicateAndKeepsTheRowForCorrection)
{
    Dataset types(db);
    ASSERT_TRUE(types.open(QStringLiteral("select * from baseinfo where flag = 13 order by id")));
    // AddRecord returns the id the new row gets, 16 here, and switches the form to editing once.
    const Result<int> id = controller.AddRecord(types, 13, toggle);
    EXPECT_EQ(id.value(), 16);
    EXPECT_EQ(toggles, 1);
    types.setField(QStringLiteral("code"), QStringLiteral("仓库"));
    EXPECT_FALSE(Reported(controller.SaveRecord(13, types, toggle, QStringLiteral("类型名称"), QStringLiteral("仓库"))));
    EXPECT_EQ(messages.last(), QStringLiteral("类型名称已经存在,请输入其他类型名称"));
    // A refused save keeps the dataset in Insert with the typed code and does not switch mode, so
    // the user can correct it and save again.
    EXPECT_EQ(types.state(), Dataset::State::Insert);
    EXPECT_EQ(toggles, 1);

    types.setField(QStringLiteral("code"), QStringLiteral("车间"));
    EXPECT_TRUE(Reported(controller.SaveRecord(13, types, toggle, QStringLiteral("类型名称"), QStringLiteral("车间"))));
    EXPECT_EQ(toggles, 2);
    EXPECT_EQ(types.state(), Dataset::State::Browse);
    EXPECT_EQ(types.integer(QStringLiteral("id")), 16);
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where id = 16 and flag = 13 and code = '车间'")), 1);
}

TEST_F(CodeTableTest, EditedRowMayKeepItsOwnCode)
{
    Dataset buildings(db);
    ASSERT_TRUE(buildings.open(QStringLiteral("select * from baseinfo where flag = 16 order by id")));
    ASSERT_TRUE(buildings.locate(QStringLiteral("id"), 30));
    ASSERT_TRUE(Reported(controller.EditRecord(buildings, toggle)));
    buildings.setField(QStringLiteral("code"), QStringLiteral("新地址"));
    // The value checked is B, the row's own number, so changing only the address saves.
    EXPECT_TRUE(Reported(controller.SaveRecord(16, buildings, toggle, QStringLiteral("楼栋号"), QStringLiteral("B"))));

    ASSERT_TRUE(Reported(controller.EditRecord(buildings, toggle)));
    buildings.setField(QStringLiteral("expand4"), QStringLiteral("A"));
    EXPECT_FALSE(Reported(controller.SaveRecord(16, buildings, toggle, QStringLiteral("楼栋号"), QStringLiteral("A"))));
    EXPECT_EQ(messages.last(), QStringLiteral("楼栋号已经存在,请输入其他楼栋号"));
    // CancelEdit discards the unsaved A and brings back B, while the database keeps the address
    // saved earlier.
    controller.CancelEdit(buildings, toggle);
    EXPECT_EQ(buildings.text(QStringLiteral("expand4")), QStringLiteral("B"));
    EXPECT_TRUE(rowIs(QStringLiteral("select * from baseinfo where id = 30"), {{"code", QStringLiteral("新地址")}, {"expand4", QStringLiteral("B")}}));
}

TEST_F(CodeTableTest, RentCycleOfATenancyWithoutOneIsReported)
{
    ASSERT_TRUE(db.execute(QStringLiteral("insert into client_into (id, fw_id, jzlx) values (1, 31, '季度交租'), "
                                          "(2, 32, '')")));
    SqlStatement unit31(QStringLiteral("where fw_id = :unit"));
    EXPECT_EQ(RentCycleOf(db, unit31.bind(QStringLiteral("unit"), 31)).value(), QStringLiteral("季度交租"));
    SqlStatement unit32(QStringLiteral("where fw_id = :unit"));
    // A tenancy with an empty jzlx is an error, not an empty cycle.
    const Result<QString> missing = RentCycleOf(db, unit32.bind(QStringLiteral("unit"), 32));
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().startsWith(QStringLiteral("客户入住的地方存在没有设置[收费类型]的记录")));
}

TEST_F(CodeTableTest, VacantMeansAnExistingUnitThatIsNotLet)
{
    // Vacant needs a unit row: a building (30) and an id with no row (999) are not vacant, and
    // setting expand10 on unit 31 marks it let.
    EXPECT_TRUE(IsUnitVacant(db, 31));
    EXPECT_FALSE(IsUnitVacant(db, 30)); // a building
    EXPECT_FALSE(IsUnitVacant(db, 999));
    ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set expand10 = true where id = 31")));
    EXPECT_FALSE(IsUnitVacant(db, 31));
}
