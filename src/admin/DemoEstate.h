#pragma once

#include <QDate>
#include <QString>

class Database;

// An estate to try the program with: buildings A to H, units of every type (a twentieth vacant),
// tenants with valid identity numbers, tenancies of every rent cycle, and two years of utility
// readings and rent bills, paid but for recent arrears; made by the builder the benchmarks use.
namespace DemoEstate {
// Fills a database that holds no units yet, in one transaction; "" when it went in, else the reason.
QString build(Database& db, int units, const QDate& today);

// An 18-character identity number with its check character, for a region, birth day and sequence.
QString identityNumber(const QString& region, const QDate& born, int sequence);
} // namespace DemoEstate
