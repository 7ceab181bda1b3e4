#pragma once

#include <QLatin1String>
#include <QString>

#include <array>

// A utility bill (table cb): the columns of each of its ten meters. The unit's columns of a meter
// (price z, multiplier bl, loss rate shl, minimum sbsl) and its loss base in login.ini (sh) carry
// the meter's slot number, 1 to 10.
namespace UtilityBillColumn {

struct Meter {
    QLatin1String captionKey;    // the meter's display name in fields.ini
    QLatin1String reading;       // this period's position
    QLatin1String previous;      // the previous period's position
    QLatin1String usage;         // the usage billed (typed by hand when the meter was replaced)
    QLatin1String fee;           // the fee, loss fee included
    QLatin1String lossFee;       // the loss fee alone
    QLatin1String price;         // the bill's price, copied from the unit and written back to it
    QLatin1String replaced;      // 换表: the meter was exchanged during the period
    QLatin1String previousUsage; // the previous period's usage
};

// Hot water, cold water, electricity, gas and the six additional meters, in slot order.
inline constexpr Meter Meters[10] = {
    {QLatin1String("rs"), QLatin1String("rs"), QLatin1String("uprs"), QLatin1String("rsyl"), QLatin1String("rsfy"),
     QLatin1String("rs_sh"), QLatin1String("rsprice"), QLatin1String("isrs"), QLatin1String("up_rs1")},
    {QLatin1String("ls"), QLatin1String("ls"), QLatin1String("upls"), QLatin1String("lsyl"), QLatin1String("lsfy"),
     QLatin1String("ls_sh"), QLatin1String("sfprice"), QLatin1String("isls"), QLatin1String("up_ls1")},
    {QLatin1String("db"), QLatin1String("df"), QLatin1String("upydl"), QLatin1String("ydl"), QLatin1String("ydfy"),
     QLatin1String("db_sh"), QLatin1String("dfprice"), QLatin1String("isdb"), QLatin1String("up_db1")},
    {QLatin1String("mq"), QLatin1String("mq"), QLatin1String("upmqyl"), QLatin1String("mqyl"), QLatin1String("mqfy"),
     QLatin1String("mq_sh"), QLatin1String("mqprice"), QLatin1String("ismq"), QLatin1String("up_mq1")},
    {QLatin1String("b1"), QLatin1String("rs1"), QLatin1String("uprs1"), QLatin1String("rsyl1"), QLatin1String("rsfy1"),
     QLatin1String("rs_sh1"), QLatin1String("rsprice1"), QLatin1String("isrs1"), QLatin1String("up_rs11")},
    {QLatin1String("b2"), QLatin1String("rs2"), QLatin1String("uprs2"), QLatin1String("rsyl2"), QLatin1String("rsfy2"),
     QLatin1String("rs_sh2"), QLatin1String("rsprice2"), QLatin1String("isrs2"), QLatin1String("up_rs12")},
    {QLatin1String("b3"), QLatin1String("rs3"), QLatin1String("uprs3"), QLatin1String("rsyl3"), QLatin1String("rsfy3"),
     QLatin1String("rs_sh3"), QLatin1String("rsprice3"), QLatin1String("isrs3"), QLatin1String("up_rs13")},
    {QLatin1String("b4"), QLatin1String("rs4"), QLatin1String("uprs4"), QLatin1String("rsyl4"), QLatin1String("rsfy4"),
     QLatin1String("rs_sh4"), QLatin1String("rsprice4"), QLatin1String("isrs4"), QLatin1String("up_rs14")},
    {QLatin1String("b5"), QLatin1String("rs5"), QLatin1String("uprs5"), QLatin1String("rsyl5"), QLatin1String("rsfy5"),
     QLatin1String("rs_sh5"), QLatin1String("rsprice5"), QLatin1String("isrs5"), QLatin1String("up_rs15")},
    {QLatin1String("b6"), QLatin1String("rs6"), QLatin1String("uprs6"), QLatin1String("rsyl6"), QLatin1String("rsfy6"),
     QLatin1String("rs_sh6"), QLatin1String("rsprice6"), QLatin1String("isrs6"), QLatin1String("up_rs16")}};

inline constexpr QLatin1String PreviousMonth{"upthismonth"};   // the month of the previous reading
inline constexpr QLatin1String PreviousReadOn{"up_cbdatetime"}; // the day of the previous reading

// The names of a meter's columns as strings, made once: for work on many bills.
struct MeterNames {
    QString captionKey, reading, previous, usage, fee, lossFee, price, replaced, previousUsage;
    QString unitPrice, multiplier, lossRate, minimum, lossBase;
};

inline const MeterNames& names(int slot)
{
    static const std::array<MeterNames, 10> all = [] {
        std::array<MeterNames, 10> made;
        for (int i = 0; i < 10; ++i) {
            const Meter& m = Meters[i];
            const QString number = QString::number(i + 1);
            made[i] = {m.captionKey,         m.reading,
                       m.previous,           m.usage,
                       m.fee,                m.lossFee,
                       m.price,              m.replaced,
                       m.previousUsage,      QStringLiteral("z") + number,
                       QStringLiteral("bl") + number, QStringLiteral("shl") + number,
                       QStringLiteral("sbsl") + number, QStringLiteral("sh") + number};
        }
        return made;
    }();
    return all[slot];
}

inline const QString& unitPrice(int slot) { return names(slot).unitPrice; }
inline const QString& multiplier(int slot) { return names(slot).multiplier; }
inline const QString& lossRate(int slot) { return names(slot).lossRate; }
inline const QString& minimum(int slot) { return names(slot).minimum; }
inline const QString& lossBase(int slot) { return names(slot).lossBase; }

} // namespace UtilityBillColumn
