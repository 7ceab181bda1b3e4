/*
 * Tests HomePageAlerts, which counts the home page's alerts and fills the wcb reading-reminder
 * table, on a test database with the clock fixed to 10 April 2024. Units come from EstateBuilder;
 * dueThisMonth builds a lease paid until this month's pay day. Tests either read computeCounters,
 * or call buildReadingReminders and then read one wcb column per unit through wcb() or list a
 * column of static statements such as dueForReading or arrears through listed(). The varied-estate
 * test compares the whole table with expectedDueRows, which works each tenancy out one query at a
 * time. The iscb setting decides whether the previous reading is taken from one cycle back or from
 * last month.
 */
#include "admin/EstateBuilder.h"
#include "TestDatabase.h"
#include "data/Dataset.h"
#include "framework/Clock.h"
#include "reports/HomePageAlerts.h"
#include "runtime/Settings.h"

#include <QSqlQuery>

class HomePageAlertsTest : public DatabaseTest {
protected:
    // The base SetUp runs first so the database is ready. The clock is fixed before any alert
    // reads the date, and iscb starts at 0, reading one cycle back.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Clock::setFixed(today);
        settings.set(QStringLiteral("iscb"), QStringLiteral("0"));
    }
    // A unit let monthly whose rent runs out this month on the given pay day.
    int dueThisMonth(const QString& code, int payDay, const QString& cycle = RentTerms::Monthly)
    {
        EstateBuilder::LetUnit lease;
        lease.code = code;
        lease.payDay = payDay;
        lease.cycle = cycle;
        // The paid-until day is clamped into this month: pay day 0 gives 1 April and pay day 31
        // gives 30 April. The lease ends a year on, so it raises no contract alert.
        lease.paidUntil = QDate(today.year(), today.month(), std::min(std::max(payDay, 1), today.daysInMonth()));
        lease.end = today.addYears(1);
        return build.letUnit(lease);
    }
    // Resets the fixed clock so later tests see the real date again.
    void TearDown() override { Clock::reset(); }
    // The column name is spliced into the SQL text because only values can be bound; the unit code
    // is bound. Returns the single value for that unit's wcb row.
    QVariant wcb(const QString& code, const char* column)
    {
        SqlStatement statement(QStringLiteral("select w.%1 from wcb w join baseinfo b on b.id = w.fw_id where b.code = :code")
                                   .arg(QString::fromLatin1(column)));
        return db.scalar(statement.bind(QStringLiteral("code"), code));
    }
    // Collects one column, as strings in the order the statement returns rows. A failed open
    // records a failure with the error text and yields an empty list.
    QStringList listed(const SqlStatement& statement, const char* column)
    {
        Dataset rows(db);
        EXPECT_TRUE(rows.open(statement)) << rows.lastError().toStdString();
        QStringList values;
        for (int row = 0; row < rows.rowCount(); ++row)
            values << rows.value(row, QString::fromLatin1(column)).toString();
        return values;
    }

    QDate today{2024, 4, 10}; // April has 30 days
    Settings settings;
    // Built from db and settings at construction; settings is declared above alerts, so it already
    // exists when alerts is constructed.
    HomePageAlerts alerts{db, settings};
    EstateBuilder build{db};
};

TEST_F(HomePageAlertsTest, PayDaysFallOnTheMonthsLastDayAtMost)
{
    // Pay day 0 and pay day 31 both resolve to 30, April's last day.
    dueThisMonth(QStringLiteral("A#1"), 0);
    dueThisMonth(QStringLiteral("A#2"), 31);
    ASSERT_TRUE(alerts.buildReadingReminders());
    EXPECT_EQ(wcb(QStringLiteral("A#1"), "jfdate").toInt(), 30);
    EXPECT_EQ(wcb(QStringLiteral("A#2"), "jfdate").toInt(), 30);
    // ts is the days from today to the pay day: 30 − 10 = 20.
    EXPECT_EQ(wcb(QStringLiteral("A#1"), "ts").toInt(), 20);
}

TEST_F(HomePageAlertsTest, ReadingsAreDueFromFiveDaysBeforeThePayDay)
{
    // With today on the 10th, these are 0, 5, 6 and −1 days away. Only 0 and 5 fall within five
    // days, so the counter is 2.
    dueThisMonth(QStringLiteral("on-the-day"), 10);
    dueThisMonth(QStringLiteral("five-before"), 15);
    dueThisMonth(QStringLiteral("six-before"), 16);
    dueThisMonth(QStringLiteral("passed"), 9);
    EXPECT_EQ(alerts.computeCounters().readingsDue, 2);

    ASSERT_TRUE(alerts.buildReadingReminders());
    // The due list still takes the unit six days off but leaves out the one whose pay day has
    // passed, which gets ts −1.
    EXPECT_EQ(listed(HomePageAlerts::dueForReading(), "fw_code"),
              (QStringList{QStringLiteral("on-the-day"), QStringLiteral("five-before"), QStringLiteral("six-before")}));
    EXPECT_EQ(wcb(QStringLiteral("passed"), "ts").toInt(), -1);
}

TEST_F(HomePageAlertsTest, UnitsNotDueOrAlreadyReadAreListedApart)
{
    dueThisMonth(QStringLiteral("due"), 20);
    EstateBuilder::LetUnit later;
    later.code = QStringLiteral("next-month");
    // Paid until May, so this month's reading is not yet due.
    later.paidUntil = QDate(2024, 5, 20);
    build.letUnit(later);
    const int read = dueThisMonth(QStringLiteral("read"), 20);
    // Month keys are year × 100 + month, so 202404 is a reading for April 2024 that moves the unit
    // to the already-read list.
    build.reading(read, 202404, {});

    ASSERT_TRUE(alerts.buildReadingReminders());
    EXPECT_EQ(listed(HomePageAlerts::dueForReading(), "fw_code"), QStringList{QStringLiteral("due")});
    EXPECT_EQ(listed(HomePageAlerts::notDueForReading(), "fw_code"), QStringList{QStringLiteral("next-month")});
    EXPECT_EQ(listed(HomePageAlerts::alreadyRead(), "fw_code"), QStringList{QStringLiteral("read")});
}

TEST_F(HomePageAlertsTest, TheLastReadingIsTakenFromOneCycleBackOrLastMonth)
{
    // A quarter back from April 2024 is 202401; with every-month reading (true) it is last month,
    // 202403. Yearly from January 2024 goes to 202301, and a daily cycle falls back to last month.
    EXPECT_EQ(HomePageAlerts::previousReadingMonth(today, RentTerms::Quarterly, false), 202401);
    EXPECT_EQ(HomePageAlerts::previousReadingMonth(today, RentTerms::Quarterly, true), 202403);
    EXPECT_EQ(HomePageAlerts::previousReadingMonth(QDate(2024, 1, 5), RentTerms::Yearly, false), 202301);
    EXPECT_EQ(HomePageAlerts::previousReadingMonth(today, RentTerms::Daily, false), 202403);

    const int unit = dueThisMonth(QStringLiteral("Q#1"), 20, RentTerms::Quarterly);
    // Reading values are in the order rs, ls, df, mq, rsyl, lsyl, ydl, mqyl, so 111 lands in rs
    // and 3 in ydl.
    build.reading(unit, 202401, {111, 222, 333, 44, 1, 2, 3, 4});
    build.reading(unit, 202403, {999, 999, 999, 99, 9, 9, 9, 9});
    ASSERT_TRUE(alerts.buildReadingReminders());
    // With iscb 0 a quarterly unit reads January, not the later March reading.
    EXPECT_EQ(wcb(QStringLiteral("Q#1"), "rs").toDouble(), 111);
    EXPECT_EQ(wcb(QStringLiteral("Q#1"), "ydl").toDouble(), 3);

    // With iscb 1 the same unit reads last month, giving March's 999.
    settings.set(QStringLiteral("iscb"), QStringLiteral("1"));
    ASSERT_TRUE(alerts.buildReadingReminders());
    EXPECT_EQ(wcb(QStringLiteral("Q#1"), "rs").toDouble(), 999);

    // Without an earlier reading the check-in readings stand, with no usage.
    dueThisMonth(QStringLiteral("new"), 20);
    ASSERT_TRUE(alerts.buildReadingReminders());
    // The 300 in df and the zero usage come from the tenancy's own check-in readings, as
    // expectedDueRows falls back to them.
    EXPECT_EQ(wcb(QStringLiteral("new"), "df").toDouble(), 300);
    EXPECT_EQ(wcb(QStringLiteral("new"), "ydl").toDouble(), 0);
}

TEST_F(HomePageAlertsTest, ContractsAndArrearsAreCountedFromTheRightDay)
{
    EstateBuilder::LetUnit ended;
    ended.code = QStringLiteral("ended");
    ended.end = QDate(2024, 3, 31);
    // Paid exactly until today, so the ended contract counts only as a contract alert.
    ended.paidUntil = today; // paid up to today: not in arrears
    build.letUnit(ended);
    EstateBuilder::LetUnit overdue;
    overdue.code = QStringLiteral("overdue");
    overdue.end = QDate(2025, 6, 30);
    // Paid until yesterday: one day in arrears, listed with ts 1.
    overdue.paidUntil = today.addDays(-1);
    build.letUnit(overdue);
    build.vacantUnit(QStringLiteral("empty"));

    const AlertCounters counters = alerts.computeCounters();
    EXPECT_EQ(counters.contractsEnding, 1);
    EXPECT_EQ(counters.arrears, 1);
    EXPECT_EQ(counters.vacantUnits, 1);
    EXPECT_EQ(listed(HomePageAlerts::arrears(), "fw_code"), QStringList{QStringLiteral("overdue")});
    EXPECT_EQ(listed(HomePageAlerts::arrears(), "ts"), QStringList{QStringLiteral("1")});
    // 甲公司 is the tenant name the builder gives a lease when none is set.
    EXPECT_EQ(listed(HomePageAlerts::arrears(), "zkhname"), QStringList{QStringLiteral("甲公司")});
    // A contract that ended on 31 March has −1 months left, counted from April.
    EXPECT_EQ(listed(HomePageAlerts::contractsEnding(), "cy"), QStringList{QStringLiteral("-1")});
    EXPECT_EQ(listed(HomePageAlerts::contractsEnding(), "fwcode_text"), QStringList{QStringLiteral("ended")});
    EXPECT_EQ(listed(HomePageAlerts::vacantUnits(), "code"), QStringList{QStringLiteral("empty")});
}

TEST_F(HomePageAlertsTest, RentIncreasesOfThisAndNextMonthAndCheckInsOfThisMonth)
{
    EstateBuilder::LetUnit soon;
    soon.code = QStringLiteral("soon");
    // 31 May falls within this month and next, so it counts; 1 June does not, and 2000-01-01 is
    // treated as unset.
    soon.rentIncrease = QDate(2024, 5, 31);
    // Starting on 2 April makes this the only check-in of the month.
    soon.start = QDate(2024, 4, 2);
    build.letUnit(soon);
    EstateBuilder::LetUnit far;
    far.code = QStringLiteral("far");
    far.rentIncrease = QDate(2024, 6, 1);
    build.letUnit(far);
    EstateBuilder::LetUnit unset;
    unset.code = QStringLiteral("unset");
    unset.rentIncrease = QDate(2000, 1, 1);
    build.letUnit(unset);

    EXPECT_EQ(alerts.computeCounters().rentIncreases, 1);
    EXPECT_EQ(listed(HomePageAlerts::rentIncreases(), "fw_code"), QStringList{QStringLiteral("soon")});
    EXPECT_EQ(listed(HomePageAlerts::checkInsOfMonth(), "fw_code"), QStringList{QStringLiteral("soon")});
}

namespace {
// The reading-reminder rows worked out tenancy by tenancy, one query at a time: the reference the
// set-based table is compared with.
QStringList expectedDueRows(Database& db, const QDate& today, bool everyMonth)
{
    // Month key of today, as year × 100 + month, such as 202702.
    const int month = today.year() * 100 + today.month();
    QSqlQuery tenancies;
    EXPECT_TRUE(db.run(tenancies, QStringLiteral(
        "select a.fw_id, a.kh_id, a.glc, a.fw_code, a.zkhname, a.fwzj, a.jfdate, a.startdate, a.jzlx, a.kdrq, "
        "a.enddate, b.zjyxq, a.rs, a.ls, a.df, a.mq from client_into a, baseinfo b where a.fw_id = b.id and "
        "b.flag = 4 and a.istrue = true and b.expand10 = true order by a.fw_id")));
    // Read whole before the lookups: one connection carries one result at a time on PostgreSQL.
    QList<QVector<QVariant>> read;
    while (tenancies.next()) {
        QVector<QVariant> row;
        for (int i = 0; i < 16; ++i)
            row << tenancies.value(i);
        read << row;
    }
    QStringList rows;
    for (const QVector<QVariant>& tenancy : std::as_const(read)) {
        const auto value = [&tenancy](int i) { return tenancy.at(i); };
        // zjyxq, the paid-until date, may come back with a time part, so only the first ten
        // characters are parsed as an ISO date.
        const QDate paidUntil = QDate::fromString(value(11).toString().left(10), Qt::ISODate);
        SqlStatement readThisMonth(QStringLiteral("select count(*) from cb where fw_id = :unit and thismonth = :month"));
        readThisMonth.bind(QStringLiteral("unit"), value(0)).bind(QStringLiteral("month"), month);
        // Only tenancies paid until this month and with no reading yet this month are due.
        if (paidUntil.year() * 100 + paidUntil.month() != month || db.scalar(readThisMonth).toInt() > 0)
            continue;
        const int payDay = value(6).toInt();
        // Pay day 0 or one past the month's end means the last day: pay day 31 in February 2027
        // gives 28.
        const int day = payDay == 0 || payDay > today.daysInMonth() ? today.daysInMonth() : payDay;
        QStringList values;
        for (int i : {0, 1, 2, 3, 4, 5})
            values << value(i).toString();
        values << QString::number(day);
        for (int i : {7, 8, 9, 10, 11})
            values << value(i).toString();
        // Days to the pay day; for day 28 and today the 3rd this gives 25.
        values << QString::number(std::max(day, 1) - today.day());
        // Defaults are the tenancy's check-in readings with zero usage, used when there is no
        // earlier reading.
        QVector<double> readings{value(12).toDouble(), value(13).toDouble(),
                                 value(14).toDouble(), value(15).toDouble(), 0, 0, 0, 0};
        // Takes the newest valid reading of the previous reading month, so a reading made after a
        // cancelled one wins.
        SqlStatement last(QStringLiteral("select rs, ls, df, mq, rsyl, lsyl, ydl, mqyl from cb where istrue = true and "
                                         "fw_id = :unit and thismonth = :month order by id desc"));
        last.bind(QStringLiteral("unit"), value(0));
        last.bind(QStringLiteral("month"),
                  HomePageAlerts::previousReadingMonth(today, value(8).toString(), everyMonth));
        QSqlQuery reading;
        EXPECT_TRUE(db.run(reading, last));
        // Only the first row, the highest id, is used.
        if (reading.next()) {
            for (int i = 0; i < 8; ++i)
                readings[i] = reading.value(i).toDouble();
        }
        for (double amount : readings)
            values << QString::number(amount);
        // Fields are joined with | so each tenancy compares as one string.
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// Reads wcb in fw_id order, matching the order expectedDueRows produces.
QStringList dueTableRows(Database& db)
{
    QSqlQuery query;
    EXPECT_TRUE(db.run(query, QStringLiteral(
        "select fw_id, kh_id, glc, fw_code, zkhname, fwzj, jfdate, startdate, jzlx, kdrq, enddate, zjyxq, ts, rs, ls, "
        "df, mq, rsyl, lsyl, ydl, mqyl from wcb order by fw_id")));
    QStringList rows;
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < 13; ++i)
            values << query.value(i).toString();
        // Readings go through QString::number as the expected ones do, so 300 and 300.0 format the
        // same way.
        for (int i = 13; i < 21; ++i)
            values << QString::number(query.value(i).toDouble());
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}
} // namespace

TEST_F(HomePageAlertsTest, TheReminderTableHoldsWhatTheRulesGiveOnAVariedEstate)
{
    // Two days with different month lengths and one at a year's end.
    for (const QDate& day : {QDate(2027, 2, 3), QDate(2026, 12, 28)}) {
        Clock::setFixed(day);
        ASSERT_TRUE(db.execute(QStringLiteral("delete from cb")) && db.execute(QStringLiteral("delete from client_into")) &&
                    db.execute(QStringLiteral("delete from baseinfo where flag in (2, 4)")));
        // Builds 240 tenancies relative to the day; cb is cleared again after building, so the
        // only readings are the ones made below.
        build.letManyUnits(240, day);
        ASSERT_TRUE(db.execute(QStringLiteral("delete from cb")));
        // Readings of the month a cycle or a month back, some cancelled and read again, some cancelled,
        // some of this month.
        QSqlQuery units;
        ASSERT_TRUE(db.run(units, QStringLiteral("select fw_id, jzlx from client_into where istrue = true order by fw_id")));
        for (int i = 0; units.next(); ++i) {
            const int unit = units.value(0).toInt();
            // Odd rows read last month and even rows one cycle back, so both kinds of previous
            // month exist.
            const int month = HomePageAlerts::previousReadingMonth(day, units.value(1).toString(), i % 2 == 1);
            const int first = build.reading(unit, month, {100.0 + i, 200, 300, 40, 1, 2, 3, 4});
            // Every third unit has its first reading cancelled and read again with other values,
            // so the newest valid reading has to win.
            if (i % 3 == 0) {
                ASSERT_TRUE(db.execute(QStringLiteral("update cb set istrue = false where id = %1").arg(first)));
                build.reading(unit, month, {500.0 + i, 600, 700, 80, 5, 6, 7, 8});
            }
            if (i % 5 == 0) {
                // Every fifth unit then has the newest cb row cancelled, leaving some units with
                // no valid earlier reading.
                ASSERT_TRUE(db.execute(QStringLiteral("update cb set istrue = false where id = (select max(id) from cb)")));
            }
            // Every 29th unit is read this month, which takes it out of the due table.
            if (i % 29 == 0)
                build.reading(unit, day.year() * 100 + day.month(), {1, 1, 1, 1, 0, 0, 0, 0});
        }
        // Pay day 31 on some tenancies exercises the clamp to the month's last day, and 按周 gives
        // some a cycle the other tests do not use.
        ASSERT_TRUE(db.execute(QStringLiteral("update client_into set jfdate = 31 where fw_id % 13 = 0")));
        ASSERT_TRUE(db.execute(QStringLiteral("update client_into set jzlx = '按周' where fw_id % 17 = 0")));
        for (const char* everyMonth : {"0", "1"}) {
            settings.set(QStringLiteral("iscb"), QString::fromLatin1(everyMonth));
            ASSERT_TRUE(alerts.buildReadingReminders());
            const QStringList expected = expectedDueRows(db, day, everyMonth[0] == '1');
            // At least six due rows make sure the comparison does not pass on a near-empty table.
            EXPECT_GT(expected.size(), 5);
            EXPECT_EQ(dueTableRows(db), expected) << day.toString(Qt::ISODate).toStdString() << " iscb=" << everyMonth;
        }
    }
}

// Rent paid until today is not in arrears; from the day after, one day more each day.
TEST_F(HomePageAlertsTest, ArrearsStartTheDayAfterTheRentRunsOut)
{
    struct Case {
        const char* code;
        int paidUntil; // days from today
    };
    // Paid two and one days back give 2 and 1 days of arrears; paid until today or tomorrow give
    // none.
    const Case cases[] = {{"two-days", -2}, {"one-day", -1}, {"today", 0}, {"tomorrow", 1}};
    for (const Case& c : cases) {
        EstateBuilder::LetUnit lease;
        lease.code = QString::fromLatin1(c.code);
        lease.paidUntil = today.addDays(c.paidUntil);
        lease.end = today.addYears(1);
        build.letUnit(lease);
    }
    EXPECT_EQ(alerts.computeCounters().arrears, 2);
    EXPECT_EQ(listed(HomePageAlerts::arrears(), "fw_code"), (QStringList{QStringLiteral("two-days"), QStringLiteral("one-day")}));
    EXPECT_EQ(listed(HomePageAlerts::arrears(), "ts"), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
}

// Contracts ending within two calendar months of today, or already ended, are listed with the
// months left; from the third month on they are not.
TEST_F(HomePageAlertsTest, ContractsEndingWithinTwoCalendarMonthsAreListed)
{
    struct Case {
        const char* code;
        QDate end;
    };
    // Worked from April 2024: December 2023 gives −4, today 0 and June 2 months left, while 1 July
    // is already the third month and is left out.
    const Case cases[] = {{"ended", QDate(2023, 12, 31)}, {"today", today}, {"june-30", QDate(2024, 6, 30)},
                          {"july-1", QDate(2024, 7, 1)}};
    for (const Case& c : cases) {
        EstateBuilder::LetUnit lease;
        lease.code = QString::fromLatin1(c.code);
        lease.paidUntil = today;
        lease.end = c.end;
        build.letUnit(lease);
    }
    EXPECT_EQ(alerts.computeCounters().contractsEnding, 3);
    EXPECT_EQ(listed(HomePageAlerts::contractsEnding(), "fwcode_text"),
              (QStringList{QStringLiteral("ended"), QStringLiteral("today"), QStringLiteral("june-30")}));
    EXPECT_EQ(listed(HomePageAlerts::contractsEnding(), "cy"), (QStringList{QStringLiteral("-4"), QStringLiteral("0"), QStringLiteral("2")}));
}
