/*
 * Checks that a select statement returns exactly one row whose named columns hold the expected
 * values, and reports every mismatch in one gtest failure. RowIs runs the statement, counts the
 * rows and compares only the first row against each expected column through sameValue. sameValue
 * picks the comparison from the expected value's type, so numbers, dates and booleans match
 * however the engine returns them.
 */
#pragma once

#include "data/Database.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

// The one row a statement selects, compared column by column with what a test expects: a failure
// names every column that differs, with both values, or says how many rows there were.
//   EXPECT_TRUE(RowIs(db, "select * from client_into where id = 7", {{"zjyxq", QDate(2024, 5, 10)}, {"sbyj", 3556.05}}));
using ExpectedColumns = std::vector<std::pair<QString, QVariant>>;

inline bool sameValue(const QVariant& stored, const QVariant& expected)
{
    if (expected.isNull())
        return stored.isNull();
    // The expected value's type picks the comparison. A null expected value matches only a null
    // stored one, and any other type is compared as text.
    switch (expected.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        // Numbers are compared as doubles within 1e-9, so an expected int 1000 matches a stored
        // 1000.0. A stored null fails here instead of reading as zero.
        return !stored.isNull() && std::abs(stored.toDouble() - expected.toDouble()) < 1e-9;
    case QMetaType::QDate:
        // Only the first ten characters of the stored text are compared with the ISO date, so a
        // stored '2024-05-10T00:00:00' matches QDate(2024, 5, 10).
        return stored.toString().left(10) == expected.toDate().toString(Qt::ISODate);
    case QMetaType::Bool:
        // A boolean matches either by conversion or by the stored text '1' or '0', which covers
        // engines that keep booleans as integers.
        return stored.toBool() == expected.toBool() ||
               stored.toString() == (expected.toBool() ? QLatin1String("1") : QLatin1String("0"));
    default:
        return stored.toString() == expected.toString();
    }
}

inline ::testing::AssertionResult RowIs(Database& db, const SqlStatement& select, const ExpectedColumns& expected)
{
    QSqlQuery query;
    if (!db.run(query, select))
        return ::testing::AssertionFailure() << "the statement failed: " << db.lastError().toStdString();
    int rows = 0;
    QString differences;
    while (query.next()) {
        // Rows after the first are counted but not compared, so the failure can say how many rows
        // there were.
        if (++rows > 1)
            continue;
        for (const auto& [column, value] : expected) {
            // A column absent from the result gets its own line in the report instead of being
            // compared.
            if (query.record().indexOf(column) < 0) {
                differences += QStringLiteral("\n  no column %1").arg(column);
                continue;
            }
            const QVariant stored = query.value(column);
            if (!sameValue(stored, value))
                differences += QStringLiteral("\n  %1 is '%2', expected '%3'")
                                   .arg(column, stored.isNull() ? QStringLiteral("null") : stored.toString(),
                                        value.isNull() ? QStringLiteral("null") : value.toString());
        }
    }
    // The row count is checked before the differences, so zero or several rows fail with the
    // expanded statement whatever the columns held.
    if (rows != 1)
        return ::testing::AssertionFailure() << rows << " rows instead of one: " << select.expanded().toStdString();
    if (!differences.isEmpty())
        return ::testing::AssertionFailure() << select.expanded().toStdString() << differences.toStdString();
    return ::testing::AssertionSuccess();
}
