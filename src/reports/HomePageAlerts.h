#pragma once

#include "data/SqlStatement.h"

#include <QDate>

class Database;
class Settings;

struct AlertCounters {
    int arrears = 0;         // let units whose rent ran out before today
    int contractsEnding = 0; // contracts ending within this and the next two months, or ended
    int readingsDue = 0;     // units to be read within five days
    int vacantUnits = 0;
    int rentIncreases = 0; // rent increase dates in this or the next month
};

// The alerts of the home page, computed from the database for today (the Clock's day).
class HomePageAlerts {
public:
    HomePageAlerts(Database& db, const Settings& settings) : m_db(db), m_settings(settings) {}

    // Also rebuilds the reading-reminder table (units, pay days and days left only).
    AlertCounters computeCounters();
    // Rebuilds wcb (let units due for reading this month, with their last readings) and wcb1
    // (let units not due), in one transaction.
    bool buildReadingReminders();

    // The month ("yyyymm" as a number) a tenancy's last reading belongs to: one month back when
    // every unit is read monthly, otherwise one cycle back.
    static int previousReadingMonth(const QDate& today, const QString& cycle, bool everyMonth);

    // The counters' statements; readingsDue counts the due table, filled first without readings.
    struct CounterQueries {
        SqlStatement arrears, contractsEnding, readingsDue, vacantUnits, rentIncreases;
    };
    static CounterQueries counterQueries(const QDate& today);
    // Fills wcb with the let units whose rent runs out this month and that have no reading for it yet:
    // pay day (the month's last day for 0 or past it), days left and, with readings, the last
    // reading of the month one cycle back (one month when every unit is read monthly).
    static SqlStatement fillDueTable(const QDate& today, bool withReadings, bool everyMonth);

    // Fills wcb1 with the let units neither due (in wcb) nor read this month.
    static SqlStatement fillNotDueTable(const QDate& today);

    static SqlStatement notices();
    static SqlStatement vacantUnits();
    static SqlStatement arrears();
    static SqlStatement contractsEnding();
    static SqlStatement checkInsOfMonth();
    static SqlStatement dueForReading();
    static SqlStatement notDueForReading();
    static SqlStatement alreadyRead();
    static SqlStatement rentIncreases();

private:
    bool rebuildDueTable(const QDate& today, bool withReadings);
    int count(const SqlStatement& statement);

    Database& m_db;
    const Settings& m_settings;
};
