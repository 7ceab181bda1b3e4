#pragma once

#include <QDate>
#include <QDateTime>

#include <optional>

// The one source of "today" and "now". Tests fix it to the days the rules care about.
class Clock {
public:
    static QDate today();
    static QDateTime now();

    static void setFixed(const QDateTime& moment);
    static void setFixed(const QDate& day);
    static void reset();
};

// The clock set to a day for as long as it lives, then back as it was: the demo estate replays past
// days of office work through the program's own operations.
class ClockAsOf {
public:
    explicit ClockAsOf(const QDate& day);
    ~ClockAsOf();
    ClockAsOf(const ClockAsOf&) = delete;
    ClockAsOf& operator=(const ClockAsOf&) = delete;

private:
    std::optional<QDateTime> m_before;
};
