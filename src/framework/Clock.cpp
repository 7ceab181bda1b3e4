/*
 * Keeps one optional fixed moment shared by every caller; now and today return it when it is set
 * and the system time otherwise.
 */
#include "framework/Clock.h"

#include <optional>

namespace {
std::optional<QDateTime>& fixedMoment()
{
    static std::optional<QDateTime> moment;
    return moment;
}
} // namespace

QDate Clock::today() { return now().date(); }

QDateTime Clock::now()
{
    const auto& fixed = fixedMoment();
    return fixed ? *fixed : QDateTime::currentDateTime();
}

void Clock::setFixed(const QDateTime& moment) { fixedMoment() = moment; }

void Clock::setFixed(const QDate& day) { fixedMoment() = QDateTime(day, QTime(9, 0)); }

void Clock::reset() { fixedMoment().reset(); }

// Saves the previous setting, including none, and restores it on destruction, so nested ClockAsOf
// objects unwind in order.
ClockAsOf::ClockAsOf(const QDate& day) : m_before(fixedMoment()) { Clock::setFixed(day); }

ClockAsOf::~ClockAsOf() { fixedMoment() = m_before; }
