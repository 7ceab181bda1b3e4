/*
 * Tests the record services that forms use. CheckNumber and CheckRequired validate input and show
 * a message on failure, and NormalizeDatePart pads date text. The dataset helpers delete after a
 * confirmation, delete by a bound condition, post and reopen, re-read a list while keeping its
 * row, and open queries while reporting failures. The free checks capture messages with a local
 * RecordingMessages. The database tests use the fixture's messages, whose answerNext scripts the
 * yes or no that Messages::asker() returns. The seeded baseinfo has four rows with flag 13, and
 * the delete and reopen tests count against that number.
 */
#include "TestDatabase.h"
#include "data/DataAccess.h"
#include "data/Dataset.h"
#include "data/RecordServices.h"

TEST(CheckNumber, AcceptsDecimalsAndEmptyAndExplainsTheRest)
{
    RecordingMessages messages;
    // Empty and blank text pass. "9999999999999.99" is the largest magnitude accepted, thirteen
    // whole digits with two decimals.
    for (const char* good : {"", "  ", "0", "12", "-3.5", "1e3", " 7 ", "9999999999999.99", "-9999999999999.99"})
        EXPECT_TRUE(Reported(CheckNumber(QString::fromLatin1(good)))) << good;
    EXPECT_TRUE(messages.shown.isEmpty());
    // Not finite, or more than a receipt can write in words.
    for (const char* bad : {"abc", "12元", "1,000", "3..5", "nan", "NaN", "inf", "-inf", "Infinity", "1e300",
                            "10000000000000", "9999999999999.996"}) {
        messages.shown.clear();
        // Each bad input must show exactly one message, so the list is cleared before every try.
        EXPECT_FALSE(Reported(CheckNumber(QString::fromUtf8(bad)))) << bad;
        EXPECT_EQ(messages.shown, QStringList{QStringLiteral("输入不正确,请输入数值型!")});
    }
}

TEST(CheckRequired, NamesTheFirstMissingField)
{
    RecordingMessages messages;
    EXPECT_TRUE(Reported(CheckRequired(QStringLiteral("x"), QStringLiteral("房号"))));
    EXPECT_FALSE(Reported(CheckRequired(QStringLiteral("   "), QStringLiteral("房号"))));
    EXPECT_EQ(messages.last(), QStringLiteral("房号不能为空!"));
    messages.shown.clear();
    // The third field is empty too, but only the first missing one, 客户名称, is reported.
    EXPECT_FALSE(Reported(CheckRequiredAll({QStringLiteral("A"), QString(), QString()},
                                  {QStringLiteral("房号"), QStringLiteral("客户名称"), QStringLiteral("开始日期")})));
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("客户名称不能为空!")});
}

TEST(NormalizeDatePart, PadsYearsMonthsAndDays)
{
    // Part 0 is the year, and two digits gain "20". Part 1, the month, is padded to two digits.
    // Part 2, the day, is left as given. With true the whole dashed date is padded part by part
    // and joined, so "12-3-5" becomes 2012, 03 and 05, giving "20120305".
    EXPECT_EQ(NormalizeDatePart(0, QStringLiteral("12"), false), QStringLiteral("2012"));
    EXPECT_EQ(NormalizeDatePart(0, QStringLiteral("2012"), false), QStringLiteral("2012"));
    EXPECT_EQ(NormalizeDatePart(1, QStringLiteral("3"), false), QStringLiteral("03"));
    EXPECT_EQ(NormalizeDatePart(1, QStringLiteral("11"), false), QStringLiteral("11"));
    EXPECT_EQ(NormalizeDatePart(2, QStringLiteral("3"), false), QStringLiteral("3"));
    EXPECT_EQ(NormalizeDatePart(0, QStringLiteral("12-3-5"), true), QStringLiteral("20120305"));
    EXPECT_EQ(NormalizeDatePart(0, QStringLiteral("2012-11-25"), true), QStringLiteral("20121125"));
}

TEST_F(DatabaseTest, ConfirmDeleteDeletesOnlyOnYes)
{
    Dataset types(db);
    ASSERT_TRUE(types.open(QStringLiteral("select * from baseinfo where flag = 13 order by id")));
    // The scripted "no" keeps all four rows, while the question still names the kind of record.
    messages.answerNext(false);
    EXPECT_FALSE(Reported(ConfirmDelete(types, QStringLiteral("房屋类型"), Messages::asker(), QStringLiteral("管理员"))));
    EXPECT_EQ(messages.last(), QStringLiteral("是否要删除该房屋类型"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 13")), 4);
    messages.answerNext(true);
    // "Yes" removes the current row both from the table and from the open dataset.
    EXPECT_TRUE(Reported(ConfirmDelete(types, QStringLiteral("房屋类型"), Messages::asker(), QStringLiteral("管理员"))));
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 13")), 3);
    EXPECT_EQ(types.rowCount(), 3);
}

TEST_F(DatabaseTest, DeleteWhereTakesItsConditionWithParameters)
{
    // Values are bound by name; deleting the flag 13 row whose code is 仓库 leaves three.
    SqlStatement condition(QStringLiteral("where flag = :kind and code = :code"));
    condition.bind(QStringLiteral("kind"), 13).bind(QStringLiteral("code"), QStringLiteral("仓库"));
    EXPECT_TRUE(DeleteWhere(db, QStringLiteral("baseinfo"), condition));
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 13")), 3);
}

TEST_F(DatabaseTest, PostAndReopenKeepsTheSavedRowCurrent)
{
    Dataset types(db);
    ASSERT_TRUE(types.open(QStringLiteral("select * from baseinfo where flag = 13 order by code")));
    types.append();
    types.setField(QStringLiteral("id"), 40);
    types.setField(QStringLiteral("flag"), 13);
    types.setField(QStringLiteral("code"), QStringLiteral("车间"));
    // Posting writes the new row. The reopen re-reads the list ordered by code and lands on the
    // saved row, so the count is 5 and the current code is 车间.
    ASSERT_TRUE(Reported(PostAndReopen(types)));
    EXPECT_EQ(types.rowCount(), 5);
    EXPECT_EQ(types.text(QStringLiteral("code")), QStringLiteral("车间"));
}

TEST_F(DatabaseTest, AListReadAgainStaysOnItsRowOrTheOneAfterADeletedRow)
{
    Dataset types(db);
    ASSERT_TRUE(types.open(QStringLiteral("select * from baseinfo where flag = 13 order by code")));
    ASSERT_GE(types.rowCount(), 4);
    // Row 2 is chosen; re-reading the list must come back to the same code.
    ASSERT_TRUE(types.setCurrentRow(2));
    const QString chosen = types.text(QStringLiteral("code"));
    ASSERT_TRUE(Reported(ReopenQuery(types)));
    EXPECT_EQ(types.text(QStringLiteral("code")), chosen);

    // Deleting row 1, just before the chosen one, leaves the current row on the row after it,
    // which is chosen. The re-read keeps that row.
    ASSERT_TRUE(types.setCurrentRow(1));
    ASSERT_TRUE(types.deleteCurrent());
    ASSERT_TRUE(Reported(ReopenQuery(types)));
    EXPECT_EQ(types.text(QStringLiteral("code")), chosen);
}

TEST_F(DatabaseTest, OpenQueryShowsAFailingReadAndHasRowsTellsWhetherThereAreRows)
{
    Dataset dataset(db);
    // HasRows opens the statement into the given dataset and tells whether any row came back;
    // neither call shows a message.
    EXPECT_TRUE(HasRows(QStringLiteral("select * from baseinfo where flag = 13"), dataset).value());
    EXPECT_FALSE(HasRows(QStringLiteral("select * from baseinfo where flag = 999"), dataset).value());
    EXPECT_TRUE(messages.shown.isEmpty());
    SqlStatement bad(QStringLiteral("select * from nosuchtable where code = :code"));
    // The failure message holds the statement with the bound value written in, quoted, as 'A#1'.
    EXPECT_FALSE(Reported(OpenQuery(bad.bind(QStringLiteral("code"), QStringLiteral("A#1")), dataset)));
    EXPECT_TRUE(messages.last().contains(QStringLiteral("select * from nosuchtable where code = 'A#1'")));
}
