#pragma once

#include "tenancy/RentTerms.h"

#include <QDate>
#include <QString>

class Database;
class SqlStatement;

// Makes units, tenants, tenancies and readings for tests and benchmarks, with plain inserts.
class EstateBuilder {
public:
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
    struct Reading {
        double hot = 0, cold = 0, power = 0, gas = 0;
        double hotUse = 0, coldUse = 0, powerUse = 0, gasUse = 0;
    };

    explicit EstateBuilder(Database& db) : m_db(db) {}

    int vacantUnit(const QString& code);
    // A unit, its tenant and the current tenancy; returns the unit's id.
    int letUnit(const LetUnit& lease);
    // A saved reading (utility bill) of the unit for a month ("yyyymm" as a number).
    int reading(int unitId, int month, const Reading& values, bool paid = false, const QDate& paidOn = {});
    // A paid rent bill.
    int rentBill(int unitId, int month, double amount, const QDate& paidOn);

    // `count` let units with a mix of cycles, pay days and paid-until dates around `today`, a
    // reading for most of them last month, and a few vacant units; in one transaction.
    void letManyUnits(int count, const QDate& today);

    // A paid utility bill and a paid rent bill for every let unit in every month of the year.
    void paidBillsForYear(int year);

private:
    int nextId() { return m_next++; }
    // Runs a statement; a failing one stops the run with the database's error.
    void run(const SqlStatement& statement);

    Database& m_db;
    int m_next = 1000;
};
