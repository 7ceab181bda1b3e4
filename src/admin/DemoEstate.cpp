/*
 * Fills an empty database with a demonstration estate of buildings A to H and a given number of
 * units by replaying two years of an office's work. Replay writes the settings, buildings and
 * units directly, and plans each unit's lets, arrears and deposits with fixed arithmetic on its
 * index. It then walks month by month from 24 months back to the current month. Each month runs
 * the rent run, collections, tenancy events and meter readings through the billing and tenancy
 * classes under ClockAsOf, skipping anything dated after today. The first error stops the replay,
 * and build() returns it without committing.
 */
#include "admin/DemoEstate.h"

#include "billing/BatchReading.h"
#include "billing/CheckOut.h"
#include "billing/CollectionDesk.h"
#include "billing/RentAccounting.h"
#include "billing/SupplementaryPayment.h"
#include "billing/Tclass_ctr_CB.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/IdGenerator.h"
#include "data/columns/BillColumns.h"
#include "data/columns/SupplementaryChargeColumns.h"
#include "data/columns/TenancyColumns.h"
#include "framework/Clock.h"
#include "framework/Money.h"
#include "premises/IdNumber.h"
#include "runtime/EstateRules.h"
#include "tenancy/CheckIn.h"
#include "tenancy/RentTerms.h"

#include <QSqlQuery>

#include <algorithm>
#include <map>

namespace {
// Picked by tenant number modulo 8 as the start of each made-up identity number.
const char* const Regions[] = {"440305", "440306", "441900", "110105", "310115", "330106", "320583", "420111"};
// Name parts for tenant companies, picked by tenant number modulo 10. The first character of
// another entry also names the contact.
const char* const Surnames[] = {"鹿鸣", "青禾", "宏达", "华南", "金桥", "永盛", "新锐", "恒通", "瑞丰", "东方"};
const char* const Trades[] = {"电子", "五金", "服装", "包装", "物流", "模具", "塑胶", "印刷"};
// The operator name recorded on every operation of the replay.
const QString Clerk = QStringLiteral("管理员");
// The replay runs from the first of the month 24 months before today's month through the current
// month, 25 months in all.
constexpr int Months = 24;

// A let of a unit: when it began, its terms, and when it ends (if it ends before today).
struct Let {
    QDate start;
    QString cycle;
    // Comes from the unit index modulo 29, so it ranges from 0 to 28. checkIn() does not set it
    // for the daily cycle.
    int payDay = 0;
    // Empty for a let still running today.
    std::optional<QDate> checkOut;
};

// A unit of the estate and what happens to it over the two years.
struct UnitPlan {
    // index is the unit's position in the plan and drives all of its arithmetic; id is its
    // baseinfo row.
    int index = 0;
    int id = 0;
    QString code;
    QString office;
    QList<Let> lets;
    QString internalCode;
    bool paysPart = false;     // pays seven tenths of each rent bill: its arrears carry on
    int monthsUnpaid = 0;      // the last months whose bills are still unpaid (this month's is the first)
    bool extraDeposit = false; // pays a further deposit in its third month
};

// Eight units per floor number across buildings A to H: index 0 is A#101, 7 is H#101, 8 is A#102
// and 19 is D#103.
QString unitCode(int index) { return QStringLiteral("%1#%2").arg(QChar(u'A' + index % 8)).arg(101 + index / 8); }

// The usage of a meter in a month, by slot (hot, cold, power, gas).
double usage(int index, int slot, int month)
{
    // month is a yyyymm key, so month % 100 is the month; June to September raise power use by
    // 1.3. Unit 10 in July uses round((120 + 10*4) * 1.3) = 208.
    const double summer = (month % 100 >= 6 && month % 100 <= 9) ? 1.3 : 1.0;
    switch (slot) {
    case 0: return 3 + index % 3;
    case 1: return 8 + index % 5;
    case 2: return std::round((120 + index % 60 * 4) * summer);
    default: return 1 + index % 2;
    }
}

// Replays two years of the office's work on a new estate through the program's own operations,
// each on its day: check-ins, the month's rent run, readings, collections, further deposits and
// check-outs. Every row is what the program itself writes, so the estate holds together as a real
// one does.
class Replay {
public:
    // m_first is the first day of the month 24 months back. The late-fee rules carry the same
    // numbers, 5, 0.0005, 10 and 0.0005, that setUpEstate writes into cs.
    Replay(Database& db, const QDate& today) : m_db(db), m_today(today), m_first(QDate(today.year(), today.month(), 1).addMonths(-Months))
    {
        m_rules.everyMonth = true;
        m_rules.lateFee = {5, 0.0005, 10, 0.0005};
        m_rules.printsCheckOutStatement = true;
        m_rules.defaultPayDay = QStringLiteral("3");
        const QString captions[] = {QStringLiteral("热水"), QStringLiteral("冷水"), QStringLiteral("电"), QStringLiteral("燃气")};
        for (int slot = 0; slot < 4; ++slot)
            m_rules.meterCaptions[slot] = captions[slot];
    }

    QString run(int units)
    {
        if (!setUpEstate(units))
            return m_error;
        // Months are replayed in order, stopping at the first recorded error.
        for (int month = 0; month <= Months && m_error.isEmpty(); ++month)
            replayMonth(m_first.addMonths(month));
        return m_error;
    }

private:
    bool fail(const QString& what) { return fail(Status::failure(what)); }
    // Keeps only the first error, falling back to the database's last error when the status
    // carries none. Returns whether the status was ok, so fail(x) can wrap a call inside a
    // condition.
    bool fail(const Status& status)
    {
        if (!status && m_error.isEmpty())
            m_error = status.error().isEmpty() ? m_db.lastError() : status.error();
        return status.ok();
    }
    bool execute(const SqlStatement& statement) { return m_db.execute(statement) || fail(m_db.lastError()); }
    // Anything dated after today is skipped, so the replay never runs ahead of the real date.
    bool happened(const QDate& day) const { return day <= m_today; }
    // Gives yyyymm: month 3 of year Y is Y*100 + 3. Bills and rent runs are keyed this way.
    int key(const QDate& month) const { return month.year() * 100 + month.month(); }

    bool setUpEstate(int units);
    bool placeUnit(UnitPlan& unit, const QList<QPair<int, QString>>& types);
    void plan(UnitPlan& unit, int units);
    void replayMonth(const QDate& month);
    // The check-ins, further deposits and check-outs of the month on the days `onDay` takes.
    bool tenancyEvents(const QDate& month, const std::function<bool(const QDate&)>& onDay);
    bool checkIn(const UnitPlan& unit, const Let& let);
    int newTenant();
    bool collect(CollectionDesk::Page page, const std::function<std::optional<QDate>(const Dataset&)>& collectedOn);
    bool readMeters(const QDate& month);
    bool payFurtherDeposit(const UnitPlan& unit, const QDate& day);
    bool checkOut(const UnitPlan& unit, const QDate& day);
    // Whether the unit leaves the month's bills unpaid.
    bool unpaid(const UnitPlan* unit, const QDate& month) const
    {
        // The cut-off is the first of the month monthsUnpaid - 1 months back. With 1, only the
        // current month is unpaid; with 2, the previous month is too.
        return unit && unit->monthsUnpaid > 0 && month >= QDate(m_today.year(), m_today.month(), 1).addMonths(1 - unit->monthsUnpaid);
    }
    // Whether the unit's tenant checks out before the day: the check-out settles the bill then.
    static bool leftBefore(const UnitPlan* unit, const QDate& day)
    {
        if (!unit)
            return false;
        return std::any_of(unit->lets.begin(), unit->lets.end(), [&day](const Let& let) {
            // True for a day less than a month after a check-out that came strictly before it.
            return let.checkOut && *let.checkOut < day && let.checkOut->addMonths(1) > day;
        });
    }
    const UnitPlan* unitOf(int id) const
    {
        const auto found = m_byId.find(id);
        // Null for a unit id that is not in the plan.
        return found == m_byId.end() ? nullptr : &m_units[found->second];
    }

    Database& m_db;
    QDate m_today;
    QDate m_first;
    EstateRules m_rules;
    QList<UnitPlan> m_units;
    // Maps a unit id to its position in m_units, filled in as units are placed.
    std::map<int, qsizetype> m_byId;
    int m_tenants = 0;
    QString m_error;
};

bool Replay::setUpEstate(int units)
{
    // Writes the office's settings into every row of cs.
    if (!execute(SqlStatement(QStringLiteral("update cs set comp = '鹿鸣工业园管理处', znl = 0.0005, fday = 5, khbh = 0.0005, "
                                             "start_n = 10, iscb = true, ismoney = false"))))
        return false;
    QSqlQuery types;
    // Rows of flag 13, in id order, are the types that buildings and units take, cycling by index.
    if (!m_db.run(types, QStringLiteral("select id, code from baseinfo where flag = 13 order by id")))
        return fail(m_db.lastError());
    QList<QPair<int, QString>> typeList;
    while (types.next())
        typeList.append({types.value(0).toInt(), types.value(1).toString()});
    if (typeList.isEmpty())
        return fail(QStringLiteral("没有房屋类型"));
    // One building per letter A to H, each taking type typeList[b % size]. The not-exists guard
    // keeps out a second row for the same letter.
    for (int b = 0; b < 8; ++b) {
        const QString number(QChar(u'A' + b));
        SqlStatement building(QStringLiteral("insert into baseinfo (id, flag, code, expand4, expand18, tp1) select :id, 16, :address, "
                                             ":number, '房屋出租', :type where not exists (select 1 from baseinfo where flag = 16 and "
                                             "expand4 = :number)"));
        building.bind(QStringLiteral("id"), NextId(m_db, QStringLiteral("baseinfo")))
            .bind(QStringLiteral("address"), QStringLiteral("鹿鸣工业园%1栋").arg(number))
            .bind(QStringLiteral("number"), number)
            .bind(QStringLiteral("type"), typeList[b % typeList.size()].second);
        if (!execute(building))
            return false;
    }
    // Each unit is placed, planned and then indexed, so its entry in m_byId equals its position in
    // m_units.
    for (int i = 0; i < units; ++i) {
        UnitPlan unit;
        unit.index = i;
        if (!placeUnit(unit, typeList))
            return false;
        plan(unit, units);
        m_byId[unit.id] = m_units.size();
        m_units.append(unit);
    }
    return true;
}

bool Replay::placeUnit(UnitPlan& unit, const QList<QPair<int, QString>>& types)
{
    const int i = unit.index;
    unit.id = NextId(m_db, QStringLiteral("baseinfo"));
    // NextId gives 0 on failure.
    if (unit.id == 0)
        return fail(m_db.lastError());
    unit.code = unitCode(i);
    // Zero-padded to four digits: index 0 gives LM0001.
    unit.internalCode = QStringLiteral("LM%1").arg(i + 1, 4, 10, QLatin1Char('0'));
    // Indexes 0 to 3 modulo 8, buildings A to D, lie in the first area and E to H in the second,
    // matching the letter unitCode() gives.
    unit.office = i % 8 < 4 ? QStringLiteral("一号厂区") : QStringLiteral("二号厂区");
    const auto& type = types[(i % 8) % types.size()];
    // Area, rent, price and fee cycle with the index. Unit 12 has area 800, rent 1040, price 15,
    // fee 140, a deposit of twice the rent (2080), and deposits of 2580 including the fixed 500.
    const double area = 200 + (i % 30) * 50;
    const double rent = 800 + (i % 50) * 20;
    SqlStatement insert(QStringLiteral(
        "insert into baseinfo (id, flag, code, expand23, dxze, expand10, expand5, expand30, bm_id, expand7, expand8, fwlx, tp1, "
        "expand1, expand2, expand13, yj1, yj2, expand4, yskye, z1, z2, z3, z4, z5, z6, z7, z8, z9, z10, bl1, bl2, bl3, bl4, bl5, "
        "bl6, bl7, bl8, bl9, bl10) values (:id, 4, :code, :room, :inner, false, :rent, :office, :id, :building, :typeid, :type, "
        ":type, :area, :price, :fee, :deposit, 500, :deposits, 0, 25, 4.2, 1.1, 3.5, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, "
        "1)"));
    // The same id is bound to both id and bm_id, and the rent goes in as text.
    insert.bind(QStringLiteral("id"), unit.id)
        .bind(QStringLiteral("code"), unit.code)
        .bind(QStringLiteral("room"), unit.code.section(QLatin1Char('#'), 1))
        .bind(QStringLiteral("inner"), unit.internalCode)
        .bind(QStringLiteral("rent"), QString::number(rent))
        .bind(QStringLiteral("office"), unit.office)
        .bind(QStringLiteral("building"), QString(QChar(u'A' + i % 8)))
        .bind(QStringLiteral("typeid"), type.first)
        .bind(QStringLiteral("type"), type.second)
        .bind(QStringLiteral("area"), area)
        .bind(QStringLiteral("price"), 12 + i % 9)
        .bind(QStringLiteral("fee"), 100 + (i % 5) * 20)
        .bind(QStringLiteral("deposit"), rent * 2)
        .bind(QStringLiteral("deposits"), rent * 2 + 500);
    return execute(insert);
}

// Most units are let once during the two years; a tenth are checked out and let again; a
// twentieth stay vacant.
void Replay::plan(UnitPlan& unit, int units)
{
    const int i = unit.index;
    unit.paysPart = i % 9 == 2;
    // Index 6 gives 2 unpaid months and index 5 gives 1.
    unit.monthsUnpaid = i % 13 == 6 ? 2 : i % 4 == 1 ? 1 : 0;
    unit.extraDeposit = i % 25 == 7;
    // A vacant unit keeps the flags set above but gets no let.
    if (i % 20 == 19)
        return;
    const QStringList& cycles = RentTerms::cycles();
    const auto startOn = [this](int month, int day) {
        const QDate first = m_first.addMonths(month);
        return QDate(first.year(), first.month(), std::min(day, first.daysInMonth()));
    };
    // For index 13, the first let starts on day 14 of month 1 and checks out on day 20 of month 10
    // (1 + 8 + 1). The second starts on day 5 of month 12.
    if (i % 10 == 3) {
        const int began = i % 4;
        const int ended = began + 8 + i % 6;
        unit.lets.append({startOn(began, 1 + i % 27), cycles[i % 5], i % 29, startOn(ended, 20)});
        unit.lets.append({startOn(ended + 1 + i % 2, 5), cycles[(i + 1) % 5], (i + 7) % 29, std::nullopt});
        return;
    }
    // Single lets begin within the first 16 months, on a day from 1 to 27.
    Let let{startOn(i % 16, 1 + i % 27), cycles[i % 6], i % 29, std::nullopt};
    // A few units let in the last weeks, for the home page's new tenancies.
    if (i % 47 == 5 && units > 40)
        let.start = m_today.addDays(-(i % 20));
    unit.lets.append(let);
}

void Replay::replayMonth(const QDate& month)
{
    const QDate previous = month.addMonths(-1);
    {
        // The month's rent run happens on its first day.
        ClockAsOf day(month);
        if (const auto made = RentAccounting(m_db, m_rules).run(key(month), Clerk); !made) {
            fail(made.error());
            return;
        }
    }
    // Last month's readings are paid from the tenth; this month's rent on its settlement day.
    if (const QDate tenth(month.year(), month.month(), 10); happened(tenth)) {
        if (!collect(CollectionDesk::Page::Utility, [&](const Dataset& bill) -> std::optional<QDate> {
                const UnitPlan* unit = unitOf(bill.integer(BillColumn::UnitId));
                // The payment day spreads by unit id: id 35 pays on the 13th.
                const QDate paidOn = tenth.addDays(bill.integer(BillColumn::UnitId) % 8);
                if (bill.integer(BillColumn::BillMonth) != key(previous) || !happened(paidOn) || unpaid(unit, month) ||
                    leftBefore(unit, paidOn))
                    return std::nullopt;
                return paidOn;
            }))
            return;
    }
    if (!collect(CollectionDesk::Page::Rent, [&](const Dataset& bill) -> std::optional<QDate> {
            const UnitPlan* unit = unitOf(bill.integer(BillColumn::UnitId));
            const QDate settled = bill.date(BillColumn::Settled);
            // Bills without a settlement day are paid on the 15th.
            const QDate paidOn = settled.isValid() ? settled : QDate(month.year(), month.month(), 15);
            if (bill.integer(BillColumn::BillMonth) != key(month) || !happened(paidOn) || leftBefore(unit, paidOn))
                return std::nullopt;
            if (unpaid(unit, month))
                return std::nullopt;
            return paidOn;
        }))
        return;

    // The day's own work in the order of its days: the lets, deposits and check-outs before the
    // readings of the 25th, then those after.
    const QDate readOn(month.year(), month.month(), 25);
    if (!tenancyEvents(month, [&](const QDate& day) { return day <= readOn; }))
        return;
    if (happened(readOn)) {
        // Readings are saved as of the 25th, between the two halves of the month's tenancy events.
        ClockAsOf day(readOn);
        if (!readMeters(month))
            return;
    }
    tenancyEvents(month, [&](const QDate& day) { return day > readOn; });
}

bool Replay::tenancyEvents(const QDate& month, const std::function<bool(const QDate&)>& onDay)
{
    // An event is due in this pass when it falls in this month, is not after today, and onDay
    // accepts its day.
    const auto due = [&](const QDate& day) { return key(day) == key(month) && happened(day) && onDay(day); };
    for (const UnitPlan& unit : m_units) {
        for (int n = 0; n < unit.lets.size(); ++n) {
            const Let& let = unit.lets[n];
            if (due(let.start) && !checkIn(unit, let))
                return false;
            // Only the first let pays the further deposit, two months after it starts.
            const QDate third = let.start.addMonths(2);
            if (unit.extraDeposit && n == 0 && due(third) && !payFurtherDeposit(unit, third))
                return false;
            if (let.checkOut && due(*let.checkOut) && !checkOut(unit, *let.checkOut))
                return false;
        }
    }
    return true;
}

int Replay::newTenant()
{
    // The counter advances even when the insert fails.
    const int n = m_tenants++;
    const int id = NextId(m_db, QStringLiteral("baseinfo"));
    if (id == 0) {
        fail(m_db.lastError());
        return 0;
    }
    // Birth days step 137 days per tenant from the base day and wrap every 14600 days.
    const QDate born = QDate(1960, 1, 1).addDays((n * 137) % 14600);
    // Tenant 85 becomes 永盛电子1有限公司: surname 85 % 10 = 5, trade (85 / 10) % 8 = 0, suffix 85 / 80 =
    // 1. Below 80 the suffix is empty, and every surname and trade pair differs.
    const QString name = QStringLiteral("%1%2%3有限公司")
                             .arg(QString::fromUtf8(Surnames[n % 10]), QString::fromUtf8(Trades[(n / 10) % 8]))
                             .arg(n / 80 == 0 ? QString() : QString::number(n / 80));
    const QString contact = QStringLiteral("%1经理").arg(QString::fromUtf8(Surnames[(n + 3) % 10]).left(1));
    // The tenant's type is the code of the flag-115 row at offset n % 3 in id order.
    SqlStatement insert(QStringLiteral(
        "insert into baseinfo (id, flag, name, expand1, expand2, expand3, expand4, expand5, expand9, dxze, expand8, expand15, "
        "istrue) values (:id, 2, :name, :sex, :number, :contact, :phone, :place, :born, (select code from baseinfo where flag = "
        "115 order by id limit 1 offset :type), 0, :registered, true)"));
    // The phone is 138 followed by eight digits, 10000000 plus n*7919 mod 90000000. The
    // registration date is today under the caller's ClockAsOf, which is the let's first day.
    insert.bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("name"), name)
        .bind(QStringLiteral("sex"), n % 2 == 0 ? QStringLiteral("男") : QStringLiteral("女"))
        .bind(QStringLiteral("number"), DemoEstate::identityNumber(QString::fromLatin1(Regions[n % 8]), born, n % 999 + 1))
        .bind(QStringLiteral("contact"), contact)
        .bind(QStringLiteral("phone"), QStringLiteral("138%1").arg(10000000 + n * 7919 % 90000000))
        .bind(QStringLiteral("place"), QStringLiteral("广东"))
        .bind(QStringLiteral("born"), born)
        .bind(QStringLiteral("type"), n % 3)
        .bind(QStringLiteral("registered"), Clock::today());
    return execute(insert) ? id : 0;
}

bool Replay::checkIn(const UnitPlan& unit, const Let& let)
{
    // Everything in the check-in, including the tenant's registration, is dated on the let's first
    // day.
    ClockAsOf day(let.start);
    const int tenant = newTenant();
    if (tenant == 0)
        return false;
    QSqlQuery row;
    // The new tenant is read back so that tenantChosen gets its name and numbers as the form would
    // pass them.
    SqlStatement chosen(QStringLiteral("select name, expand2, expand3, expand4 from baseinfo where id = :id"));
    if (!m_db.run(row, chosen.bind(QStringLiteral("id"), tenant)) || !row.next())
        return fail(m_db.lastError());
    namespace Column = TenancyColumn;
    Dataset tenancy(m_db);
    CheckIn checkIn(tenancy, m_rules);
    // Calls follow the form's order of events, each after the field it reacts to. The pay day is
    // set only for cycles other than daily.
    if (!fail(checkIn.start({unit.id, unit.code, unit.internalCode, unit.office})))
        return false;
    tenancy.setField(Column::Cycle, let.cycle);
    checkIn.cycleChanged();
    if (let.cycle != RentTerms::Daily)
        tenancy.setField(Column::PayDay, let.payDay);
    // Most contracts run three years; a few one-year ones have ended and run on, for the home page's alarm.
    tenancy.setField(Column::End, let.start.addYears(unit.index % 7 == 0 ? 1 : 3).addDays(-1));
    checkIn.termsChanged();
    checkIn.tenantChosen({tenant, row.value(1).toString(), row.value(0).toString(), row.value(2).toString(), row.value(3).toString()});
    checkIn.amountsChanged();
    checkIn.receivedChanged();
    return fail(checkIn.save(Clerk));
}

bool Replay::collect(CollectionDesk::Page page, const std::function<std::optional<QDate>(const Dataset&)>& collectedOn)
{
    Dataset bills(m_db);
    CollectionDesk desk(bills, page, m_rules);
    if (!fail(desk.list()))
        return false;
    // A collected bill leaves the list: the rows before it keep their places.
    for (int row = bills.rowCount() - 1; row >= 0; --row) {
        bills.setCurrentRow(row);
        const std::optional<QDate> day = collectedOn(bills);
        if (!day)
            continue;
        // The collection is dated on the day collectedOn chose.
        ClockAsOf asOf(*day);
        if (!fail(desk.startCollecting(*day)))
            return false;
        const UnitPlan* unit = unitOf(bills.integer(BillColumn::UnitId));
        if (page == CollectionDesk::Page::Rent && unit && unit->paysPart) {
            // Part payers pay seven tenths of the Paid amount startCollecting leaves, rounded, so
            // 1040 becomes 728.
            bills.setField(BillColumn::Paid, std::max(0.0, RoundMoney(bills.number(BillColumn::Paid) * 0.7, false)));
            desk.paidChanged();
        }
        if (const auto collected = desk.collect(Clerk); !collected)
            return fail(collected.error());
    }
    return true;
}

bool Replay::readMeters(const QDate& month)
{
    Tclass_ctr_CB billing(m_db, m_rules);
    BatchReading sheet(m_db, billing);
    if (!fail(sheet.load(key(month))))
        return false;
    for (int row = 0; row < sheet.rows().size(); ++row) {
        const BatchReading::Row& unit = sheet.rows()[row];
        const UnitPlan* plan = unitOf(unit.unitId);
        // Units outside the plan use their id in place of an index for usage().
        const int index = plan ? plan->index : unit.unitId;
        for (int slot = 0; slot < 4; ++slot)
            sheet.setReading(row, slot, unit.previousReadings[slot] + usage(index, slot, key(month)));
    }
    const auto saved = sheet.save(Clerk);
    if (!saved)
        return fail(saved.error());
    // A reading the sheet refuses stops the replay, reporting the first refused unit and its
    // reason.
    if (!saved->refused.isEmpty())
        return fail(QStringLiteral("%1：%2").arg(saved->refused.first().unitCode, saved->refused.first().reason));
    return true;
}

bool Replay::payFurtherDeposit(const UnitPlan& unit, const QDate& day)
{
    ClockAsOf asOf(day);
    Dataset payments(m_db);
    SupplementaryPayment payment(payments);
    if (!fail(payment.startNew(day)) || !fail(payment.unitChosen({unit.id, unit.code, unit.internalCode, unit.office})))
        return false;
    // A fixed further deposit of 500 with its reason, followed by amountChanged() as the form
    // would call it.
    payments.setField(SupplementaryChargeColumn::Deposit, 500.0);
    payments.setField(SupplementaryChargeColumn::Details, QStringLiteral("增加设备，补交设备押金"));
    payment.amountChanged();
    return fail(payment.save(Operator(Clerk, {})));
}

bool Replay::checkOut(const UnitPlan& unit, const QDate& day)
{
    ClockAsOf asOf(day);
    // The tenant settles every bill still open before leaving.
    for (const CollectionDesk::Page page : {CollectionDesk::Page::Rent, CollectionDesk::Page::Utility}) {
        if (!collect(page, [&](const Dataset& bill) -> std::optional<QDate> {
                return bill.integer(BillColumn::UnitId) == unit.id ? std::optional(day) : std::nullopt;
            }))
            return false;
    }
    const auto last = CheckOut::lastReading(m_db, unit.id);
    if (!last)
        return fail(last.error());
    CheckOut::Texts previous;
    CheckOut::Texts final;
    // Final readings add two thirds of a month's usage to the last reading on the first four
    // slots; any further slot keeps its last reading.
    for (int slot = 0; slot < CheckOut::MeterCount; ++slot) {
        previous[slot] = QString::number(last->readings[slot]);
        final[slot] = QString::number(last->readings[slot] + (slot < 4 ? usage(unit.index, slot, key(day)) * 2 / 3 : 0));
    }
    const auto meters = CheckOut::finalMeters(m_db, unit.id, *last, previous, final,
                                              [this](int slot) { return m_rules.meterCaptions[slot]; });
    if (!meters)
        return fail(meters.error());
    Dataset record(m_db);
    CheckOut checkOut(record, m_rules);
    // confirm() runs only when start() succeeds.
    return fail(checkOut.start({unit.id, unit.code, unit.internalCode, unit.office}, *last, *meters, Clerk)) && fail(checkOut.confirm());
}
} // namespace

namespace DemoEstate {

QString identityNumber(const QString& region, const QDate& born, int sequence)
{
    // Region, birth date as yyyyMMdd and a three-digit sequence, with 7 written as 007. With a
    // six-character region this body is 17 characters, and IdNumberCheckCharacter appends the
    // check character.
    const QString body = region + born.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("%1").arg(sequence, 3, 10, QLatin1Char('0'));
    return body + IdNumberCheckCharacter(body);
}

QString build(Database& db, int units, const QDate& today)
{
    // commit() runs only when the replay returns no error; every earlier return leaves the
    // transaction uncommitted.
    if (db.scalar(QStringLiteral("select count(*) from baseinfo where flag = 4")).toInt() > 0)
        return QStringLiteral("数据库中已有房屋资料，演示数据只能放进新的数据目录。");
    Transaction transaction(db);
    if (const QString error = Replay(db, today).run(units); !error.isEmpty())
        return error;
    return transaction.commit() ? QString() : db.lastError();
}

} // namespace DemoEstate
