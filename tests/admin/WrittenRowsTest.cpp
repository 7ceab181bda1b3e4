/*
 * Pins the rows three month-end steps write on a 300-unit demo estate: rent accounting, the batch
 * meter sheet and the vacancy map. SetUp builds the estate with the clock fixed at 2026-12-12,
 * then moves the clock to 2027-01-06 09:30 so each step runs on a fixed day. Each test adjusts
 * settings or data, runs one step, and compares digest() of the written table with a stored row
 * count and hash prefix.
 */
#include "TestDatabase.h"
#include "admin/DemoEstate.h"
#include "admin/EstateBuilder.h"
#include "billing/BatchReading.h"
#include "billing/RentAccounting.h"
#include "billing/Tclass_ctr_CB.h"
#include "framework/Clock.h"
#include "reports/VacancyMap.h"
#include "runtime/Settings.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QSqlRecord>

// The rows the month-end work writes on the demo estate, fixed as one digest per table: a change
// in how rent accounting, the batch sheet or the vacancy map work out or write their rows shows
// here, whatever the change was meant to do. A deliberate change of the rows updates the digest.
class WrittenRowsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Clock::setFixed(QDate(2026, 12, 12));
        // build returns a message that is compared against an empty QString; any other text fails
        // the setup and is printed by ASSERT_EQ.
        ASSERT_EQ(DemoEstate::build(db, 300, Clock::today()), QString());
        // Any date or time the steps take from Clock is then the same on every run, so the written
        // rows can be compared by digest.
        Clock::setFixed(QDateTime(QDate(2027, 1, 6), QTime(9, 30)));
    }
    void TearDown() override
    {
        Clock::reset();
        DatabaseTest::TearDown();
    }

    // Every row of the statement, every column in its stored form, doubles to their last digit.
    QString digest(const QString& statement)
    {
        QSqlQuery query;
        // A failing statement is reported without ending the test.
        EXPECT_TRUE(db.run(query, statement)) << db.lastError().toStdString();
        QCryptographicHash hash(QCryptographicHash::Sha256);
        int rows = 0;
        while (query.next()) {
            ++rows;
            for (int i = 0; i < query.record().count(); ++i) {
                const QVariant value = query.value(i);
                // NULL becomes \N so it differs from an empty string, and doubles get 17
                // significant digits, enough to tell apart any two doubles, so a change in the
                // last bit of an amount changes the digest.
                const QString text = value.isNull()                            ? QStringLiteral("\\N")
                                     : value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'g', 17)
                                                                               : value.toString();
                hash.addData(text.toUtf8());
                // A 0x1f separator after each column keeps neighbouring values apart: "1","23" and
                // "12","3" hash differently.
                hash.addData(QByteArrayView("\x1f", 1));
            }
            hash.addData(QByteArrayView("\n", 1));
        }
        // Gives the row count plus the first 16 hex characters of the hash, so a failure shows
        // whether rows were added or dropped or only changed.
        return QStringLiteral("%1 rows %2").arg(rows).arg(QString::fromLatin1(hash.result().toHex().left(16)));
    }

    Settings settings;
};

TEST_F(WrittenRowsTest, RentAccountingWritesTheSameBills)
{
    settings.set(QStringLiteral("sf_zj"), QStringLiteral("0"));
    // Balances carried in and out, and fees beside the rent.
    ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set yskye = (id % 7 - 3) * 12.35, expand13 = id % 5 * 10.5, "
                                          "expand14 = id % 3 * 7, field2 = id % 4 * 2.25 where flag = 4")));
    // isswf takes the comparison id % 3 = 0, true for every third id, while isdsf alternates with
    // the id's parity.
    ASSERT_TRUE(db.execute(QStringLiteral("update client_into set isdsf = id % 2, isswf = id % 3 = 0")));
    const EstateRules rules = EstateRules::of(settings);
    const auto made = RentAccounting(db, rules).run(202701, QStringLiteral("管理员"));
    ASSERT_TRUE(made) << made.error().toStdString();
    EXPECT_EQ(digest(QStringLiteral("select * from cb_zj where thismonth = 202701 order by id")), QStringLiteral("285 rows 293c9306cf921d9c"));
}

TEST_F(WrittenRowsTest, TheBatchSheetWritesTheSameUtilityBills)
{
    settings.set(QStringLiteral("iscb"), QStringLiteral("1"));
    for (const char* key : {"rs3", "ls3", "df3", "mq3"})
        settings.set(QString::fromLatin1(key), QStringLiteral("50"));
    const EstateRules rules = EstateRules::of(settings);
    Tclass_ctr_CB billing(db, rules);
    BatchReading sheet(db, billing);
    ASSERT_TRUE(sheet.load(202701));
    const QList<int> meters = sheet.metersInUse();
    for (int row = 0; row < sheet.rows().size(); ++row) {
        for (int slot : meters) {
            const double previous = sheet.rows()[row].previousReadings[slot];
            // Usage is (row*7 + slot*13) % 90 + 0.5, between 0.5 and 89.5, so no reading falls:
            // row 1, slot 2 gives (7 + 26) % 90 + 0.5 = 33.5.
            sheet.setReading(row, slot, previous + (row * 7 + slot * 13) % 90 + 0.5);
        }
    }
    const auto saved = sheet.save(QStringLiteral("管理员"));
    ASSERT_TRUE(saved) << saved.error().toStdString();
    EXPECT_GT(saved->saved, 0);
    EXPECT_EQ(digest(QStringLiteral("select * from cb where thismonth = 202701 order by id")), QStringLiteral("285 rows 6b46c56f72cb867c"));
}

TEST_F(WrittenRowsTest, TheVacancyMapMarksTheSameDays)
{
    // Earlier lets and check-outs before and within the month, beside the demo's current tenancies.
    EstateBuilder history(db);
    QSqlQuery units;
    ASSERT_TRUE(db.run(units, QStringLiteral("select id from baseinfo where flag = 4 order by id")));
    // i counts the let units in id order; units with i % 5 of 3 or 4 get no extra history.
    for (int i = 0; units.next(); ++i) {
        const int unit = units.value(0).toInt();
        switch (i % 5) {
        case 0:
            history.formerCheckIn(unit, QDate(2025, 3, 1 + i % 28));
            history.checkOut(unit, QDate(2026, 12, 1 + i % 31));
            break;
        case 1:
            // For i = 6 this checks out on 2026-11-07 and lets again on 2026-12-07.
            history.checkOut(unit, QDate(2026, 11, 1 + i % 30));
            history.formerCheckIn(unit, QDate(2026, 12, 1 + i % 31));
            break;
        case 2:
            // Days come from i, 7i and 11i modulo 31, so the order of let and check-out varies: i
            // = 7 gives a let on the 8th, a check-out on the 19th and a let on the 16th.
            history.formerCheckIn(unit, QDate(2026, 12, 1 + i % 31));
            history.checkOut(unit, QDate(2026, 12, 1 + (i * 7) % 31));
            history.formerCheckIn(unit, QDate(2026, 12, 1 + (i * 11) % 31));
            break;
        default:
            break;
        }
    }
    ASSERT_TRUE(VacancyMap::build(db, QDate(2026, 12, 1)).ok());
    // 300 rows are expected, matching the estate's 300 units, in fw_id order.
    EXPECT_EQ(digest(QStringLiteral("select * from tmp_xzt order by fw_id")), QStringLiteral("300 rows 4a195cd62f9b32dd"));
}
