#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// Rent cycles, pay days and the dates a tenancy's rent falls due on.
namespace RentTerms {

inline const QString Monthly = QStringLiteral("月交租");
inline const QString TwoMonthly = QStringLiteral("双月交租");
inline const QString Quarterly = QStringLiteral("季度交租");
inline const QString HalfYearly = QStringLiteral("半年交租");
inline const QString Yearly = QStringLiteral("年交租");
inline const QString Daily = QStringLiteral("按天交租");

// The six cycles in the order every list offers them.
const QStringList& cycles();
// Months one bill of the cycle covers (1 for the daily cycle); nothing for a text that is no cycle.
std::optional<int> cycleMonths(const QString& cycle);

// Pay days are 0 (the month's last day) or a day number 1..31.
bool isValidPayDay(int payDay);
inline const QString PayDayOutOfRange = QStringLiteral("结算时间必须是0到31之间的整数（0表示月底结算）!");

// The next due date from a base date. Nothing for the daily cycle, a text that is no cycle, or a
// pay day that is not 0..31.
std::optional<QDate> NextDueDate(const QString& cycle, const QString& payDay, const QDate& base);

// Pay day of a new tenancy from the setting mrjz: the setting itself unless it is -1; for -1 the
// month end when today is the 1st, 30th or 31st, otherwise yesterday's day number.
int DefaultPayDay(const QString& mrjz, const QDate& today);
// Contract end of a new tenancy: one year on (29 February becomes 28 February), less one day.
QDate DefaultEndDate(const QDate& start);

} // namespace RentTerms
