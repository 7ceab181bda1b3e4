/*
 * Builds the SQL the unit register runs and holds the rules on unit rows that need no window. Unit
 * queries start from UnitsWithTenancy, which left-joins the active client_into row onto each
 * flag-4 baseinfo row; filters add conditions before InOrder sorts by bm_id, then id. The other
 * functions either read the current Dataset row or run small queries through Database.
 * renewAfterPayment writes back what a paid bill leaves on a unit.
 */
#include "premises/UnitRegister.h"

#include "data/Database.h"
#include "data/Dataset.h"
#include "data/GridStyles.h"
#include "data/columns/UnitColumns.h"

#include <QSqlQuery>

namespace {
// The left join keeps vacant units, whose tenant columns come back null; only client_into rows
// with istrue = true are joined.
const QString UnitsWithTenancy = QStringLiteral(
    "select u.*, c.zkhname, c.qymc as khqymc, c.jzlx, c.jfdate, c.startdate from baseinfo u left join client_into c on "
    "c.fw_id = u.id and c.istrue = true where u.flag = 4");
// bm_id acts as the display order, and id breaks ties among equal values such as 9999.
const QString InOrder = QStringLiteral(" order by u.bm_id, u.id");

// Reads the first column as text and keeps the second as a QVariant; a failed query gives an empty
// list rather than an error.
QList<QPair<QString, QVariant>> pairs(Database& db, const QString& text)
{
    QList<QPair<QString, QVariant>> list;
    QSqlQuery query;
    if (!db.run(query, text))
        return list;
    while (query.next())
        list.append({query.value(0).toString(), query.value(1)});
    return list;
}
} // namespace

namespace UnitRegister {

SqlStatement units(Filter filter)
{
    switch (filter) {
    case Filter::Vacant:
        // Vacant and Let test u.expand10 for false and for true, so a row where it is null shows
        // up only under All.
        return UnitsWithTenancy + QStringLiteral(" and u.expand10 = false") + InOrder;
    case Filter::Let:
        return UnitsWithTenancy + QStringLiteral(" and u.expand10 = true") + InOrder;
    case Filter::All:
        break;
    }
    return UnitsWithTenancy + InOrder;
}

SqlStatement withTypeName(const SqlStatement& units)
{
    // Wraps the unit statement as a subquery and left-joins the flag-13 row whose id matches
    // expand8, so a unit without a match keeps its row with a null typename; the outer query
    // repeats the sort.
    return units.around(QStringLiteral("select q.*, t.code as typename from ("),
                        QStringLiteral(") q left join baseinfo t on t.id = q.expand8 and t.flag = 13 order by q.bm_id, q.id"));
}

SqlStatement displayOrder() { return QStringLiteral("select * from baseinfo where flag = 4 order by bm_id, id"); }

// Every unit ends up with the same bm_id, so until new values are written the order falls back to
// id.
bool clearDisplayOrder(Database& db) { return db.execute(QStringLiteral("update baseinfo set bm_id = 9999 where flag = 4")); }

SqlStatement search(const QString& code, const QString& internalCode, const QString& tenant)
{
    // coalesce makes a null code or internal code compare as empty text instead of failing through
    // a null comparison; the escape clause names backslash as the escape character for the
    // patterns LikeContains builds.
    SqlStatement statement(UnitsWithTenancy +
                           QStringLiteral(" and coalesce(u.code, '') like :code escape '\\' and coalesce(u.dxze, '') like :inner escape '\\'"));
    statement.bind(QStringLiteral("code"), LikeContains(code))
        .bind(QStringLiteral("inner"), LikeContains(internalCode));
    // A blank or all-space tenant text adds no condition; otherwise units are matched through a
    // subquery on active client_into rows.
    if (!tenant.trimmed().isEmpty()) {
        SqlStatement byTenant(QStringLiteral("and u.id in (select fw_id from client_into where istrue = true and "
                                             "coalesce(zkhname, '') like :tenant escape '\\')"));
        statement.append(byTenant.bind(QStringLiteral("tenant"), LikeContains(tenant)));
    }
    return statement.append(SqlStatement(InOrder.trimmed()));
}

int rowStyle(const Dataset& units, int row, const QDate& today)
{
    // Each check below may override the one before it, so the last one that applies wins.
    const bool let = units.value(row, UnitColumn::Let).toBool();
    // left(10) keeps the yyyy-MM-dd part of a stored timestamp text; anything that does not parse
    // as an ISO date counts as no date.
    const QDate paidUntil = QDate::fromString(units.value(row, QStringLiteral("zjyxq")).toString().left(10), Qt::ISODate);
    int style = GridStyles::None;
    if (let)
        style = GridStyles::HighlightStyle2;
    if (let && paidUntil.isValid() && today >= paidUntil)
        style = GridStyles::HighlightStyle3;
    // A positive yskye gives HighlightStyle3 whether or not the unit is let.
    if (units.value(row, QStringLiteral("yskye")).toDouble() > 0)
        style = GridStyles::HighlightStyle3;
    // This overrides all the others: a let unit with yskye 50 and no date still gets
    // HighlightStyle4, as does a vacant unit without a date, while a let unit with yskye 0 and a
    // date after today keeps HighlightStyle2.
    if (!paidUntil.isValid())
        style = GridStyles::HighlightStyle4;
    return style;
}

// The same product serves both rent and the management fee; it is not rounded, and setNumberText
// does the formatting.
double rentOf(double area, double rentRate) { return area * rentRate; }

double depositTotal(double house, double utilities, double equipment, double other)
{
    return house + utilities + equipment + other;
}

QString defaultInternalCode(const QString& building, const QString& code) { return building + code; }

QString storedCode(const QString& building, const QString& code)
{
    // A "#" anywhere keeps the code as typed: building "A" with "101" gives "A#101", but "B#101"
    // stays "B#101".
    return code.contains(QLatin1Char('#')) ? code : building + QLatin1Char('#') + code;
}

QString roomOf(const QString& code)
{
    const int hash = code.indexOf(QLatin1Char('#'));
    // Splits at the first "#" only: "A#1#2" gives "1#2".
    return hash < 0 ? code : code.mid(hash + 1);
}

SelectedUnit selectedUnitOf(const Dataset& units)
{
    return {units.integer(QStringLiteral("id")),   units.text(UnitColumn::Code),
            units.text(UnitColumn::InternalCode),    units.text(UnitColumn::Office),
            units.number(UnitColumn::Balance), units.text(UnitColumn::WaterMasterMeter),
            units.text(UnitColumn::PowerMasterMeter)};
}

QString checkInRefusal(const Dataset& units)
{
    const QString code = units.text(UnitColumn::Code);
    // An empty dataset and a row without a code both ask for a unit; an empty string means
    // check-in may go ahead.
    if (units.isEmpty() || code.isEmpty())
        return QStringLiteral("请选择房号!");
    if (units.flag(UnitColumn::Let))
        return code + QStringLiteral("房号已出租,请核对!");
    return {};
}

QString checkOutRefusal(const Dataset& units)
{
    const QString code = units.text(UnitColumn::Code);
    if (units.isEmpty() || code.isEmpty())
        return QStringLiteral("请选择房号!");
    if (!units.flag(UnitColumn::Let))
        return code + QStringLiteral("房号还没出租，请核对!");
    return {};
}

QString checkOutQuestion(const Dataset& units)
{
    // The code and the zkhname of the current row fill the two places.
    return QStringLiteral("确定要为 %1〈%2〉办理退房吗？").arg(units.text(UnitColumn::Code), units.text(QStringLiteral("zkhname")));
}

QString supplementRefusal(const Dataset& units)
{
    if (units.isEmpty() || !units.flag(UnitColumn::Let))
        return units.text(UnitColumn::Code) + QStringLiteral("房号还没出租，不能补交费用，请核对！");
    return {};
}

QPair<QString, QString> buildingTypes(Database& db, const QString& building)
{
    QSqlQuery query;
    SqlStatement statement(QStringLiteral("select expand18, tp1 from baseinfo where flag = 16 and expand4 = :building"));
    // Only the first matching building row is read; a failed query or no row gives two empty
    // strings.
    if (!db.run(query, statement.bind(QStringLiteral("building"), building)) || !query.next())
        return {};
    return {query.value(0).toString(), query.value(1).toString()};
}

QList<QPair<QString, QVariant>> buildings(Database& db)
{
    return pairs(db, QStringLiteral("select expand4, expand4 from baseinfo where flag = 16 order by expand4"));
}

QList<QPair<QString, QVariant>> unitTypes(Database& db)
{
    // Unit types pair their code text with their id, in id order.
    return pairs(db, QStringLiteral("select code, id from baseinfo where flag = 13 order by id"));
}

} // namespace UnitRegister

SqlStatement UnitRegister::vacantUnits() { return QStringLiteral("select * from baseinfo where flag = 4 and expand10 = false"); }

double UnitRegister::balanceOf(Database& db, const QVariant& unit)
{
    // coalesce makes a null balance read as 0.
    SqlStatement now(QStringLiteral("select coalesce(yskye, 0) from baseinfo where flag = 4 and id = :unit"));
    return db.scalar(now.bind(QStringLiteral("unit"), unit)).toDouble();
}

// %1 is either the :paid parameter or the column itself, so without a date zjyxq is set to its own
// value. yskye moves from its current value: if the bill carried 100 with 30 left owing, and
// another payment of 20 has since brought the balance to 80, the result is 80 − 100 + 30 = 10.
bool UnitRegister::renewAfterPayment(Database& db, const QVariant& unit, const std::optional<QDate>& paidUntil, double carried,
                                     double rest, double rent)
{
    // The balance moves by what the payment settled: a payment another workstation took from the
    // unit since the bill was made stays counted.
    SqlStatement renew(QStringLiteral("update baseinfo set zjyxq = %1, yskye = coalesce(yskye, 0) - :carried + :rest, "
                                      "expand5 = :rent where flag = 4 and id = :unit")
                           .arg(paidUntil ? QStringLiteral(":paid") : QStringLiteral("zjyxq")));
    if (paidUntil)
        renew.bind(QStringLiteral("paid"), *paidUntil);
    // The rent is bound as text in the same 15-digit form that setNumberText uses.
    renew.bind(QStringLiteral("carried"), carried)
        .bind(QStringLiteral("rest"), rest)
        .bind(QStringLiteral("rent"), QString::number(rent, 'g', 15))
        .bind(QStringLiteral("unit"), unit);
    return db.execute(renew);
}
