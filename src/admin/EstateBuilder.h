#pragma once

#include "tenancy/RentTerms.h"

#include <QDate>
#include <QString>

class Database;
class SqlStatement;

// Makes units, tenants, tenancies and readings with plain inserts, for tests, benchmarks and the
// demo estate. Ids are numbered from 1000 on; recordIssuedIds() tells the id generator about them.
class EstateBuilder {
public:
    // What a statement that fails does: stop the process (tests and benchmarks, where a missing
    // row would make every check after it wrong), or stop building and keep the reason.
    enum class OnFailure { Abort, Report };
    struct LetUnit {
        QString code = QStringLiteral("A#101");
        QString cycle = RentTerms::Monthly;
        int payDay = 15;
        double rent = 1000;
        QDate start = QDate(2024, 1, 1);
        QDate paidUntil = QDate(2024, 2, 15);
        QDate end = QDate(2024, 12, 31);
        QString tenant = QStringLiteral("甲公司");
        QString office = QStringLiteral("一号厂区");
        QDate rentIncrease;
        double balance = 0;
    };
    // A rent bill made by the month-end run and not yet collected; its unit's code and office are
    // the unit's.
    struct OpenRentBill {
        int id = 0; // 0: the builder's next id
        int unitId = 0;
        int month = 202404;
        QString cycle = RentTerms::Monthly;
        double rent = 1000;
        double newRent = 0; // 0: the rent
        double managementFee = 0;
        double carried = 0;
        double due = 1000; // the total, the amount due and the amount the payment dialog offers
        QDate contractEnd;
        QDate paidUntil;
        QDate settled;
        QString tenant = QStringLiteral("甲公司");
    };
    struct Reading {
        double hot = 0, cold = 0, power = 0, gas = 0;
        double hotUse = 0, coldUse = 0, powerUse = 0, gasUse = 0;
    };

    explicit EstateBuilder(Database& db, OnFailure onFailure = OnFailure::Abort) : m_db(db), m_onFailure(onFailure) {}

    // The first failure when reporting; "" while every row went in.
    const QString& error() const { return m_error; }

    int vacantUnit(const QString& code);
    // A unit with the usual utility prices (hot 25, cold 4.2, power 1.1, gas 3.5, multiplier 1), its
    // tenant and the current tenancy; returns the unit's id.
    int letUnit(const LetUnit& lease);
    // A saved reading (utility bill) of the unit for a month ("yyyymm" as a number).
    int reading(int unitId, int month, const Reading& values, bool paid = false, const QDate& paidOn = {});
    // A paid rent bill.
    int rentBill(int unitId, int month, double amount, const QDate& paidOn);
    int openRentBill(const OpenRentBill& bill);
    // The history of a unit's lets: a tenancy checked in on the day and since ended, and a
    // check-out on the day. Each takes the id after the table's highest, so that rows made in turn
    // keep their order whatever built the estate before.
    void formerCheckIn(int unitId, const QDate& day);
    void checkOut(int unitId, const QDate& day);

    // `count` let units with a mix of cycles, pay days and paid-until dates around `today`, a
    // reading for most of them last month, and `vacant` vacant units (count / 20 when -1); in one
    // transaction.
    void letManyUnits(int count, const QDate& today, int vacant = -1);

    // A paid utility bill and a paid rent bill for every let unit in every month of the year (no
    // second utility bill of a month that has one).
    void paidBillsForYear(int year);

    // Makes the id generator continue above every id this builder handed out.
    void recordIssuedIds();

private:
    int nextId() { return m_next++; }
    // Runs a statement unless an earlier one failed; a failure is handled as m_onFailure says.
    void run(const SqlStatement& statement);

    Database& m_db;
    OnFailure m_onFailure;
    QString m_error;
    int m_next = 1000;
};
