/*
 * Tests Dataset, the editable result set bound to one update table. DatasetTest's SetUp inserts
 * two units and opens them on `units`, a dataset named "cdsFw". Each test then walks the state
 * machine: Browse, Edit or Insert through `edit`/`append`, back through `post` or `cancel`, and
 * `deleteCurrent`. A shared helper checks that typed cells read back with the values and types
 * Qt's driver gives. The tests also cover sums over edited rows, refused parameters, and unknown
 * column names reported as test failures.
 */
#include "TestDatabase.h"
#include "data/Dataset.h"

#include <QSqlQuery>

#include <gtest/gtest-spi.h>

#include <cmath>

class DatasetTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Two units with flag 4. expand4 holds text amounts and expand5 numbers, which the sum
        // test relies on.
        ASSERT_TRUE(db.execute(QStringLiteral("insert into baseinfo (id, flag, code, expand4, expand5) values "
                                              "(101, 4, 'A#101', '2000', 1200), (102, 4, 'A#102', '0', 900)")));
        ASSERT_TRUE(units.open(QStringLiteral("select * from baseinfo where flag = 4 order by id")));
    }
    // The name "cdsFw" appears in the unknown-column failure message as "cdsFw/baseinfo".
    Dataset units{db, QStringLiteral("cdsFw")};
};

TEST_F(DatasetTest, OpensRowsWithACurrentRow)
{
    EXPECT_EQ(units.rowCount(), 2);
    EXPECT_EQ(units.state(), Dataset::State::Browse);
    EXPECT_EQ(units.currentRow(), 0);
    EXPECT_EQ(units.text(QStringLiteral("code")), QStringLiteral("A#101"));
    // Column lookup ignores case: "EXPAND5" finds expand5.
    EXPECT_DOUBLE_EQ(units.number(QStringLiteral("EXPAND5")), 1200.0);
    EXPECT_TRUE(units.locate(QStringLiteral("code"), QStringLiteral("A#102")));
    EXPECT_EQ(units.integer(QStringLiteral("id")), 102);
    // The update table is taken from the select on baseinfo.
    EXPECT_EQ(units.updateTable(), QStringLiteral("baseinfo"));
}

TEST_F(DatasetTest, EditPostsOnlyTheChangedColumns)
{
    ASSERT_TRUE(units.edit());
    ASSERT_TRUE(units.setField(QStringLiteral("expand5"), 1500));
    // Another workstation changes a column this window did not touch in the meantime.
    ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set expand4 = '3000' where id = 101")));
    ASSERT_TRUE(units.post());
    EXPECT_EQ(units.state(), Dataset::State::Browse);
    EXPECT_EQ(db.scalar(QStringLiteral("select expand5 from baseinfo where id = 101")).toDouble(), 1500.0);
    EXPECT_EQ(db.scalar(QStringLiteral("select expand4 from baseinfo where id = 101")).toString(), QStringLiteral("3000"));
    EXPECT_EQ(db.scalar(QStringLiteral("select expand5 from baseinfo where id = 102")).toDouble(), 900.0);
}

TEST_F(DatasetTest, InsertPostsAndShowsTheDatabaseDefaults)
{
    ASSERT_TRUE(units.append());
    EXPECT_EQ(units.rowCount(), 3);
    units.setField(QStringLiteral("id"), 103);
    units.setField(QStringLiteral("flag"), 4);
    units.setField(QStringLiteral("code"), QStringLiteral("B#1"));
    units.setField(QStringLiteral("expand9"), QDate(2012, 2, 29));
    ASSERT_TRUE(units.post()) << units.lastError().toStdString();
    // istrue was never set, yet it reads true after the post, so the database defaults are read
    // back into the row.
    EXPECT_TRUE(units.flag(QStringLiteral("istrue")));
    EXPECT_EQ(units.date(QStringLiteral("expand9")), QDate(2012, 2, 29));
    EXPECT_TRUE(rowIs(QStringLiteral("select * from baseinfo where code = 'B#1'"), {{"expand9", QDate(2012, 2, 29)}}));
}

TEST_F(DatasetTest, CancelRestoresTheRowOrDropsTheNewOne)
{
    units.edit();
    units.setField(QStringLiteral("code"), QStringLiteral("changed"));
    units.cancel();
    EXPECT_EQ(units.text(QStringLiteral("code")), QStringLiteral("A#101"));
    EXPECT_EQ(units.state(), Dataset::State::Browse);

    units.append();
    units.setField(QStringLiteral("code"), QStringLiteral("new"));
    units.cancel();
    EXPECT_EQ(units.rowCount(), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 4")), 2);
}

TEST_F(DatasetTest, RefusedPostKeepsTheRowInItsState)
{
    units.append();
    // Id 101 already exists, so the insert fails on its key.
    units.setField(QStringLiteral("id"), 101); // taken
    units.setField(QStringLiteral("code"), QStringLiteral("dup"));
    EXPECT_FALSE(units.post());
    EXPECT_EQ(units.state(), Dataset::State::Insert);
    EXPECT_FALSE(units.lastError().isEmpty());
    EXPECT_EQ(units.text(QStringLiteral("code")), QStringLiteral("dup"));
}

// Another workstation deleted the row on screen: saving a change to it says so instead of reporting
// a save that wrote nothing, and the row stays in edit state.
TEST_F(DatasetTest, AChangeToARowDeletedElsewhereIsNotReportedAsSaved)
{
    Database other;
    ASSERT_TRUE(openSecond(other));
    // The second connection deletes row 101 and closes before this window edits the row it still
    // shows.
    ASSERT_TRUE(other.execute(QStringLiteral("delete from baseinfo where id = 101")));
    other.close();
    ASSERT_TRUE(units.edit());
    units.setField(QStringLiteral("expand5"), 1500.0);
    EXPECT_FALSE(units.post());
    EXPECT_EQ(units.lastError(), QStringLiteral("这条记录已经不在数据库中（可能已被其他工作站删除），没有保存。"));
    EXPECT_EQ(units.state(), Dataset::State::Edit);
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where id = 101")), 0);
    // The dataset records that the row changed under it, besides refusing the post.
    EXPECT_TRUE(units.changedMeanwhile());

    // Deleting it is no deletion either: the row stays on screen with the reason.
    units.cancel();
    // Row count before the refused delete, to show it stays on screen.
    const int shown = units.rowCount();
    EXPECT_FALSE(units.deleteCurrent());
    EXPECT_EQ(units.lastError(), QStringLiteral("这条记录已经不在数据库中（可能已被其他工作站删除），没有删除。"));
    EXPECT_EQ(units.rowCount(), shown);
}

TEST_F(DatasetTest, DeleteRemovesTheCurrentRowOnly)
{
    ASSERT_TRUE(units.deleteCurrent());
    EXPECT_EQ(units.rowCount(), 1);
    EXPECT_EQ(units.text(QStringLiteral("code")), QStringLiteral("A#102"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 4")), 1);
}

TEST_F(DatasetTest, JoinedColumnsAreShownButNotWritten)
{
    Dataset joined(db);
    // typename comes from the joined copy of baseinfo. Its change is kept on screen, and the post
    // writes only baseinfo's own columns, such as expand3.
    ASSERT_TRUE(joined.open(QStringLiteral("select a.*, b.code as typename from baseinfo a left join baseinfo b on "
                                           "b.id = a.expand8 where a.flag = 4")));
    joined.edit();
    joined.setField(QStringLiteral("typename"), QStringLiteral("x"));
    joined.setField(QStringLiteral("expand3"), QStringLiteral("空调"));
    ASSERT_TRUE(joined.post()) << joined.lastError().toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where expand3 = '空调'")), 1);
}

TEST_F(DatasetTest, FailingStatementLeavesTheDatasetClosed)
{
    EXPECT_FALSE(units.open(QStringLiteral("select * from nosuchtable")));
    EXPECT_FALSE(units.isActive());
    EXPECT_EQ(units.rowCount(), 0);
    EXPECT_FALSE(units.lastError().isEmpty());
}

// Rows read as typed cells give the values and types Qt's SQLite driver gives.
void expectCellsAsTheDriverReadsThem(Database& db, const SqlStatement& statement, int rows)
{
    Dataset cells(db);
    ASSERT_TRUE(cells.open(statement)) << cells.lastError().toStdString();
    QSqlQuery query;
    ASSERT_TRUE(db.run(query, statement));
    for (int row = 0; query.next(); ++row) {
        for (int col = 0; col < cells.columns().size(); ++col) {
            const QVariant expected = query.value(col);
            const QVariant actual = cells.value(row, col);
            const std::string where = cells.columns()[col].toStdString() + " in row " + std::to_string(row);
            EXPECT_EQ(actual.isNull(), expected.isNull()) << where;
            if (!expected.isNull()) {
                // The server's driver gives a bigint of no sign as unsigned; the cells keep every bigint signed.
                const int type = expected.typeId() == QMetaType::ULongLong ? QMetaType::LongLong : expected.typeId();
                EXPECT_EQ(actual.typeId(), type) << where;
                EXPECT_EQ(actual, expected) << where;
                if (expected.typeId() == QMetaType::Double) {
                    // QVariant equality treats 0.0 and −0.0 as equal, so the sign bit is compared
                    // on its own.
                    EXPECT_EQ(std::signbit(actual.toDouble()), std::signbit(expected.toDouble())) << where;
                }
            }
        }
    }
    EXPECT_EQ(cells.rowCount(), rows);
}

TEST_F(DatasetTest, CellsReadAsTheDriverReadsThem)
{
    SqlStatement statement(QStringLiteral(
        "select id, code, expand5, expand4, 2.5 * id as half, null as empty, x'00ff41' as bytes, '鹿鸣庐' as name, "
        ":day as day, :flag as flag, :text as text from baseinfo where flag = :kind order by id"));
    // A date, a bool, text with LIKE wildcards and an integer are bound, so bound values of each
    // kind also read back as the driver reads them.
    statement.bind(QStringLiteral("day"), QDate(2026, 12, 12)).bind(QStringLiteral("flag"), true);
    statement.bind(QStringLiteral("text"), QStringLiteral("50%_")).bind(QStringLiteral("kind"), 4);
    expectCellsAsTheDriverReadsThem(db, statement, 2);
}

// Each number keeps its value whatever width it is kept in, and a cell is found behind long texts;
// on the server, each of its types reads back as the driver reads it.
TEST_F(DatasetTest, NumbersOfEveryWidthAndLongTextsReadBackWhole)
{
    const QString serverEdges = QStringLiteral(
        "0::int, 1::int, -1::int, 2147483647::int, '-2147483648'::int, 32767::smallint, '-32768'::smallint, "
        "9223372036854775807::bigint, '-9223372036854775808'::bigint, 0::bigint, 0.0::float8, '-0'::float8, 2.5::float8, "
        "-7::float8, 1e300::float8, 0.1::float8, 'Infinity'::float8, '-Infinity'::float8, 3.25::real, 12.345::numeric, "
        "true, false, '2024-02-29'::date, '2024-03-20 09:30:00'::timestamp, '2024-03-20 09:30:00.125'::timestamp, "
        "null::date, null::boolean, null::int, '', repeat('鹿', 20000), repeat('a', 200), 'tail'");
    // The SQLite list sits on each side of the 8-, 16-, 32- and 64-bit integer limits. It adds
    // doubles that are whole numbers past the 32-bit range, and an empty blob and text.
    // `hex(zeroblob(20000))` gives 40000 zeros, turned into 40000 characters of one CJK letter,
    // and 100 bytes give 200 'a'. The short values after these texts check that a cell behind long
    // texts is found.
    const QString edges = db.engine() != SqlEngine::SQLite ? serverEdges : QStringLiteral(
        "0, 1, -1, 127, 128, -128, -129, 32767, 32768, -32768, -32769, 2147483647, 2147483648, -2147483648, "
        "-2147483649, 9223372036854775807, -9223372036854775808, 0.0, -0.0, 1.0, 2.5, -7.0, 2147483647.0, "
        "2147483648.0, -2147483649.0, 1e300, 0.1, x'', '', replace(hex(zeroblob(20000)), '0', '鹿'), "
        "replace(hex(zeroblob(100)), '0', 'a'), x'00', 'tail'");
    // The second row differs only in its last cell, so a misplaced read of the second row shows
    // up.
    const QString second = QString(edges).replace(QStringLiteral("'tail'"), QStringLiteral("'end'"));
    expectCellsAsTheDriverReadsThem(db, QStringLiteral("select %1 union all select %2").arg(edges, second), 2);
}

TEST_F(DatasetTest, SumsFollowEditsAndReadTextAsNumbers)
{
    // expand4 holds text; naming it as summed makes its text read as numbers.
    units.setSummedColumns({QStringLiteral("expand4")});
    ASSERT_TRUE(units.open());
    // Sums are 2000 + 0 = 2000 for expand4 and 1200 + 900 = 2100 for expand5.
    EXPECT_DOUBLE_EQ(units.sum(QStringLiteral("expand4")), 2000.0);
    EXPECT_DOUBLE_EQ(units.sum(QStringLiteral("expand5")), 2100.0);
    ASSERT_TRUE(units.edit());
    units.setField(QStringLiteral("expand4"), QStringLiteral("500.5"));
    // The edited row replaces 2000, giving 500.5 + 0. Cancel restores 2000.
    EXPECT_DOUBLE_EQ(units.sum(QStringLiteral("expand4")), 500.5);
    units.cancel();
    EXPECT_DOUBLE_EQ(units.sum(QStringLiteral("expand4")), 2000.0);
    ASSERT_TRUE(units.append());
    units.setField(QStringLiteral("expand5"), 100);
    // The appended row adds 100 to 2100, and cancelling it removes the 100.
    EXPECT_DOUBLE_EQ(units.sum(QStringLiteral("expand5")), 2200.0);
    units.cancel();
    EXPECT_DOUBLE_EQ(units.sum(QStringLiteral("expand5")), 2100.0);
}

TEST_F(DatasetTest, AParameterWithoutAValueIsRefused)
{
    // :kind is never bound, so open is refused rather than run with a null.
    EXPECT_FALSE(units.open(QStringLiteral("select * from baseinfo where flag = :kind")));
    EXPECT_FALSE(units.isActive());
    EXPECT_FALSE(units.lastError().isEmpty());
}

// A misspelled column, read or written, stops the test that met it, naming the column and the table.
TEST_F(DatasetTest, AnUnknownColumnStopsTheTestWithItsNameAndTable)
{
    // `EXPECT_NONFATAL_FAILURE` expects the lookup to record a test failure naming the column and
    // "cdsFw/baseinfo".
    EXPECT_NONFATAL_FAILURE(units.text(QStringLiteral("expnad5")), "unknown column expnad5 of cdsFw/baseinfo");
    ASSERT_TRUE(units.edit());
    EXPECT_NONFATAL_FAILURE(units.setField(QStringLiteral("expnad5"), 1.0), "unknown column expnad5 of cdsFw/baseinfo");
    units.cancel();
    Dataset closed(db);
    // A dataset that never opened has no columns, so no lookup failure is raised and the text is
    // empty.
    EXPECT_EQ(closed.text(QStringLiteral("expand5")), QString()) << "a dataset that read nothing has no columns to check";
}
