/*
 * Checks that RowCursor reads values the same way the plain driver does. One statement is first
 * read through QSqlQuery into lists of QVariant, then through the cursor. Each typed accessor of
 * the cursor must equal QVariant's conversion of the driver's value in the same row and column.
 * Further tests show that looking up an unknown column name records a nonfatal gtest failure, and
 * that a statement the database refuses opens no cursor.
 */
#include "TestDatabase.h"
#include "data/RowCursor.h"

#include <gtest/gtest-spi.h>

#include <QSqlQuery>
#include <QSqlRecord>

// A cursor reads each value as the driver's row would give it and as QVariant would convert it,
// so that work moved onto a cursor computes what it computed before.
class RowCursorTest : public DatabaseTest {};

TEST_F(RowCursorTest, EachValueReadsAsTheDriversRowConvertsIt)
{
    ASSERT_TRUE(db.execute(QStringLiteral("create table probe (id integer, amount double precision, code text, day date, flag boolean)")));
    // Each row is an edge of some conversion: nulls, blanks, padded numbers, impossible and
    // non-ISO dates, full-width digits, a time part and a huge double. Ids are inserted out of
    // order and sorted by the select.
    ASSERT_TRUE(db.execute(QStringLiteral(
        "insert into probe values (1, 12.5, '12.5', '2024-03-05', true), (2, 0.1, ' 7 ', '2024-02-29', false), "
        "(3, null, 'abc', null, null), (4, -3, '2024-13-01', '2024-01-31', true), (6, 2, '', null, false), (7, 3, '2024-02-30', '2024-06-30', true), (8, 4, '2024-03x05', null, false), (11, 7, '2024-3-05x', null, false), "
        "(9, 5, '１２３４-05-06', null, false), (10, 6, '2024-02-29T08:00', null, false), (5, 1e300, '2024-03-05 10:30:00', '2023-12-31', false)")));
    const SqlStatement read(QStringLiteral("select id, amount, code, day, flag from probe order by id"));
    // The driver's rows first: a server streams one statement's rows at a time on a connection.
    QList<QVariantList> expected;
    QSqlQuery driver;
    // The driver's rows are all read before the cursor opens, so the two never stream on the
    // connection at once.
    ASSERT_TRUE(db.run(driver, read));
    while (driver.next()) {
        QVariantList row;
        for (int column = 0; column < driver.record().count(); ++column)
            row << driver.value(column);
        expected << row;
    }
    RowCursor cursor(db);
    ASSERT_TRUE(cursor.open(read));
    int rows = 0;
    while (cursor.next()) {
        ASSERT_LT(rows, expected.size());
        const QVariantList& row = expected[rows++];
        for (int column = 0; column < row.size(); ++column) {
            const QVariant& value = row[column];
            SCOPED_TRACE(QStringLiteral("row %1 column %2: %3").arg(rows).arg(column).arg(value.toString()).toStdString());
            EXPECT_EQ(cursor.isNull(column), value.isNull());
            EXPECT_EQ(cursor.integer(column), value.toLongLong());
            EXPECT_EQ(cursor.number(column), value.toDouble());
            EXPECT_EQ(cursor.text(column), value.toString());
            // A flag counts as set when QVariant calls the value true, or when its text is exactly
            // "1".
            EXPECT_EQ(cursor.flag(column), value.toBool() || value.toString() == QLatin1String("1"));
            // Only the first ten characters are parsed as an ISO date, so "2024-03-05 10:30:00"
            // gives March 5, and "2024-02-30" gives an invalid date on both sides.
            EXPECT_EQ(cursor.date(column), QDate::fromString(value.toString().left(10), Qt::ISODate));
            EXPECT_EQ(cursor.value(column).toString(), value.toString());
        }
    }
    EXPECT_FALSE(cursor.failed());
    // Eleven rows were inserted, so the cursor must neither skip a row nor stop early.
    EXPECT_EQ(rows, 11);
}

TEST_F(RowCursorTest, AnUnknownColumnStopsTheTestWithItsNameAndStatement)
{
    RowCursor cursor(db);
    ASSERT_TRUE(cursor.open(QStringLiteral("select id, code from baseinfo")));
    EXPECT_EQ(cursor.column(QLatin1String("code")), 1);
    // The misspelled name "cdoe" must record a nonfatal failure naming the column and the
    // statement, and the test goes on.
    EXPECT_NONFATAL_FAILURE(cursor.column(QLatin1String("cdoe")), "unknown column cdoe of select id, code from baseinfo");
}

TEST_F(RowCursorTest, AStatementTheDatabaseRefusesIsNoCursor)
{
    RowCursor cursor(db);
    EXPECT_FALSE(cursor.open(QStringLiteral("select nosuch from baseinfo")));
    // The refusal is kept in db.lastError(), and a later next() still yields no row.
    EXPECT_FALSE(db.lastError().isEmpty());
    EXPECT_FALSE(cursor.next());
}
