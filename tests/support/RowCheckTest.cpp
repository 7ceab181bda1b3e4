/*
 * Exercises RowIs on two inserted cb_zj rows. A matching comparison succeeds, a mismatching one
 * names each differing column with both values and leaves matching columns out, and selections of
 * several rows or of no row fail.
 */
#include "RowCheck.h"
#include "TestDatabase.h"

// The check names each column that differs and both values, and refuses anything but one row.
TEST_F(DatabaseTest, RowIsNamesEveryColumnThatDiffers)
{
    ASSERT_TRUE(db.execute(QStringLiteral("insert into cb_zj (id, fw_code, fwzj, zjyxq, isover) values (1, 'A#101', 1000, "
                                          "'2024-05-10', false), (2, 'A#102', 900, null, true)")));
    const SqlStatement first(QStringLiteral("select * from cb_zj where id = 1"));
    EXPECT_TRUE(RowIs(db, first, {{QStringLiteral("fw_code"), QStringLiteral("A#101")}, {QStringLiteral("fwzj"), 1000.0},
                                  {QStringLiteral("zjyxq"), QDate(2024, 5, 10)}, {QStringLiteral("isover"), false}}));

    // Three columns differ here: fwzj by half, zjyxq by one day, and yskye, which the insert
    // leaves out and which is expected to read as null.
    const ::testing::AssertionResult wrong =
        RowIs(db, first, {{QStringLiteral("fwzj"), 1000.5}, {QStringLiteral("zjyxq"), QDate(2024, 5, 11)},
                          {QStringLiteral("fw_code"), QStringLiteral("A#101")}, {QStringLiteral("yskye"), 0.0}});
    ASSERT_FALSE(wrong);
    const std::string said = wrong.message();
    EXPECT_NE(said.find("fwzj is '1000', expected '1000.5'"), std::string::npos) << said;
    EXPECT_NE(said.find("zjyxq is '2024-05-10', expected '2024-05-11'"), std::string::npos) << said;
    EXPECT_NE(said.find("yskye is 'null', expected '0'"), std::string::npos) << said;
    // fw_code matched, so it must not appear anywhere in the message.
    EXPECT_EQ(said.find("fw_code"), std::string::npos) << said;

    // Both rows match this select, so even an empty expectation fails on the row count; id 3
    // matches no row.
    EXPECT_FALSE(RowIs(db, QStringLiteral("select * from cb_zj"), {}));
    EXPECT_FALSE(RowIs(db, QStringLiteral("select * from cb_zj where id = 3"), {}));
}
