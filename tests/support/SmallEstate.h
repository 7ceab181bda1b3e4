/*
 * Builds a fixed set of units, tenants, bills and a meter reading in a test database through
 * EstateBuilder, then offers one-call versions of collecting a bill, checking a tenant in and
 * checking one out. build must run first, because it fills the unit ids that unit,
 * checkInWaitingTenant and checkOutLeavingTenant use. All operations share the one EstateRules,
 * and each reports its outcome as a single bool. DatabaseContents dumps the written tables as
 * text, so the state after two runs can be compared.
 */
#pragma once

#include "admin/EstateBuilder.h"
#include "billing/CheckOut.h"
#include "billing/CollectionDesk.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "framework/Clock.h"
#include "runtime/EstateRules.h"
#include "runtime/Selections.h"
#include "tenancy/CheckIn.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <gtest/gtest.h>

// A small estate on 2024-04-20: A#101 let to 甲公司 with an open rent bill and an open reading of
// 2024-04 and a collected rent bill of 2024-03; B#202 vacant, with 乙公司 waiting to move in;
// C#303 let and ready to leave.
struct SmallEstate {
    explicit SmallEstate(Database& database) : db(database) {}
    void build()
    {
        EstateBuilder builder(db);
        // The let unit's id feeds the open rent bill, the 202404 reading and the collected 202403
        // bill below.
        let = builder.letUnit({});
        EstateBuilder::LetUnit leaving;
        leaving.code = QStringLiteral("C#303");
        leaving.tenant = QStringLiteral("丙公司");
        leavingUnit = builder.letUnit(leaving);
        vacant = builder.vacantUnit(QStringLiteral("B#202"));
        EstateBuilder::OpenRentBill bill;
        bill.unitId = let;
        builder.openRentBill(bill);
        builder.reading(let, 202404, {.hot = 20, .cold = 30, .power = 400, .gas = 10, .hotUse = 2, .coldUse = 3, .powerUse = 40, .gasUse = 1});
        paidBill = builder.rentBill(let, 202403, 1000, QDate(2024, 3, 15));
        builder.recordIssuedIds();
        // The waiting tenant is inserted directly as baseinfo id 900, the same id that
        // checkInWaitingTenant passes to tenantChosen.
        EXPECT_TRUE(db.execute(QStringLiteral("insert into baseinfo (id, flag, name, expand3, expand4, expand8) values (900, 2, '乙公司', "
                                              "'乙公司总部', '139', 0)")));
    }
    SelectedUnit unit(int id, const char* code) const { return {id, QString::fromLatin1(code), {}, QStringLiteral("一号厂区")}; }

    // Collects the first open bill of the page today.
    bool collect(CollectionDesk::Page page, const QString& clerk)
    {
        Dataset bills(db);
        CollectionDesk desk(bills, page, rules);
        // Stops at the first step that fails. A page with no bills returns false without starting
        // a collection.
        return desk.list() && !bills.isEmpty() && desk.startCollecting(Clock::today()) && desk.collect(clerk).ok();
    }
    // 乙公司 moves into B#202.
    bool checkInWaitingTenant(const QString& clerk)
    {
        Dataset tenancy(db);
        CheckIn checkIn(tenancy, rules);
        if (!checkIn.start(unit(vacant, "B#202")))
            return false;
        checkIn.tenantChosen({900, QStringLiteral("110105194912310021"), QStringLiteral("乙公司"), QStringLiteral("乙公司总部"), QStringLiteral("139")});
        // Both change calls come after the tenant is chosen and before save. The Status of save
        // decides the result.
        checkIn.amountsChanged();
        checkIn.receivedChanged();
        return checkIn.save(clerk).ok();
    }
    // 丙公司 leaves C#303 with its meters as last read.
    bool checkOutLeavingTenant(const QString& clerk)
    {
        // Without a previous reading there is nothing to close the meters at, so the check-out
        // fails early.
        const auto last = CheckOut::lastReading(db, leavingUnit);
        if (!last)
            return false;
        CheckOut::Texts readings;
        // Each meter's final text is its last reading, so the tenant leaves having used nothing
        // since then. The same texts are passed twice to finalMeters.
        for (int slot = 0; slot < CheckOut::MeterCount; ++slot)
            readings[slot] = QString::number(last->readings[slot]);
        const auto meters = CheckOut::finalMeters(db, leavingUnit, *last, readings, readings,
                                                  [](int slot) { return QStringLiteral("表%1").arg(slot); });
        Dataset record(db);
        CheckOut checkOut(record, rules);
        return meters && checkOut.start(unit(leavingUnit, "C#303"), *last, *meters, clerk) && checkOut.confirm();
    }

    Database& db;
    EstateRules rules;
    // Filled by build and zero until it runs.
    int let = 0, leavingUnit = 0, vacant = 0, paidBill = 0;
};


// Everything an operation could have written, in the order the rows are read.
inline QString DatabaseContents(Database& db)
{
    QStringList seen;
    // Tables are read in a fixed order and each is sorted by its first two columns. The dump
    // therefore does not depend on insertion order, as long as those columns tell the rows apart.
    for (const char* table : {"baseinfo", "client_into", "cb", "cb_zj", "tf", "bfy", "cs", "log", "log_head"}) {
        QSqlQuery rows;
        // A table that cannot be read replaces the whole dump with its name, instead of returning
        // partial contents.
        if (!db.run(rows, QStringLiteral("select * from %1 order by 1, 2").arg(QString::fromLatin1(table))))
            return QStringLiteral("unreadable: ") + QString::fromLatin1(table);
        while (rows.next()) {
            QStringList cells;
            for (int column = 0; column < rows.record().count(); ++column)
                cells << rows.value(column).toString();
            seen << QString::fromLatin1(table) + QLatin1Char(':') + cells.join(QLatin1Char('|'));
        }
    }
    return seen.join(QLatin1Char('\n'));
}
