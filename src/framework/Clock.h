#pragma once

#include <QDate>
#include <QDateTime>

// The one source of "today" and "now". Tests fix it to the days the rules care about.
class Clock {
public:
    static QDate today();
    static QDateTime now();

    static void setFixed(const QDateTime& moment);
    static void setFixed(const QDate& day);
    static void reset();
};
