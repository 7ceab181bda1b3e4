/*
 * Parameterised tests for VacancyMap::build over one month. Each VacancyCase makes a vacant A#101,
 * adds its former check-ins and then its check-outs, builds the map and reads the one row back. A
 * day counts as marked when its day column holds 1, and hjts must equal the number of marked days.
 * Columns past the month's last day must hold 0, not null. A second fixture checks how the office
 * filter of VacancyMap::rows matches expand30.
 */
#include "TestDatabase.h"
#include "admin/EstateBuilder.h"
#include "data/Dataset.h"
#include "reports/VacancyMap.h"

#include <QSqlQuery>

namespace {
// One month's scenario: the check-in and check-out dates to seed, and the day numbers expected to
// be vacant. name becomes the gtest case name.
struct VacancyCase {
    const char* name;
    QDate month;
    QList<QDate> checkIns;  // in the order they were made
    QList<QDate> checkOuts;
    QList<int> vacant;      // the days marked
};

// Inclusive on both ends, so range(20, 30) gives 11 days; it is empty when from > to.
QList<int> range(int from, int to)
{
    QList<int> days;
    for (int d = from; d <= to; ++d)
        days << d;
    return days;
}
} // namespace

class VacancyMapTest : public DatabaseTest, public ::testing::WithParamInterface<VacancyCase> {};

TEST_P(VacancyMapTest, TheMonthsVacantDaysAreMarkedAndCounted)
{
    const VacancyCase& c = GetParam();
    EstateBuilder build(db);
    const int unit = build.vacantUnit(QStringLiteral("A#101"));
    for (const QDate& day : c.checkIns)
        build.formerCheckIn(unit, day);
    for (const QDate& day : c.checkOuts)
        build.checkOut(unit, day);
    ASSERT_TRUE(VacancyMap::build(db, c.month));

    Dataset map(db);
    ASSERT_TRUE(map.open(VacancyMap::rows({})));
    ASSERT_EQ(map.rowCount(), 1);
    QList<int> marked;
    for (int d = 1; d <= 31; ++d) {
        if (map.integer(QStringLiteral("day%1").arg(d)) == 1)
            marked << d;
        // For a 30-day June, day31 must exist and be 0.
        if (d > c.month.daysInMonth()) {
            EXPECT_TRUE(!map.value(QStringLiteral("day%1").arg(d)).isNull() && map.integer(QStringLiteral("day%1").arg(d)) == 0)
                << "day " << d << " is not in the month";
        }
    }
    EXPECT_EQ(marked, c.vacant);
    EXPECT_EQ(map.integer(QStringLiteral("hjts")), c.vacant.size());
}

// The cases show the day rules. The check-out day itself is vacant (06-20 marks 20 to 30), and a
// check-in day is not (out on 10, in on 15 marks 10 to 14). A later check-in after an earlier
// check-out leaves the month let.
INSTANTIATE_TEST_SUITE_P(
    Months, VacancyMapTest,
    ::testing::Values(
        VacancyCase{"NeverLetIsVacantAllOfA28DayFebruary", QDate(2023, 2, 1), {}, {}, range(1, 28)},
        VacancyCase{"LetBeforeAndThroughTheMonth", QDate(2024, 6, 1), {QDate(2024, 1, 5)}, {}, {}},
        VacancyCase{"CheckedOutBeforeTheMonthAfterItsLastCheckIn", QDate(2024, 6, 1), {QDate(2023, 1, 1)}, {QDate(2024, 3, 10)},
                    range(1, 30)},
        VacancyCase{"CheckedInAgainAfterAnEarlierCheckOut", QDate(2024, 6, 1), {QDate(2023, 1, 1), QDate(2024, 3, 20)},
                    {QDate(2024, 3, 10)}, {}},
        VacancyCase{"CheckOutOnDay20OfA30DayMonth", QDate(2024, 6, 1), {QDate(2023, 1, 1)}, {QDate(2024, 6, 20)}, range(20, 30)},
        VacancyCase{"CheckOutOn10AndCheckInOn15", QDate(2024, 6, 1), {QDate(2023, 1, 1), QDate(2024, 6, 15)}, {QDate(2024, 6, 10)},
                    range(10, 14)},
        VacancyCase{"CheckInOnDay1", QDate(2024, 6, 1), {QDate(2024, 6, 1)}, {}, {}},
        VacancyCase{"CheckInOnDay8AfterAVacantStart", QDate(2024, 6, 1), {QDate(2024, 6, 8)}, {}, range(1, 7)},
        VacancyCase{"CheckInOn5ThenCheckOutOn20", QDate(2024, 6, 1), {QDate(2024, 6, 5)}, {QDate(2024, 6, 20)},
                    range(1, 4) + range(20, 30)},
        VacancyCase{"TwoCheckOutsAroundACheckIn", QDate(2024, 7, 1), {QDate(2024, 1, 1), QDate(2024, 7, 12)},
                    {QDate(2024, 7, 3), QDate(2024, 7, 25)}, range(3, 11) + range(25, 31)},
        VacancyCase{"TwoCheckInsWithACheckOutBetween", QDate(2024, 6, 1), {QDate(2024, 6, 3), QDate(2024, 6, 20)}, {QDate(2024, 6, 10)},
                    range(1, 2) + range(10, 19)}),
    [](const ::testing::TestParamInfo<VacancyCase>& caseInfo) { return std::string(caseInfo.param.name); });

class VacancyMapOfficeTest : public DatabaseTest {};

// expand30 is set to one plain office, one containing '%', and null. The empty filter lists all
// three, the null one included. The prefix finds the plain office. '%' and '_' match only as
// literal characters, so '%' finds one row and '_' none.
TEST_F(VacancyMapOfficeTest, TheOfficeFilterMatchesLiterallyAndAnEmptyOneShowsUnitsWithoutAnOffice)
{
    EstateBuilder build(db);
    for (const char* code : {"A#101", "A#102", "A#103"})
        build.vacantUnit(QString::fromUtf8(code));
    ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set expand30 = case code when 'A#101' then '一号厂区' when 'A#102' then "
                                          "'二号%厂区' else null end where flag = 4")));
    ASSERT_TRUE(VacancyMap::build(db, QDate(2024, 6, 1)));
    Dataset map(db);
    for (const auto& [office, rows] : {std::pair{"", 3}, std::pair{"一号", 1}, std::pair{"%", 1}, std::pair{"_", 0}}) {
        ASSERT_TRUE(map.open(VacancyMap::rows(QString::fromUtf8(office))));
        EXPECT_EQ(map.rowCount(), rows) << office;
    }
}
