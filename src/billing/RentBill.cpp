#include "billing/RentBill.h"

#include "data/columns/TenantColumns.h"
#include "data/columns/UnitColumns.h"
#include "framework/AmountInWords.h"
#include "framework/DateText.h"
#include "framework/Money.h"
#include "runtime/Settings.h"
#include "tenancy/RentTerms.h"

namespace RentBill {
namespace {
QDate dateIn(const QVariant& value) { return QDate::fromString(value.toString().left(10), Qt::ISODate); }

bool isOn(const QVariant& flag) { return flag.toBool() || flag.toString() == QLatin1String("1"); }
} // namespace

double scaled(const QString& cycle, double monthly, const Settings& settings)
{
    if (settings.value(QStringLiteral("iscb")) == QLatin1String("1"))
        return monthly;
    return monthly * RentTerms::cycleMonths(cycle).value_or(1);
}

double rentForMonth(double monthlyRent, const QDate& paidUntil, int month, const QString& cycle, const Settings& settings)
{
    const std::optional<int> months = RentTerms::cycleMonths(cycle);
    if (!months)
        return 0;
    const bool runsOut = paidUntil.isValid() && paidUntil.year() * 100 + paidUntil.month() == month;
    if (!runsOut && settings.value(QStringLiteral("sf_zj")) != QLatin1String("0"))
        return 0;
    return monthlyRent * *months;
}

QVariantHash preparedColumns(const UtilityBill::ValueOf& tenancyWithUnit, const UtilityBill::ValueOf& tenant, int month,
                             const Settings& settings)
{
    static const QString fields[] = {QStringLiteral("field1"), QStringLiteral("field2"), QStringLiteral("field3"),
                                     QStringLiteral("field4"), QStringLiteral("field5"), QStringLiteral("field6")};
    const QString cycle = tenancyWithUnit(QStringLiteral("jzlx")).toString();
    const double factor = scaled(cycle, 1, settings);
    const QDate first(month / 100, month % 100, 1);
    const double fee0 = isOn(tenancyWithUnit(QStringLiteral("isdsf"))) ? 0 : factor * tenancyWithUnit(UnitColumn::ManagementFee).toDouble();
    const double fee01 = isOn(tenancyWithUnit(QStringLiteral("isswf"))) ? 0 : factor * tenancyWithUnit(UnitColumn::OtherFee).toDouble();
    QVariantHash columns{
        {QStringLiteral("enddate"), dateIn(tenancyWithUnit(QStringLiteral("enddate")))},
        {QStringLiteral("fwzj_new"), tenancyWithUnit(UnitColumn::Rent).toDouble()},
        {QStringLiteral("kh_id"), tenancyWithUnit(QStringLiteral("kh_id"))},
        {QStringLiteral("jfdate"), tenancyWithUnit(QStringLiteral("jfdate"))},
        {QStringLiteral("jfdate1"), QStringLiteral("%1").arg(first.daysInMonth(), 2, 10, QLatin1Char('0'))},
        {QStringLiteral("mans"), tenancyWithUnit(QStringLiteral("jznum"))},
        {QStringLiteral("dsf"), fee0},
        {QStringLiteral("swf"), fee01},
        {QStringLiteral("dsf1"), fee0},
        {QStringLiteral("swf1"), fee01},
        {QStringLiteral("fwzj"), rentForMonth(tenancyWithUnit(UnitColumn::Rent).toDouble(), dateIn(tenancyWithUnit(QStringLiteral("yxq"))),
                                              month, cycle, settings)}};
    // The six custom fees have no exemption.
    for (const QString& field : fields)
        columns.insert(field, factor * tenancyWithUnit(field).toDouble());
    if (tenant)
        columns.insert(UtilityBill::contactColumns(tenant));
    return columns;
}

QVariantHash accountedColumns(const QVariantHash& prepared, int month, const Settings& settings)
{
    const auto number = [&prepared](const char* column) { return prepared.value(QString::fromLatin1(column)).toDouble(); };
    double total = number("fwzj");
    for (const char* fee : {"field1", "field2", "field3", "field4", "field5", "field6", "dsf", "swf", "up_yskye"})
        total += number(fee);
    const bool wholeYuan = settings.value(QStringLiteral("ismoney")) == QLatin1String("1");
    const double rounded = RoundMoney(total, wholeYuan);
    const double due = RoundMoney(rounded, wholeYuan);
    QVariantHash columns{{QStringLiteral("zj"), rounded}, {QStringLiteral("ysje"), due}, {QStringLiteral("ssje"), due},
                         {QStringLiteral("dxze"), AmountInWords(due)}};

    const QString cycle = prepared.value(QStringLiteral("jzlx")).toString();
    const int payDay = prepared.value(QStringLiteral("jfdate")).toInt();
    const QDate first(month / 100, month % 100, 1);
    auto period = ReadingPeriod::covered(month, QString::number(payDay), cycle);
    int settlementDay = payDay;
    if (payDay == 0) {
        settlementDay = first.daysInMonth();
        if (period) {
            period->from = period->from.addDays(1);
            period->to = DateText::EndOfMonth(period->to);
        }
    }
    columns.insert(QStringLiteral("cb_update"), period ? QVariant(period->from) : QVariant());
    columns.insert(QStringLiteral("cb_thisdate"), period ? QVariant(period->to) : QVariant());
    columns.insert(QStringLiteral("jfdate1"), QString::number(settlementDay));
    const QDate settled(first.year(), first.month(), std::clamp(settlementDay, 1, first.daysInMonth()));
    columns.insert(QStringLiteral("cbdatetime"), settled);
    // A month-end bill pays for the whole months after the bill month: its rent runs until the last of
    // them, counted from the first day after the settlement.
    const QDate base = payDay == 0 ? settled.addDays(1) : settled;
    const std::optional<QDate> paidUntil = RentTerms::NextDueDate(cycle, QString::number(payDay), base);
    columns.insert(QStringLiteral("zjyxq"), cycle == RentTerms::Daily || !paidUntil ? QVariant() : QVariant(*paidUntil));
    return columns;
}

} // namespace RentBill
