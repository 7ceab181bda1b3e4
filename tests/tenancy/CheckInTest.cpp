/*
 * Exercises checking a tenant into a vacant unit, and later correcting or deleting that tenancy,
 * against a test database. EntryCharges and RoundMoney are checked as plain calculations. The
 * CheckInTest fixture then drives CheckIn through start, tenantChosen, the change handlers and
 * save, and reads the results back from baseinfo and client_into. Several tests change rows
 * through a second connection, a callback or engine hooks between a screen's read and its write,
 * to show that a save or removal refuses and leaves the unit, tenant and tenancy rows as they
 * were. The last test runs two worker processes over the same hundred units.
 */
#include "admin/EstateBuilder.h"
#include "RowCheck.h"
#include "TestDatabase.h"
#include "TestOperators.h"
#include "data/Dataset.h"
#include "data/GridStyles.h"
#include "framework/Clock.h"
#include "framework/Messages.h"
#include "framework/Money.h"
#include "billing/RentAccounting.h"
#include "premises/UnitRegister.h"
#include "tenancy/CheckIn.h"
#include "tenancy/CheckInCorrection.h"
#include "tenancy/EntryCharges.h"

#include <QProcess>

TEST(EntryCharges, RentAndFeesUpToTheFirstPayDay)
{
    // days is the span counted up to the first pay day and charged is the rent for the whole first
    // period; in the monthly cases the daily rate is the month's rent over that month's length,
    // 3100 / 31 = 100 in March and 3000 / 30 = 100 in June.
    struct Case {
        const char* name;
        QString cycle;
        QDate start, end;
        int payDay;
        double rent;
        int days;
        double charged;
    };
    // Worked cases: 3 to 10 March is 8 days, so 800; 20 March to 10 April is 12 + 10 = 22 days, so
    // 2200; a quarterly start on the pay day bills the 31 days to 10 April as one month plus two
    // more, 3000; half-yearly, 20 April to 5 May is 16 days at 300 / 30 = 10, plus five whole
    // months, 160 + 1500 = 1660.
    const Case cases[] = {
        {"before the pay day", RentTerms::Monthly, QDate(2024, 3, 3), QDate(2025, 3, 2), 10, 3100, 8, 800},
        {"after the pay day", RentTerms::Monthly, QDate(2024, 3, 20), QDate(2025, 3, 19), 10, 3100, 22, 2200},
        {"quarterly on the pay day", RentTerms::Quarterly, QDate(2024, 3, 10), QDate(2025, 3, 9), 10, 1000, 31, 3000},
        {"pay day 0 in a 30-day month", RentTerms::Monthly, QDate(2024, 6, 15), QDate(2025, 6, 14), 0, 3000, 16, 1600},
        {"pay day 31 in a 30-day month", RentTerms::Monthly, QDate(2024, 6, 15), QDate(2025, 6, 14), 31, 3000, 17, 1700},
        {"daily", RentTerms::Daily, QDate(2024, 5, 1), QDate(2024, 5, 11), 0, 50, 10, 500},
        {"half-yearly after the pay day", RentTerms::HalfYearly, QDate(2024, 4, 20), QDate(2025, 4, 19), 5, 300, 16, 1660},
    };
    for (const Case& c : cases) {
        EntryCharges::Inputs in;
        in.cycle = c.cycle;
        in.start = c.start;
        in.end = c.end;
        in.payDay = c.payDay;
        in.rent = c.rent;
        // A flat 500 of deposits, so every case's total must be its rent plus exactly 500.
        in.deposits = 500;
        const EntryCharges::Charges out = EntryCharges::compute(in);
        EXPECT_EQ(out.days, c.days) << c.name;
        EXPECT_DOUBLE_EQ(out.rent, c.charged) << c.name;
        EXPECT_DOUBLE_EQ(out.total, c.charged + 500) << c.name;
        for (double fee : out.fees)
            EXPECT_EQ(fee, 0) << c.name; // the unit charges no fee at check-in
    }
}

TEST(EntryCharges, FeesFollowTheUnitsFlagsAndTheCycle)
{
    // Quarterly from 3 March with pay day 10: each charged fee is taken like the rent, 8 days at
    // its monthly amount over 31 plus two whole months, so 310 gives 80 + 620 and 62 gives 16 +
    // 124.
    EntryCharges::Inputs in;
    in.cycle = RentTerms::Quarterly;
    in.start = QDate(2024, 3, 3);
    in.end = QDate(2025, 3, 2);
    in.payDay = 10;
    in.rent = 3100;
    in.fees.monthly[0] = 310;
    in.fees.charged[0] = true;
    in.fees.monthly[2] = 62;
    in.fees.charged[2] = true;
    in.fees.monthly[1] = 999; // not charged at check-in
    const EntryCharges::Charges out = EntryCharges::compute(in);
    EXPECT_DOUBLE_EQ(out.fees[0], 2 * 310 + 80);
    // A fee whose charged flag is unset comes out as 0, whatever its monthly amount.
    EXPECT_DOUBLE_EQ(out.fees[1], 0);
    EXPECT_DOUBLE_EQ(out.fees[2], 2 * 62 + 16);
    EXPECT_DOUBLE_EQ(out.rent, 3100 * 8.0 / 31 + 3100 * 2);
}

TEST(RoundMoney, WholeYuanOrTwoDecimals)
{
    // true rounds to whole yuan with a half going up; false rounds to two decimals.
    EXPECT_EQ(RoundMoney(800.4, true), 800);
    EXPECT_EQ(RoundMoney(800.5, true), 801);
    EXPECT_EQ(RoundMoney(799.49, true), 800); // 799.5 after the cent goes to the even neighbour
    EXPECT_EQ(RoundMoney(798.49, true), 798);
    EXPECT_DOUBLE_EQ(RoundMoney(800.456, false), 800.46);
    EXPECT_DOUBLE_EQ(RoundMoney(-3.333, false), -3.33);
}

// Each test starts with a vacant unit A#101 that rents at 3100 a month, has deposits of 3000 and
// 500 (3500 in all, in expand4), and a tenant row with id 900; unit() and tenant() hand CheckIn
// the values a picker would.
class CheckInTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Every first-period span below is counted from this date, so pay day 10 gives the 8-day
        // first period.
        Clock::setFixed(QDate(2024, 3, 3));
        // The pay day that start() writes into jfdate when nothing else sets one.
        rules.defaultPayDay = QStringLiteral("10");
        unitId = build.vacantUnit(QStringLiteral("A#101"));
        ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set expand5 = '3100', expand4 = '3500', yj1 = 3000, yj2 = "
                                              "500, expand7 = 'A' where id = %1").arg(unitId)));
        ASSERT_TRUE(db.execute(QStringLiteral("insert into baseinfo (id, flag, name, expand3, expand4, expand8) values "
                                              "(900, 2, '甲公司', '甲公司总部', '139', 1)")));
    }
    void TearDown() override { Clock::reset(); }
    SelectedUnit unit() const { return {unitId, QStringLiteral("A#101"), QStringLiteral("A101"), QStringLiteral("一号厂区")}; }
    SelectedTenant tenant() const { return {900, QStringLiteral("110105194912310021"), QStringLiteral("甲公司"), QStringLiteral("甲公司总部"), QStringLiteral("139")}; }

    EstateBuilder build{db};
    int unitId = 0;
    EstateRules rules;
    // tenancy is the row CheckIn edits; tests set its fields directly and then call the matching
    // CheckIn handler so that the derived fields follow.
    Dataset tenancy{db};
    CheckIn checkIn{tenancy, rules};
};

TEST_F(CheckInTest, ANewTenancyStartsFromTheUnitAndTheLastCheckOut)
{
    // Two earlier check-outs of the unit; start() takes the meter readings from the later one,
    // 2023-12-01, so df is 333 and rs3 is 7 rather than the June values.
    ASSERT_TRUE(db.execute(QStringLiteral("insert into tf (id, fw_id, tfdate, rskd, lskd, dbkd, mqkd, rskd3) values "
                                          "(1, %1, '2023-12-01', 11, 22, 333, 4, 7), (2, %1, '2023-06-01', 1, 1, 1, 1, 1)")
                               .arg(unitId)));
    ASSERT_TRUE(Reported(checkIn.start(unit())));
    EXPECT_EQ(tenancy.state(), Dataset::State::Insert);
    // The tenancy runs one year less a day from 3 March, and ysje is the first rent of 8 × 100 =
    // 800 plus the 3500 deposit total.
    EXPECT_EQ(tenancy.date(QStringLiteral("enddate")), QDate(2025, 3, 2));
    EXPECT_EQ(tenancy.integer(QStringLiteral("jfdate")), 10);
    EXPECT_EQ(tenancy.text(QStringLiteral("jzlx")), QStringLiteral("月交租"));
    EXPECT_DOUBLE_EQ(tenancy.number(QStringLiteral("df")), 333);
    EXPECT_DOUBLE_EQ(tenancy.number(QStringLiteral("rs3")), 7);
    EXPECT_DOUBLE_EQ(tenancy.number(QStringLiteral("yjfy")), 800);
    EXPECT_DOUBLE_EQ(tenancy.number(QStringLiteral("ysje")), 4300);
    EXPECT_EQ(tenancy.date(QStringLiteral("zjyxq_zx")), QDate(2024, 4, 10));

    // Going quarterly moves the paid-until date two months on and adds two more months of 3100,
    // that is 6200, to the first rent.
    tenancy.setField(QStringLiteral("jzlx"), RentTerms::Quarterly);
    checkIn.cycleChanged();
    EXPECT_EQ(tenancy.date(QStringLiteral("zjyxq_zx")), QDate(2024, 6, 10));
    EXPECT_DOUBLE_EQ(tenancy.number(QStringLiteral("yjfy")), 800 + 6200);
}

TEST_F(CheckInTest, SavingLetsTheUnitLinksTheTenantAndCarriesWhatIsOwed)
{
    ASSERT_TRUE(Reported(checkIn.start(unit())));
    checkIn.tenantChosen(tenant());
    // 3800 received against 4300 due leaves 500 outstanding, which save carries to the unit's
    // yskye.
    tenancy.setField(QStringLiteral("hj"), 3800.0);
    checkIn.receivedChanged();
    EXPECT_DOUBLE_EQ(tenancy.number(QStringLiteral("yskye")), 500);
    ASSERT_TRUE(Reported(checkIn.save(QStringLiteral("管理员")))) << messages.shown.join(QLatin1Char('|')).toStdString();
    // The unit is marked let and holds what is owed, the paid-until date and the tenant's fourth
    // value in tp, while its own rent is unchanged.
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where id = %1 and expand10 = true and yskye = 500 and "
                                   "zjyxq = '2024-04-10' and tp = '甲公司总部' and expand5 = '3100'").arg(unitId)),
              1);
    // The tenant row now points at the unit's id in expand8 and holds the unit's code and area.
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where id = 900 and expand8 = %1 and zdb = 'A#101' and "
                                   "expand6 = '一号厂区'").arg(unitId)),
              1);
    // The tenancy row is current and holds the received 3800 in words in dxze, the monthly cycle
    // in jzlx_old, the start date as cs_cb_date and the operator in both kdr and oprname.
    EXPECT_EQ(count(QStringLiteral("select count(*) from client_into where istrue = true and fw_id = %1 and kh_id = 900 "
                                   "and dxze = '叁仟捌佰元整' and jzlx_old = '月交租' and cs_cb_date = '2024-03-03' and kdr = '管理员' "
                                   "and oprname = '管理员'").arg(unitId)),
              1);
    // Reopening the unit register shows the newly let unit in HighlightStyle3.
    Dataset units(db);
    ASSERT_TRUE(units.open(UnitRegister::units()));
    ASSERT_TRUE(units.locate(QStringLiteral("id"), unitId));
    EXPECT_EQ(UnitRegister::rowStyle(units, units.currentRow(), Clock::today()), GridStyles::HighlightStyle3);
}

// Every one of the unit's four deposits comes over, each counts once in the total, and a change of
// one moves the total and the amount due by exactly that much.
TEST_F(CheckInTest, TheFourDepositsComeFromTheUnitAndMakeTheTotal)
{
    // Two more deposits bring the unit's four to 3546.05, which is the value put in expand4.
    ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set yj3 = 40, yj4 = 6.05, expand4 = '3546.05' where id = %1").arg(unitId)));
    ASSERT_TRUE(Reported(checkIn.start(unit())));
    const double deposits[] = {3000, 500, 40, 6.05};
    for (int kind = 1; kind <= 4; ++kind)
        EXPECT_DOUBLE_EQ(tenancy.number(QStringLiteral("yj%1").arg(kind)), deposits[kind - 1]) << "deposit " << kind;
    EXPECT_DOUBLE_EQ(tenancy.number(QStringLiteral("sbyj")), 3546.05);
    const double due = tenancy.number(QStringLiteral("ysje"));
    // Each deposit is raised by its kind number, 1 + 2 + 3 + 4 = 10 in all; depositsChanged after
    // each step keeps sbyj and ysje in step.
    for (int kind = 1; kind <= 4; ++kind) {
        tenancy.setField(QStringLiteral("yj%1").arg(kind), deposits[kind - 1] + kind);
        checkIn.depositsChanged();
    }
    EXPECT_DOUBLE_EQ(tenancy.number(QStringLiteral("sbyj")), 3556.05);
    EXPECT_DOUBLE_EQ(tenancy.number(QStringLiteral("ysje")), due + 10);
    checkIn.tenantChosen(tenant());
    ASSERT_TRUE(Reported(checkIn.save(QStringLiteral("管理员"))));
    EXPECT_EQ(count(QStringLiteral("select count(*) from client_into where yj1 = 3001 and yj2 = 502 and yj3 = 43 and yj4 = 10.05 and "
                                   "sbyj = 3556.05")),
              1);
}

// A contract registered on 3 March that starts on another day: the rent runs from its own start to
// the first pay day after it, and the first rent bill comes in the month that pay day falls in.
TEST_F(CheckInTest, AContractStartingOnAnotherDayIsDatedAndFirstBilledFromItsStart)
{
    // B#1 starts on 12 April, after that month's pay day, so it is first due on 10 May; B#2
    // started on 20 February, so it is first due on 10 March.
    struct Case {
        const char* unit;
        QDate start, firstDue;
    };
    const Case cases[] = {{"B#1", QDate(2024, 4, 12), QDate(2024, 5, 10)}, {"B#2", QDate(2024, 2, 20), QDate(2024, 3, 10)}};
    for (const Case& c : cases) {
        const QString code = QString::fromLatin1(c.unit);
        const int id = build.vacantUnit(code);
        ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set expand5 = '3100' where id = %1").arg(id)));
        // The date is set again in every round because the billing part below moves the clock.
        Clock::setFixed(QDate(2024, 3, 3));
        ASSERT_TRUE(Reported(checkIn.start({id, code, code, QStringLiteral("一号厂区")})));
        checkIn.tenantChosen(tenant());
        // termsChanged after the new start date makes both zjyxq and zjyxq_zx follow the
        // contract's start rather than the registration date.
        tenancy.setField(QStringLiteral("startdate"), c.start);
        checkIn.termsChanged();
        EXPECT_EQ(tenancy.date(QStringLiteral("zjyxq")), c.firstDue) << c.unit;
        EXPECT_EQ(tenancy.date(QStringLiteral("zjyxq_zx")), c.firstDue) << c.unit;
        ASSERT_TRUE(Reported(checkIn.save(QStringLiteral("管理员")))) << messages.shown.join(QLatin1Char('|')).toStdString();
        // The saved tenancy and its unit are read back by code, since each round makes a new unit.
        SqlStatement saved(QStringLiteral("select c.startdate, c.cs_cb_date, c.zjyxq, u.zjyxq as unit_zjyxq from client_into c "
                                          "join baseinfo u on u.id = c.fw_id where u.code = :code"));
        EXPECT_TRUE(RowIs(db, saved.bind(QStringLiteral("code"), code),
                          {{QStringLiteral("startdate"), c.start}, {QStringLiteral("cs_cb_date"), c.start},
                           {QStringLiteral("zjyxq"), c.firstDue}, {QStringLiteral("unit_zjyxq"), c.firstDue}}))
            << c.unit;

        RentAccounting accounting(db, rules);
        // dueMonth is written as yyyymm, e.g. 202405 for B#1; a run for the month before, with the
        // clock a month earlier, must bill nothing.
        const int dueMonth = c.firstDue.year() * 100 + c.firstDue.month();
        Clock::setFixed(c.firstDue.addMonths(-1));
        ASSERT_TRUE(accounting.run(dueMonth - 1, QStringLiteral("管理员")));
        SqlStatement billed(QStringLiteral("select count(*) from cb_zj where fw_code = :code"));
        EXPECT_EQ(db.scalar(billed.bind(QStringLiteral("code"), code)).toInt(), 0) << c.unit << " is not billed before its pay day's month";
        // Five days before the first due date, the run for its month writes one bill from the
        // contract's start to that date, with the next paid-until date a month later and the full
        // 3100 rent.
        Clock::setFixed(c.firstDue.addDays(-5));
        ASSERT_TRUE(accounting.run(dueMonth, QStringLiteral("管理员")));
        SqlStatement first(QStringLiteral("select * from cb_zj where fw_code = :code"));
        EXPECT_TRUE(RowIs(db, first.bind(QStringLiteral("code"), code),
                          {{QStringLiteral("thismonth"), dueMonth}, {QStringLiteral("zfdate"), c.start},
                           {QStringLiteral("cbdatetime"), c.firstDue}, {QStringLiteral("zjyxq"), c.firstDue.addMonths(1)},
                           {QStringLiteral("fwzj"), 3100.0}}))
            << c.unit;
    }
}

TEST_F(CheckInTest, AUnitLetMeanwhileFromAnotherWorkstationIsNotLetAgain)
{
    ASSERT_TRUE(Reported(checkIn.start(unit())));
    checkIn.tenantChosen(tenant());
    // Another workstation is simulated by writing to the unit after start() read it, leaving the
    // unit let with other values.
    ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set expand10 = true, tp = '乙公司', expand5 = '999' where id = %1")
                               .arg(unitId)));
    // save refuses with ChangedMeanwhile and writes nothing: no tenancy row, and the other values
    // stay on the unit.
    const Status refused = checkIn.save(QStringLiteral("管理员"));
    EXPECT_EQ(refused.reason(), Reason::ChangedMeanwhile);
    EXPECT_FALSE(Reported(refused));
    EXPECT_EQ(messages.last(), QStringLiteral("房号A#101已经入住，不能重复入住！本次入住登记没有保存。"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from client_into")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where id = %1 and tp = '乙公司' and expand5 = '999'")
                        .arg(unitId)),
              1);
    EXPECT_EQ(count(QStringLiteral("select expand8 from baseinfo where id = 900")), 1); // the tenant stays unlinked
}

TEST_F(CheckInTest, SaveChecksNameCycleAndDates)
{
    // The checks come in this order and each failure stops the save: the empty tenant name first,
    // then a pay day outside 0 to 31, then an end date before the 3 March start.
    ASSERT_TRUE(Reported(checkIn.start(unit())));
    EXPECT_FALSE(Reported(checkIn.save(QStringLiteral("管理员"))));
    EXPECT_EQ(messages.last(), QStringLiteral("客户名称不能为空!"));
    checkIn.tenantChosen(tenant());
    tenancy.setField(QStringLiteral("jfdate"), 35);
    EXPECT_FALSE(Reported(checkIn.save(QStringLiteral("管理员"))));
    EXPECT_EQ(messages.last(), RentTerms::PayDayOutOfRange);
    tenancy.setField(QStringLiteral("jfdate"), 10);
    tenancy.setField(QStringLiteral("enddate"), QDate(2024, 3, 1));
    EXPECT_FALSE(Reported(checkIn.save(QStringLiteral("管理员"))));
    EXPECT_EQ(messages.last(), QStringLiteral("开始日期不能大于结束日期"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from client_into")), 0);
}

TEST_F(CheckInTest, AFailureInTheMiddleOfTheSaveChangesNothing)
{
    // The engine refuses any update that leaves a baseinfo row with flag 2, as tenant rows have,
    // so the save fails at the tenant link; the unit must still be vacant, with no paid-until
    // date, tp text or balance.
    ASSERT_TRUE(TestEngine::RefuseUpdates(db, QStringLiteral("baseinfo"), QStringLiteral("new.flag = 2"),
                                          QStringLiteral("injected failure")));
    ASSERT_TRUE(Reported(checkIn.start(unit())));
    checkIn.tenantChosen(tenant());
    EXPECT_FALSE(Reported(checkIn.save(QStringLiteral("管理员"))));
    // The shown message carries the engine's own error text.
    EXPECT_TRUE(messages.last().contains(QStringLiteral("injected failure")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where id = %1 and expand10 = false and zjyxq is null and "
                                   "coalesce(tp, '') = '' and coalesce(yskye, 0) = 0").arg(unitId)),
              1);
    EXPECT_EQ(count(QStringLiteral("select expand8 from baseinfo where id = 900")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from client_into")), 0);
}

// The unit is let and the tenant linked before the tenancy row goes in; when that row is not written
// the check-in itself refuses, and the unit and the tenant are taken back as well.
TEST_F(CheckInTest, ACheckInRefusedAfterItsFirstWritesChangesNothing)
{
    // Inserts into client_into are ignored rather than failing, so the check-in must itself see
    // that the row is missing and undo the unit and tenant writes.
    ASSERT_TRUE(TestEngine::IgnoreWrites(db, QStringLiteral("insert"), QStringLiteral("client_into"), QStringLiteral("true")));
    ASSERT_TRUE(Reported(checkIn.start(unit())));
    checkIn.tenantChosen(tenant());
    EXPECT_FALSE(Reported(checkIn.save(QStringLiteral("管理员"))));
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("入住登记保存失败"))) << messages.last().toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where id = %1 and expand10 = false and zjyxq is null and "
                                   "coalesce(tp, '') = '' and coalesce(yskye, 0) = 0").arg(unitId)),
              1);
    EXPECT_EQ(count(QStringLiteral("select expand8 from baseinfo where id = 900")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from client_into")), 0);
}

TEST_F(CheckInTest, CorrectionDeletesOnlyWithoutOpenReadingsAndAfterYes)
{
    ASSERT_TRUE(Reported(checkIn.start(unit())));
    checkIn.tenantChosen(tenant());
    ASSERT_TRUE(Reported(checkIn.save(QStringLiteral("管理员"))));
    // A flag-14 row linked to the unit through expand8; the deletion below removes it as well.
    ASSERT_TRUE(db.execute(QStringLiteral("insert into baseinfo (id, flag, expand8, expand12) values (950, 14, %1, 20)").arg(unitId)));
    // An open March 2024 reading blocks the deletion before any question is asked.
    const int reading = build.reading(unitId, 202403, {});

    Dataset list(db);
    ASSERT_TRUE(list.open(CheckInCorrection::tenancies(CheckInCorrection::Which::Current, QStringLiteral("A#101"))));
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_FALSE(Reported(CheckInCorrection::remove(list, Manager(QStringLiteral("管理员")), Messages::asker())));
    EXPECT_EQ(messages.last(), QStringLiteral("房号有抄表信息,不能删除入住,请先删除抄表或进行收费处理,再删除入住信息!"));

    // Once the reading is closed the deletion asks first; answering no keeps the tenancy and
    // leaves the unit let.
    ASSERT_TRUE(db.execute(QStringLiteral("update cb set isover = true where id = %1").arg(reading)));
    messages.answerNext(false);
    EXPECT_FALSE(Reported(CheckInCorrection::remove(list, Manager(QStringLiteral("管理员")), Messages::asker())));
    EXPECT_EQ(messages.last(), QStringLiteral("是否要删除该入住信息"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from client_into")), 1);
    EXPECT_TRUE(rowIs(QStringLiteral("select * from baseinfo where id = %1").arg(unitId), {{"expand10", true}}));

    // Yes deletes the tenancy, frees the unit, and removes tenant row 900 as well as the flag-14
    // row.
    messages.answerNext(true);
    EXPECT_TRUE(Reported(CheckInCorrection::remove(list, Manager(QStringLiteral("管理员")), Messages::asker())));
    EXPECT_EQ(count(QStringLiteral("select count(*) from client_into")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where id = %1 and expand10 = false and zjyxq is null and "
                                   "tp = ''").arg(unitId)),
              1);
    EXPECT_EQ(count(QStringLiteral("select expand8 from baseinfo where id = 900")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 14")), 0);
}

// Another workstation corrected the tenancy's money or checked the tenant out after this screen
// read it: neither this correction nor this deletion goes through, and no log row is written.
TEST_F(CheckInTest, ACorrectionOrDeletionHoldsOnlyOnTheTenancyAsShown)
{
    ASSERT_TRUE(Reported(checkIn.start(unit())));
    checkIn.tenantChosen(tenant());
    ASSERT_TRUE(Reported(checkIn.save(QStringLiteral("管理员"))));
    // The log count is taken after the check-in, so only writes by the correction or deletion
    // could change it.
    const auto logRows = [this] { return count(QStringLiteral("select count(*) from log")); };
    const int logged = logRows();
    Dataset list(db);
    ASSERT_TRUE(list.open(CheckInCorrection::allCurrent()));
    ASSERT_TRUE(Reported(CheckInCorrection::edit(list, Manager(QStringLiteral("管理员")))));
    Database other;
    ASSERT_TRUE(openSecond(other));
    // A second connection changes the received total after the list was read.
    ASSERT_TRUE(other.execute(QStringLiteral("update client_into set hj = hj + 100")));

    list.setField(QStringLiteral("fwzj"), 5000.0);
    const Status saved = CheckInCorrection::save(list, Manager(QStringLiteral("管理员")));
    EXPECT_EQ(saved.reason(), Reason::ChangedMeanwhile) << saved.error().toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from client_into where fwzj = 5000")), 0);
    // cancel leaves edit mode so that the same list can then try the deletion.
    list.cancel();

    // The received total is put back, but the tenancy is now marked ended, so it still differs
    // from what the list shows.
    ASSERT_TRUE(other.execute(QStringLiteral("update client_into set hj = hj - 100, istrue = false")));
    // The asker always says yes, so only the changed row can stop the deletion.
    const Status removed = CheckInCorrection::remove(list, Manager(QStringLiteral("管理员")), [](const QString&) { return true; });
    EXPECT_EQ(removed.reason(), Reason::ChangedMeanwhile) << removed.error().toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from client_into")), 1);
    EXPECT_TRUE(rowIs(QStringLiteral("select * from baseinfo where id = %1").arg(unitId), {{"expand10", true}}))
        << "the unit is not freed by a deletion that did not happen";
    EXPECT_EQ(logRows(), logged);
}

TEST_F(CheckInTest, AReadingSavedElsewhereWhileTheDeletionWasAskedHoldsIt)
{
    ASSERT_TRUE(Reported(checkIn.start(unit())));
    checkIn.tenantChosen(tenant());
    ASSERT_TRUE(Reported(checkIn.save(QStringLiteral("管理员"))));
    Dataset list(db);
    ASSERT_TRUE(list.open(CheckInCorrection::allCurrent()));
    Database other;
    ASSERT_TRUE(openSecond(other));
    // The reading is written through the second connection while the question is open, so the
    // reading check has to run again after the yes.
    const Status removed = CheckInCorrection::remove(list, Manager(QStringLiteral("管理员")), [&](const QString&) {
        EstateBuilder(other).reading(unitId, 202403, {});
        return true;
    });
    EXPECT_EQ(removed.error(), QStringLiteral("房号有抄表信息,不能删除入住,请先删除抄表或进行收费处理,再删除入住信息!"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from client_into")), 1);
}

TEST_F(CheckInTest, CorrectingTheRentLeavesTheUnitsRentAlone)
{
    ASSERT_TRUE(Reported(checkIn.start(unit())));
    checkIn.tenantChosen(tenant());
    ASSERT_TRUE(Reported(checkIn.save(QStringLiteral("管理员"))));
    Dataset list(db);
    ASSERT_TRUE(list.open(CheckInCorrection::allCurrent()));
    ASSERT_TRUE(Reported(CheckInCorrection::edit(list, Manager(QStringLiteral("管理员")))));
    // A pay day of -2 is refused here, just as the check-in refuses 35.
    list.setField(QStringLiteral("jfdate"), -2);
    EXPECT_FALSE(Reported(CheckInCorrection::save(list, Manager(QStringLiteral("管理员")))));
    EXPECT_EQ(messages.last(), RentTerms::PayDayOutOfRange);
    list.setField(QStringLiteral("jfdate"), 10);
    // New rent and a new second deposit: depositsChanged makes sbyj 3000 + 800 = 3800, and the
    // unit's own rent stays at 3100.
    list.setField(QStringLiteral("fwzj"), 5000.0);
    list.setField(QStringLiteral("yj2"), 800.0);
    CheckInCorrection::depositsChanged(list);
    ASSERT_TRUE(Reported(CheckInCorrection::save(list, Manager(QStringLiteral("管理员")))));
    EXPECT_TRUE(rowIs(QStringLiteral("select * from client_into"), {{"fwzj", 5000}, {"sbyj", 3800}}));
    EXPECT_EQ(db.scalar(QStringLiteral("select expand5 from baseinfo where id = %1").arg(unitId)).toString(), QStringLiteral("3100"));

    // There are no ended tenancies, so the list is empty and both actions say there is nothing to
    // act on.
    Dataset empty(db);
    ASSERT_TRUE(empty.open(CheckInCorrection::tenancies(CheckInCorrection::Which::Ended)));
    EXPECT_FALSE(Reported(CheckInCorrection::edit(empty, Manager(QStringLiteral("管理员")))));
    EXPECT_EQ(messages.last(), QStringLiteral("没有可编辑的数据!"));
    EXPECT_FALSE(Reported(CheckInCorrection::remove(empty, Manager(QStringLiteral("管理员")), Messages::asker())));
    EXPECT_EQ(messages.last(), QStringLiteral("没有可删除的数据!"));
}

TEST_F(CheckInTest, TwoWorkstationsLettingTheSameUnitsLetEachUnitOnce)
{
    // A hundred vacant units whose ids run from first to last, so that range covers all of them.
    constexpr int Units = 100;
    const int first = build.vacantUnit(QStringLiteral("B#1"));
    for (int i = 2; i <= Units; ++i)
        build.vacantUnit(QStringLiteral("B#%1").arg(i));
    const int last = first + Units - 1;
    // A second tenant, 901, for the second worker; the workers are given tenant ids 900 and 901.
    ASSERT_TRUE(db.execute(QStringLiteral("insert into baseinfo (id, flag, name, expand8) values (901, 2, '乙公司', 1)")));

    // Each worker tries every unit from first to last and prints one line per unit, either a line
    // starting "let " or the refusal message.
    QProcess workers[2];
    for (int w = 0; w < 2; ++w)
        workers[w].start(QStringLiteral(LUMINGLU_CHECKIN_WORKER),
                         {databaseForWorker(), QString::number(900 + w), QString::number(first),
                          QString::number(last)});
    QStringList lines;
    for (QProcess& worker : workers) {
        // Each worker gets up to two minutes to finish.
        ASSERT_TRUE(worker.waitForFinished(120000));
        ASSERT_EQ(worker.exitCode(), 0) << worker.readAllStandardError().toStdString();
        lines << QString::fromUtf8(worker.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Two hundred lines in all and exactly 100 lets: each unit is let once, by one worker or the
    // other.
    ASSERT_EQ(lines.size(), 2 * Units);
    int let = 0;
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("let ")))
            ++let;
        else
            EXPECT_TRUE(line.endsWith(QStringLiteral("已经入住，不能重复入住！本次入住登记没有保存。"))) << line.toStdString();
    }
    EXPECT_EQ(let, Units);
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo where flag = 4 and id between %1 and %2 and "
                                   "expand10 = true").arg(first).arg(last)),
              Units);
    // Each unit has exactly one current tenancy, and there are no current tenancies beyond those.
    EXPECT_EQ(count(QStringLiteral("select count(*) from (select fw_id from client_into where istrue = true and fw_id "
                                   "between %1 and %2 group by fw_id having count(*) = 1) q").arg(first).arg(last)),
              Units);
    EXPECT_EQ(count(QStringLiteral("select count(*) from client_into where istrue = true")), Units);
    // The unit keeps the company of the tenancy that let it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from baseinfo u join client_into c on c.fw_id = u.id and c.istrue = true "
                                   "where u.flag = 4 and u.tp = c.qymc and u.id between %1 and %2").arg(first).arg(last)),
              Units);
}
