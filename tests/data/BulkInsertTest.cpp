/*
 * Compares BulkInsert with a plain bound insert: two tables with the same columns receive the same
 * rows, one through each path, and rowsOf reads both back by id for a value-by-value comparison. A
 * second test shows that one row the database refuses fails the whole batch and its transaction.
 */
#include "TestDatabase.h"
#include "data/BulkInsert.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <limits>

// Rows written many at a time are stored exactly as the same values bound to a plain insert: texts
// with the characters a bulk format gives a meaning, numbers to their last digit, dates, flags and
// none, on either engine.
class BulkInsertTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Both tables share one column list, so a row read from one lines up index for index with
        // the other.
        for (const char* table : {"bulk", "plain"})
            ASSERT_TRUE(db.execute(QStringLiteral("create table %1 (id integer, code varchar(255), note text, amount double "
                                                  "precision, day date, flag boolean, count integer)")
                                       .arg(QString::fromLatin1(table))));
    }
    // Reads every column of every row in id order; a failed select records a test failure and
    // returns an empty list.
    QList<QVariantList> rowsOf(const QString& table)
    {
        QSqlQuery query;
        EXPECT_TRUE(db.run(query, QStringLiteral("select * from %1 order by id").arg(table)));
        QList<QVariantList> rows;
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i)
                row << query.value(i);
            rows << row;
        }
        return rows;
    }
};

TEST_F(BulkInsertTest, RowsAreStoredAsAPlainInsertStoresThem)
{
    const QStringList columns{QStringLiteral("id"), QStringLiteral("code"), QStringLiteral("note"), QStringLiteral("amount"),
                              QStringLiteral("day"), QStringLiteral("flag"), QStringLiteral("count")};
    // The rows hold tab, newline, backslash, \N, carriage return and a lone \., an empty text
    // beside a null one, an invalid date, -0.0, 1e300 and the smallest denormal, each of which
    // must come back as the plain insert stores it.
    const QList<QVariantList> rows{
        {1, QStringLiteral("A#101"), QStringLiteral("tab\there, line\nbreak, back\\slash \\N, cr\r"), 0.1 + 0.2,
         QDate(2024, 2, 29), true, 7},
        {2, QStringLiteral("一号厂区"), QString(), 1e300, QDate(), false, QVariant()},
        {3, QVariant(), QStringLiteral("\\."), -0.0, QVariant(), QVariant(), -5},
        {4, QStringLiteral(""), QStringLiteral("'quoted' \"twice\""), std::numeric_limits<double>::denorm_min(),
         QDate(1999, 12, 31), true, 0}};
    BulkInsert bulk(db, QStringLiteral("bulk"), columns);
    ASSERT_TRUE(bulk.isValid());
    Transaction transaction(db);
    for (const QVariantList& row : rows) {
        ASSERT_TRUE(bulk.insert(row)) << db.lastError().toStdString();
        SqlStatement plain(QStringLiteral("insert into plain (id, code, note, amount, day, flag, count) values (:id, :code, "
                                          ":note, :amount, :day, :flag, :count)"));
        for (int i = 0; i < columns.size(); ++i)
            plain.bind(columns[i], row[i]);
        ASSERT_TRUE(db.execute(plain)) << db.lastError().toStdString();
    }
    ASSERT_TRUE(bulk.finish()) << db.lastError().toStdString();
    ASSERT_TRUE(transaction.commit());
    const QList<QVariantList> stored = rowsOf(QStringLiteral("bulk")), expected = rowsOf(QStringLiteral("plain"));
    ASSERT_EQ(stored.size(), rows.size());
    for (int row = 0; row < stored.size(); ++row) {
        for (int column = 0; column < columns.size(); ++column) {
            // Nullness is compared apart from text because a null and an empty value can both give
            // an empty toString().
            EXPECT_EQ(stored[row][column].isNull(), expected[row][column].isNull()) << "row " << row << " " << columns[column].toStdString();
            EXPECT_EQ(stored[row][column].toString(), expected[row][column].toString())
                << "row " << row << " " << columns[column].toStdString();
        }
    }
}

TEST_F(BulkInsertTest, ARefusedRowFailsTheWholeWrite)
{
    ASSERT_TRUE(db.execute(QStringLiteral("create table keyed (id integer primary key, count integer)")));
    BulkInsert bulk(db, QStringLiteral("keyed"), {QStringLiteral("id"), QStringLiteral("count")});
    Transaction transaction(db);
    EXPECT_TRUE(bulk.insert({1, 5}));
    // The duplicate id may be refused at insert or only at finish; && skips finish when insert
    // already failed, and either way written is false.
    const bool written = bulk.insert({1, 6}) && bulk.finish();
    EXPECT_FALSE(written);
    // The commit fails too, and the first row, which insert accepted, is not left in the table.
    EXPECT_FALSE(transaction.commit());
    EXPECT_EQ(count(QStringLiteral("select count(*) from keyed")), 0);
}
