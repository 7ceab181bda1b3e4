#pragma once

#include "data/SqlStatement.h"
#include "runtime/Selections.h"

#include <QDate>

#include <optional>

class Database;
class Dataset;

// The unit register's statements and the rules that need no window.
namespace UnitRegister {

enum class Filter { All, Vacant, Let };

// Units with the current tenant, cycle and pay day looked up beside each, in display order.
SqlStatement units(Filter filter = Filter::All);
// The same units with the unit type's name beside each (as typename).
SqlStatement withTypeName(const SqlStatement& units);
// Every unit in display order, for setting that order.
SqlStatement displayOrder();
// Sends every unit to the end of the order (9999).
bool clearDisplayOrder(Database& db);

// Units whose code and internal code contain the texts and, when a tenant name is given, whose
// current tenant's name contains it.
SqlStatement search(const QString& code, const QString& internalCode, const QString& tenant);

// The row colour: let green; let and paid only up to today or earlier, or owing money, pink;
// without a rent-valid-until date white.
int rowStyle(const Dataset& units, int row, const QDate& today);

// Monthly rent and fee 0 from the area and the two rates.
double rentOf(double area, double rentRate);
double depositTotal(double house, double utilities, double equipment, double other);
// The internal code a unit gets when none is typed.
QString defaultInternalCode(const QString& building, const QString& code);
// The code as stored: building, "#", room; a code that has a "#" already stays.
QString storedCode(const QString& building, const QString& code);
// The room part of a code: after the first "#", or the whole code.
QString roomOf(const QString& code);

// The current unit as the windows it opens receive it.
SelectedUnit selectedUnitOf(const Dataset& units);

// Why the current unit cannot be checked in ("" when it can).
QString checkInRefusal(const Dataset& units);
// Why the current unit cannot be checked out (no unit, or a vacant one); "" when it can.
QString checkOutRefusal(const Dataset& units);
// The question a check-out of the current unit asks first, naming the unit and its tenant.
QString checkOutQuestion(const Dataset& units);
// Why the current unit cannot take a supplementary payment (a vacant one); "" when it can.
QString supplementRefusal(const Dataset& units);

// Letting type and unit-type text of a building ("" for both when there is no such building).
QPair<QString, QString> buildingTypes(Database& db, const QString& building);
// The unit's lookup rows for a building list and the unit-type list: (shown text, stored value).
QList<QPair<QString, QVariant>> buildings(Database& db);
QList<QPair<QString, QVariant>> unitTypes(Database& db);

// Units that are not let.
SqlStatement vacantUnits();

// What a paid rent bill leaves on its unit: the rent-valid-until date it paid for (none keeps the
// unit's own, as a daily cycle does), the balance the bill carried in replaced by what is still
// owed on it, and the rent from now on. Runs inside the caller's transaction; false when the
// statement failed.
bool renewAfterPayment(Database& db, const QVariant& unit, const std::optional<QDate>& paidUntil, double carried, double rest,
                       double rent);
// The balance the unit carries now (none counts as 0).
double balanceOf(Database& db, const QVariant& unit);

} // namespace UnitRegister
