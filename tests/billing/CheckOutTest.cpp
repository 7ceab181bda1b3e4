/*
 * Checks a tenant's check-out of unit A#101: the final meter readings and their fees, the refund
 * worked out from the deposit, and what confirm writes or refuses. The fixture fixes the clock at
 * 2024-04-10 09:00, lets the unit and sets its management fee; a test may add a March reading to
 * cb, then start() takes the unit's last reading, prices the final meters with cold water read at
 * a given value, and starts the check-out on a Dataset. confirm() then ends the tenancy, frees the
 * unit, closes readings and writes a tf record with an id from maxvalue, or refuses and leaves all
 * of it as it was. CheckOutCorrection reworks the refund of a saved record.
 */
#include "TestDatabase.h"
#include "TestOperators.h"
#include "TestEngine.h"
#include "admin/EstateBuilder.h"
#include "billing/CheckOut.h"
#include "billing/CheckOutCorrection.h"
#include "data/AuditedChanges.h"
#include "data/Dataset.h"
#include "framework/AmountInWords.h"
#include "framework/Clock.h"

namespace {
// Slot of cold water in the check-out's meter arrays.
constexpr int Cold = 1;

// QStringList::value gives an empty name for a slot past the ten listed.
QString meterName(int slot) { return QStringList{"热水", "冷水", "电", "燃气", "B1", "B2", "B3", "B4", "B5", "B6"}.value(slot); }

// The readings as typed: every box shows its previous reading except cold water's final one.
CheckOut::Texts typed(const CheckOut::LastReading& last)
{
    CheckOut::Texts texts;
    for (int slot = 0; slot < CheckOut::MeterCount; ++slot)
        texts[slot] = QString::number(last.readings[slot]);
    return texts;
}
} // namespace

// A#101 let to 甲公司 since 2024-01-01 (check-in readings: cold 20; deposit 2000; management fee 50),
// checked out on 2024-04-10.
class CheckOutTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Clock::setFixed(QDateTime(QDate(2024, 4, 10), QTime(9, 0)));
        // The unit is let with the builder's defaults; its id is kept for every query below.
        unit = EstateBuilder(db).letUnit({});
        ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set expand13 = 50 where id = %1").arg(unit)));
    }
    void TearDown() override
    {
        Clock::reset();
        DatabaseTest::TearDown();
    }
    void addReading(double cold, bool collected = true)
    {
        // Bill ids count from 1 per test; hot 12, power 400 and gas 8 are fixed and only cold
        // water varies.
        ASSERT_TRUE(db.execute(QStringLiteral("insert into cb (id, fw_id, fw_code, lxr, thismonth, cbdatetime, istrue, isover, rs, ls, df, mq) "
                                              "values (%1, %2, 'A#101', '甲公司', 202403, '2024-03-31', true, %3, 12, %4, 400, 8)")
                                   .arg(++bills)
                                   .arg(unit)
                                   .arg(collected ? QStringLiteral("true") : QStringLiteral("false"))
                                   .arg(cold)));
    }
    // Both the previous and the final texts come from the last reading, with only cold water's
    // final text replaced, so only cold water shows usage.
    CheckOut::FinalMeters meters(const CheckOut::LastReading& last, const QString& coldFinal)
    {
        CheckOut::Texts final = typed(last);
        final[Cold] = coldFinal;
        const auto priced = CheckOut::finalMeters(db, unit, last, typed(last), final, meterName);
        EXPECT_TRUE(priced) << priced.error().toStdString();
        return priced ? *priced : CheckOut::FinalMeters{};
    }
    // A check-out started with cold water read at `coldFinal`.
    void start(const QString& coldFinal)
    {
        const auto last = CheckOut::lastReading(db, unit);
        ASSERT_TRUE(last) << last.error().toStdString();
        ASSERT_TRUE(checkOut.start({unit, QStringLiteral("A#101"), {}, QStringLiteral("一号厂区")}, *last, meters(*last, coldFinal),
                                   QStringLiteral("管理员")));
    }
    // sql carries one %1, filled with the unit's id.
    int scalar(const QString& sql) { return db.scalar(sql.arg(unit)).toInt(); }

    int unit = 0;
    int bills = 0;
    EstateRules rules;
    Dataset record{db};
    CheckOut checkOut{record, rules};
};

struct FinalReadingCase {
    const char* name;
    QString cycle;
    bool readingRow;   // a reading of 2024-03 left cold water at 30
    double minimum;    // cold water's minimum usage
    double lossRate;
    QString coldFinal;
    double previous;
    double usage;
    double fee;        // at 4.2 a unit
};

class FinalReadingTest : public CheckOutTest, public ::testing::WithParamInterface<FinalReadingCase> {};

TEST_P(FinalReadingTest, UsageAndFeeFollowTheLastReadingAndTheMinimum)
{
    const FinalReadingCase& c = GetParam();
    ASSERT_TRUE(db.execute(QStringLiteral("update client_into set jzlx = '%1' where fw_id = %2").arg(c.cycle).arg(unit)));
    ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set sbsl2 = %1, shl2 = %2 where id = %3").arg(c.minimum).arg(c.lossRate).arg(unit)));
    if (c.readingRow)
        addReading(30);
    const auto last = CheckOut::lastReading(db, unit);
    ASSERT_TRUE(last);
    // A daily tenant starts from the check-in of 2024-01-01 even when a March reading exists.
    EXPECT_EQ(last->readOn, c.readingRow && c.cycle != RentTerms::Daily ? QDate(2024, 3, 31) : QDate(2024, 1, 1));
    const CheckOut::FinalMeter cold = meters(*last, c.coldFinal)[Cold];
    EXPECT_DOUBLE_EQ(cold.previous, c.previous);
    EXPECT_DOUBLE_EQ(cold.usage, c.usage);
    EXPECT_NEAR(cold.fee, c.fee, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    CheckOutTest, FinalReadingTest,
    ::testing::Values(FinalReadingCase{"NoReadingRowStartsFromTheCheckIn", RentTerms::Monthly, false, 0, 0, "20", 20, 0, 0},
                      FinalReadingCase{"NoReadingRowChargesTheMinimum", RentTerms::Monthly, false, 5, 0, "20", 20, 5, 21},
                      FinalReadingCase{"ADailyTenantStartsFromTheCheckIn", RentTerms::Daily, true, 0, 0, "32", 20, 12, 50.4},
                      FinalReadingCase{"TheLastReadingRowIsTheStart", RentTerms::Monthly, true, 0, 0, "32", 30, 2, 8.4},
                      FinalReadingCase{"AMinimumEqualToTheUsageKeepsIt", RentTerms::Monthly, true, 5, 0, "35", 30, 5, 21},
                      FinalReadingCase{"AMinimumAboveTheUsageReplacesIt", RentTerms::Monthly, true, 5, 0, "33", 30, 5, 21},
                      FinalReadingCase{"AFallingReadingIsChargedNothing", RentTerms::Monthly, true, 0, 0, "25", 30, 0, 0},
                      FinalReadingCase{"AFallingReadingIsChargedTheMinimum", RentTerms::Monthly, true, 4, 0, "25", 30, 4, 16.8},
                      FinalReadingCase{"TheLossRateIsAddedToTheFee", RentTerms::Monthly, true, 0, 0.1, "40", 30, 10, 46.2}),
    [](const ::testing::TestParamInfo<FinalReadingCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(CheckOutTest, AReadingThatIsNoNumberIsRefusedNamingTheMeter)
{
    const auto last = CheckOut::lastReading(db, unit);
    ASSERT_TRUE(last);
    CheckOut::Texts final = typed(*last);
    // "3O" has a letter O, so it is no number.
    final[Cold] = QStringLiteral("3O");
    const auto priced = CheckOut::finalMeters(db, unit, *last, typed(*last), final, meterName);
    ASSERT_FALSE(priced);
    EXPECT_TRUE(priced.error().startsWith(QStringLiteral("冷水现刻度"))) << priced.error().toStdString();
}

struct RefundCase {
    const char* name;
    bool wholeYuan;
    double rentDue; // taken from the deposit of 2000 with the management fee of 50
    double refund;
};

class RefundTest : public CheckOutTest, public ::testing::WithParamInterface<RefundCase> {};

TEST_P(RefundTest, TheRefundIsRoundedByTheSetting)
{
    rules.wholeYuan = GetParam().wholeYuan;
    start(QStringLiteral("20"));
    record.setField(QStringLiteral("thfz"), GetParam().rentDue);
    // The refund is worked out again from the changed rent due.
    checkOut.amountsChanged();
    EXPECT_DOUBLE_EQ(record.number(QStringLiteral("tfje")), GetParam().refund);
}

INSTANTIATE_TEST_SUITE_P(CheckOutTest, RefundTest,
                         ::testing::Values(RefundCase{"WholeYuanRoundsAHalfUp", true, 1937.5, 13},
                                           RefundCase{"WholeYuanRoundsDown", true, 1937.6, 12},
                                           RefundCase{"TwoDecimals", false, 1937.514, 12.49},
                                           RefundCase{"ATenantWhoOwesGetsANegativeRefund", false, 2100, -150}),
                         [](const ::testing::TestParamInfo<RefundCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(CheckOutTest, TheRefundTakesEveryChargeAndTheBalanceFromTheDeposit)
{
    ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set yskye = 100 where id = %1").arg(unit)));
    addReading(30);
    start(QStringLiteral("40"));
    EXPECT_DOUBLE_EQ(record.number(QStringLiteral("yj")), 2000);
    EXPECT_DOUBLE_EQ(record.number(QStringLiteral("yskye")), 100);
    // dsf carries the unit's management fee set in SetUp.
    EXPECT_DOUBLE_EQ(record.number(QStringLiteral("dsf")), 50);
    // Cold water from 30 to 40 is 10 units at 4.2.
    EXPECT_DOUBLE_EQ(record.number(QStringLiteral("lsfy")), 42);
    EXPECT_EQ(record.text(QStringLiteral("lxdh")), QStringLiteral("13800000000"));
    record.setField(QStringLiteral("wyj"), 300.0);
    checkOut.amountsChanged();
    // 2000 - 100 - 50 - 42 - 300 = 1508.
    EXPECT_DOUBLE_EQ(record.number(QStringLiteral("tfje")), 2000 - 100 - 50 - 42 - 300);
}

TEST_F(CheckOutTest, ACheckOutEndsOnlyTheActiveTenancyAndFreesTheUnit)
{
    // An earlier tenancy of the same unit, ended in 2023, which the check-out must not touch.
    ASSERT_TRUE(db.execute(QStringLiteral("insert into client_into (id, fw_id, istrue, tfdate) values (1, %1, false, '2023-06-30')").arg(unit)));
    // A baseinfo row with flag 14 pointing at the unit through expand8, which the check-out has to
    // remove.
    ASSERT_TRUE(db.execute(QStringLiteral("insert into baseinfo (id, flag, expand8) values (101, 14, %1)").arg(unit)));
    addReading(30);
    start(QStringLiteral("32"));
    record.setField(QStringLiteral("tfdate"), QDate(2024, 4, 8));
    ASSERT_TRUE(checkOut.confirm());

    EXPECT_TRUE(rowIs(QStringLiteral("select *, coalesce(tp, '') as tenant from baseinfo where id = %1").arg(unit),
                      {{"expand10", false}, {"tenant", QString()}, {"zjyxq", QVariant()}, {"expand9", QDate(2024, 4, 8)}}));
    EXPECT_EQ(db.scalar(QStringLiteral("select tfdate from client_into where id = 1")).toDate(), QDate(2023, 6, 30));
    EXPECT_TRUE(rowIs(QStringLiteral("select * from client_into where fw_id = %1 and id <> 1").arg(unit),
                      {{"istrue", false}, {"tfdate", QDate(2024, 4, 8)}}));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from baseinfo where flag = 2 and expand8 = %1")), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from baseinfo where flag = 14 and expand8 = %1")), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from cb where fw_id = %1 and istrue = true")), 0);
    // The refund less the management fee and cold water from 30 to 32 at 4.2.
    const double refund = 2000 - 50 - 8.4;
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("select tfje from tf")).toDouble(), refund);
    // dxze holds the refund in words, as AmountInWords writes it.
    EXPECT_EQ(db.scalar(QStringLiteral("select dxze from tf")).toString(), AmountInWords(refund));
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("select lskd from tf")).toDouble(), 32);
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("select upls from tf")).toDouble(), 30);
}

TEST_F(CheckOutTest, AnUncollectedReadingOrRentBillRefusesTheCheckOutAndNothingChanges)
{
    // The March reading is not collected.
    addReading(30, false);
    start(QStringLiteral("32"));
    const Status refused = checkOut.confirm();
    EXPECT_EQ(refused.message(), QStringLiteral("该房有抄表未收费的记录,请先进行收费处理或者删除抄表,再进行退房!"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from client_into where fw_id = %1 and istrue = true")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tf")), 0);

    // Collected, the reading lets the check-out through to the rent bill still open.
    ASSERT_TRUE(db.execute(QStringLiteral("update cb set isover = true")));
    ASSERT_TRUE(db.execute(QStringLiteral("insert into cb_zj (id, fw_id, fw_code, thismonth, istrue, isover, fwzj, ysje) values "
                                          "(70, %1, 'A#101', 202404, true, false, 1000, 1000)").arg(unit)));
    const Status rentOpen = checkOut.confirm();
    EXPECT_EQ(rentOpen.message(), QStringLiteral("该房有租金未收费的记录,请先进行收费处理,再进行退房!"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from client_into where fw_id = %1 and istrue = true")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tf")), 0);
}

TEST_F(CheckOutTest, AFailureOnTheWayLeavesTheTenancyTheUnitAndTheReadingsAsTheyWere)
{
    addReading(30);
    // Every update of cb fails, so confirm breaks after its first writes.
    ASSERT_TRUE(TestEngine::RefuseUpdates(db, QStringLiteral("cb"), QStringLiteral("true"), QStringLiteral("injected")));
    start(QStringLiteral("32"));
    EXPECT_FALSE(checkOut.confirm());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from client_into where fw_id = %1 and istrue = true")), 1);
    // The unit still shows let to its tenant, with its flag-2 row in place and no tf record.
    EXPECT_TRUE(rowIs(QStringLiteral("select * from baseinfo where id = %1").arg(unit), {{"expand10", true}, {"tp", QStringLiteral("甲公司")}}));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from baseinfo where flag = 2 and expand8 = %1")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tf")), 0);
}

TEST_F(CheckOutTest, AUnitCheckedOutMeanwhileIsNotCheckedOutTwice)
{
    start(QStringLiteral("20"));
    Dataset other(db);
    CheckOut second(other, rules);
    const auto last = CheckOut::lastReading(db, unit);
    ASSERT_TRUE(last);
    ASSERT_TRUE(second.start({unit, QStringLiteral("A#101"), {}, QStringLiteral("一号厂区")}, *last, meters(*last, QStringLiteral("20")),
                             QStringLiteral("出纳")));
    // The second check-out of the same unit is confirmed first.
    ASSERT_TRUE(second.confirm());
    const Status again = checkOut.confirm();
    EXPECT_TRUE(again.message().contains(QStringLiteral("已经退房"))) << again.message().toStdString();
    // The first check-out is refused as changed meanwhile, so only one tf record exists.
    EXPECT_EQ(again.reason(), Reason::ChangedMeanwhile);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tf")), 1);
}

// The check-out's statement takes the unit's arrears of 500 from the deposit; when another
// workstation has taken them in cash meanwhile, the check-out is refused rather than take them twice.
TEST_F(CheckOutTest, ArrearsPaidAtAnotherWorkstationMeanwhileAreNotTakenFromTheDepositAgain)
{
    ASSERT_TRUE(db.execute(QStringLiteral("update baseinfo set yskye = 500 where id = %1").arg(unit)));
    start(QStringLiteral("20"));
    // 2000 - 500 - 50 = 1450, the refund worked out at start.
    ASSERT_DOUBLE_EQ(record.number(QStringLiteral("tfje")), 2000 - 500 - 50);

    Database other;
    ASSERT_TRUE(openSecond(other));
    // The balance is cleared through a second connection after the refund was worked out.
    ASSERT_TRUE(other.execute(QStringLiteral("update baseinfo set yskye = 0 where id = %1").arg(unit)));

    const Status confirmed = checkOut.confirm();
    ASSERT_FALSE(confirmed);
    EXPECT_EQ(confirmed.reason(), Reason::ChangedMeanwhile);
    EXPECT_EQ(confirmed.error(), QStringLiteral("A#101 的结余已经被其他工作站改为 0.00 元，本次退房没有保存，请重新开始退房。"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from tf")), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from client_into where istrue = true and fw_id = %1")), 1);
}

// The tenancy is ended, the unit freed and the readings closed before the check-out record goes in;
// when that record is not written the check-out itself refuses, and all of it is taken back.
TEST_F(CheckOutTest, ACheckOutRefusedAfterItsFirstWritesLeavesEverythingAsItWas)
{
    addReading(30);
    // Inserts into tf are dropped without an error, so confirm has to find the record missing
    // itself.
    ASSERT_TRUE(TestEngine::IgnoreWrites(db, QStringLiteral("insert"), QStringLiteral("tf"), QStringLiteral("true")));
    start(QStringLiteral("32"));
    const Status refused = checkOut.confirm();
    EXPECT_FALSE(refused);
    EXPECT_TRUE(refused.message().startsWith(QStringLiteral("退房没有保存"))) << refused.message().toStdString();
    // The active tenancy has no tfdate again and the unit keeps its tenant, expiry, flag-2 row and
    // open reading.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from client_into where fw_id = %1 and istrue = true and tfdate is null")), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from baseinfo where id = %1 and expand10 = true and tp = '甲公司' and "
                                    "zjyxq is not null")),
              1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from baseinfo where flag = 2 and expand8 = %1")), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from cb where fw_id = %1 and istrue = true")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from tf")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from maxvalue where tablename = 'tf'")), 0) << "no id taken";
}

// The record's id is taken when the check-out is saved, in its transaction: a check-out started and
// left, or refused, uses none.
TEST_F(CheckOutTest, OnlyASavedCheckOutTakesAnId)
{
    const auto ids = [this] { return count(QStringLiteral("select count(*) from maxvalue where tablename = 'tf'")); };
    // An uncollected reading makes the first confirm refuse.
    addReading(30, false);
    start(QStringLiteral("32"));
    EXPECT_EQ(ids(), 0) << "started";
    EXPECT_FALSE(checkOut.confirm());
    EXPECT_EQ(ids(), 0) << "refused";
    ASSERT_TRUE(db.execute(QStringLiteral("update cb set isover = true")));
    ASSERT_TRUE(checkOut.confirm());
    EXPECT_EQ(ids(), 1);
    // The one id taken in maxvalue is the id of the tf record written.
    EXPECT_EQ(count(QStringLiteral("select count(*) from tf t join maxvalue m on m.tablename = 'tf' and m.id = t.id")), 1);
    EXPECT_EQ(record.integer(QStringLiteral("id")), db.scalar(QStringLiteral("select id from tf")).toInt());
}

// The check-out of A#101 (deposit 2000, management fee 50) corrected afterwards.
TEST_F(CheckOutTest, ACorrectedCheckOutWorksItsRefundOutAgain)
{
    struct Case {
        const char* name;
        bool wholeYuan;
        const char* column;
        double corrected;
        double refund;
    };
    const Case cases[] = {
        {"arrears found afterwards", false, "yskye", 300, 1650},
        {"a credit the tenant had", false, "yskye", -200, 2150},
        {"a penalty in cents", false, "wyj", 100.55, 1849.45},
        {"a penalty in cents, whole yuan", true, "wyj", 100.55, 1849},
    };
    start(QStringLiteral("20"));
    ASSERT_TRUE(checkOut.confirm());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the saved record reset to no arrears, no penalty and a refund of
        // 1950.
        ASSERT_TRUE(db.execute(QStringLiteral("update tf set yskye = 0, wyj = 0, tfje = 1950")));
        ASSERT_TRUE(record.open(CheckOutCorrection::checkOuts()));
        // The record is opened for audited editing as the manager before a field changes.
        ASSERT_TRUE(AuditedChanges::edit(record, Manager(QStringLiteral("管理员"))));
        record.setField(QString::fromLatin1(c.column), c.corrected);
        // Refunds worked out again: 2000 - 50 - 300 = 1650; a credit of 200 gives 2150; 1950 -
        // 100.55 = 1849.45, or 1849 in whole yuan.
        const Status saved = CheckOutCorrection::save(record, Manager(QStringLiteral("管理员")), c.wholeYuan);
        ASSERT_TRUE(saved) << saved.error().toStdString();
        EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("select tfje from tf")).toDouble(), c.refund);
        EXPECT_EQ(db.scalar(QStringLiteral("select dxze from tf")).toString(), AmountInWords(c.refund));
    }
}

// A#101's tenancy began on 2024-01-01 with a deposit of 2000.
TEST_F(CheckOutTest, TheRefundCountsEveryDepositOfTheTenancyAndTheRecordListsThosePaidLater)
{
    // The active tenant's id, for deposit rows of this tenant and of another.
    const int tenant = scalar(QStringLiteral("select kh_id from client_into where fw_id = %1 and istrue = true"));
    ASSERT_TRUE(db.execute(QStringLiteral(
        "insert into bfy (fw_id, code, kh_id, expand9, yj, fwzj, hj) values "
        "(%1, 'A#101', %2, '2024-01-01', 500, 0, 500), "    // paid on the day the tenancy began
        "(%1, 'A#101', %2, '2024-04-10', 300.5, 0, 300.5), " // paid on the day of the check-out, in cents
        "(%1, 'A#101', %2, '2024-02-01', 0, 880, 880), "     // rent, no deposit
        "(%1, 'A#101', %2, '2023-12-20', 700, 0, 700), "     // before the tenancy began
        "(%1, 'A#101', %3, '2024-02-10', 900, 0, 900), "     // another tenant's
        "(%4, 'A#102', %2, '2024-02-10', 400, 0, 400)")      // another unit's
                               .arg(unit)
                               .arg(tenant)
                               .arg(tenant + 1000)
                               .arg(unit + 1000)));
    start(QStringLiteral("20"));
    // 2000 + 500 + 300.5; the deposit of 700 before the tenancy began, the rent-only row and the
    // other tenant's and unit's rows are left out.
    EXPECT_DOUBLE_EQ(record.number(QStringLiteral("yj")), 2800.5);
    // bjyj and bjyjmx list the deposits of 500 and 300.5 in bfy, including the one dated the day
    // the tenancy began.
    EXPECT_DOUBLE_EQ(record.number(QStringLiteral("bjyj")), 800.5);
    EXPECT_EQ(record.text(QStringLiteral("bjyjmx")), QStringLiteral("2024-01-01 500.00元；2024-04-10 300.50元"));
    EXPECT_DOUBLE_EQ(record.number(QStringLiteral("tfje")), 2800.5 - 50);
    ASSERT_TRUE(checkOut.confirm());
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("select bjyj from tf")).toDouble(), 800.5);
}
