#pragma once

#include <QDate>
#include <QString>

class Database;

// An estate to try the program with: buildings A to H, units of every type with their prices (a
// twentieth vacant), tenants with valid identity numbers and enterprise types, and two years of the
// office's work replayed through the program's own operations day by day — check-ins of every rent
// cycle, the month's rent runs, readings, collections with some arrears carried and this month's
// bills partly unpaid, further deposits, check-outs and re-lettings — under late-fee rates.
namespace DemoEstate {
// Fills a database that holds no units yet, in one transaction; "" when it went in, else the reason.
QString build(Database& db, int units, const QDate& today);

// An 18-character identity number with its check character, for a region, birth day and sequence.
QString identityNumber(const QString& region, const QDate& born, int sequence);
} // namespace DemoEstate
