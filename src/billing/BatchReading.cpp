/*
 * Builds a sheet of the units due for meter reading in a month, fills it with typed or imported
 * readings, prices each row when it changes, and writes the valid rows as new bills in one
 * transaction. load must come first: it fixes the month, builds one Row per due unit and indexes
 * rows by unit code. setReading and importRows both end in compute, which refills a row's charges,
 * problem and abnormal notes. save reports refused rows and writes nothing if any unit was read
 * meanwhile. After a successful save, the saved rows leave the sheet.
 */
#include "billing/BatchReading.h"

#include "billing/BillingQueries.h"
#include "billing/Tclass_ctr_CB.h"
#include "data/AuditTrail.h"
#include "data/BulkInsert.h"
#include "data/Database.h"
#include "data/IdGenerator.h"
#include "data/RowCursor.h"
#include "data/columns/BillColumns.h"
#include "data/columns/TenancyColumns.h"
#include "data/columns/TenantColumns.h"
#include "data/columns/UnitColumns.h"
#include "data/columns/UtilityBillColumns.h"
#include "framework/AmountInWords.h"
#include "framework/NumberText.h"
#include "tenancy/RentTerms.h"

#include <QSet>

namespace {
using UtilityBillColumn::Meter;
using UtilityBillColumn::Meters;
using UtilityCharges::MeterCount;

// A unit's previous bill: its month, reading day, readings and usages.
struct PreviousBill {
    QDate readOn;
    // Indexed by meter slot, like every per-meter array in this file.
    BatchReading::MeterValues readings{}, usages{};
};

// The bills of the months a sheet looks back to, by unit and month; of two, the newer.
QHash<std::pair<int, int>, PreviousBill> readPreviousBills(RowCursor& bills)
{
    // Column positions are looked up once before the loop, so each row is read by index.
    const int unit = bills.column(BillColumn::UnitId), month = bills.column(BillColumn::BillMonth),
              readOn = bills.column(BillColumn::Settled);
    std::array<int, MeterCount> reading{}, usage{};
    for (int slot = 0; slot < MeterCount; ++slot) {
        reading[slot] = bills.column(Meters[slot].reading);
        usage[slot] = bills.column(Meters[slot].usage);
    }
    QHash<std::pair<int, int>, PreviousBill> found;
    while (bills.next()) {
        PreviousBill bill;
        bill.readOn = bills.date(readOn);
        for (int slot = 0; slot < MeterCount; ++slot) {
            bill.readings[slot] = bills.number(reading[slot]);
            bill.usages[slot] = bills.number(usage[slot]);
        }
        // Keyed by unit id and bill month. insert replaces an earlier value with the same key, so
        // the row read last is the one kept.
        found.insert({static_cast<int>(bills.integer(unit)), static_cast<int>(bills.integer(month))}, bill);
    }
    return found;
}

// The due units' columns, each found once.
struct DueColumns {
    // Built from an already opened cursor, so every later row read uses these fixed positions.
    explicit DueColumns(const RowCursor& rows)
    {
        unitId = rows.column(TenancyColumn::UnitId);
        unitCode = rows.column(QLatin1String("unit_code"));
        tenant = rows.column(TenancyColumn::TenantName);
        internalCode = rows.column(QLatin1String("unit_inner"));
        office = rows.column(QLatin1String("unit_office"));
        waterMaster = rows.column(QLatin1String("unit_water"));
        powerMaster = rows.column(QLatin1String("unit_power"));
        tenantId = rows.column(TenancyColumn::TenantId);
        payDay = rows.column(TenancyColumn::PayDay);
        cycle = rows.column(TenancyColumn::Cycle);
        start = rows.column(TenancyColumn::Start);
        end = rows.column(TenancyColumn::End);
        heads = rows.column(TenancyColumn::Heads);
        lastReadOn = rows.column(TenancyColumn::LastReadOn);
        rent = rows.column(UnitColumn::Rent);
        sharedColdWater = rows.column(UnitColumn::SharedColdWater);
        coldWaterPerHead = rows.column(UnitColumn::ColdWaterPerHead);
        coldOff = rows.column(QLatin1String("isls"));
        hotOff = rows.column(QLatin1String("isrs"));
        powerOff = rows.column(QLatin1String("isdf"));
        gasOff = rows.column(QLatin1String("ismq"));
        // Tenant fields are looked up under a t_ prefix, separate from the tenancy's TenantName
        // column read into tenant.
        tenantName = rows.column(QLatin1String("t_") + TenantColumn::Name);
        company = rows.column(QLatin1String("t_") + TenantColumn::Contact);
        phone = rows.column(QLatin1String("t_") + TenantColumn::Phone);
        idNumber = rows.column(QLatin1String("t_") + TenantColumn::IdNumber);
        for (int slot = 0; slot < MeterCount; ++slot) {
            const UtilityBillColumn::MeterNames& meter = UtilityBillColumn::names(slot);
            price[slot] = rows.column(meter.unitPrice);
            multiplier[slot] = rows.column(meter.multiplier);
            lossRate[slot] = rows.column(meter.lossRate);
            minimum[slot] = rows.column(meter.minimum);
            openingReading[slot] = rows.column(TenancyColumn::OpeningReadings[slot].column);
        }
    }
    int unitId, unitCode, tenant, internalCode, office, waterMaster, powerMaster, tenantId, payDay, cycle, start, end,
        heads, lastReadOn, rent, sharedColdWater, coldWaterPerHead, coldOff, hotOff, powerOff, gasOff, tenantName,
        company, phone, idNumber;
    std::array<int, MeterCount> price{}, multiplier{}, lossRate{}, minimum{}, openingReading{};
};

// Whether a header names the meter: its name, name + 刻度 or 现刻度, or its column.
bool namesMeter(const QString& header, const QString& caption, QLatin1String column)
{
    // Surrounding spaces are ignored. The column name matches in any case, but captions match only
    // exactly. With an empty caption, only the column name can match, so a bare 刻度 never names a
    // meter.
    const QString text = header.trimmed();
    return text.compare(column, Qt::CaseInsensitive) == 0 ||
           (!caption.isEmpty() && (text == caption || text == caption + QStringLiteral("刻度") ||
                                   text == caption + QStringLiteral("现刻度")));
}

// The columns a bill of the sheet is written with, in the order of the insert: the per-meter ones
// come as MeterCount columns each.
enum Written {
    // Each per-meter group takes MeterCount consecutive indexes, so slot s of a group sits at its
    // base plus s, e.g. Reading + 2. WrittenCount is the length the column list must reach.
    Id, UnitId, UnitCode, InternalCode, Office, WaterMaster, PowerMaster, TenantId, PayDay, ContractStart, Cycle,
    PreviousMonth, PreviousReadOn, PeriodFrom, PeriodTo, ContractEnd, NewRent, SettlementDay, Tenant, Company, Phone,
    IdNumber, Total, Due, Paid, Billed, Current, Settled, Year, Month, BillMonth, MadeBy, InWords,
    Price, Reading = Price + MeterCount, Previous = Reading + MeterCount, PreviousUsage = Previous + MeterCount,
    Usage = PreviousUsage + MeterCount, Fee = Usage + MeterCount, LossFee = Fee + MeterCount,
    Multiplier = LossFee + MeterCount, WrittenCount = Multiplier + MeterCount
};

// The order here must follow Written exactly, because setBill addresses columns by those indexes.
// The assert checks only the count, not the order.
QStringList writtenColumns()
{
    namespace B = BillColumn;
    QStringList columns{B::Id, B::UnitId, B::UnitCode, B::UnitInternalCode, B::Office, B::WaterMasterMeter,
                        B::PowerMasterMeter, B::TenantId, B::PayDay, B::ContractStart, B::Cycle,
                        UtilityBillColumn::PreviousMonth, UtilityBillColumn::PreviousReadOn, B::PeriodFrom, B::PeriodTo,
                        B::ContractEnd, B::NewRent, B::SettlementDay, B::Tenant, B::Company, B::Phone, B::IdNumber,
                        B::Total, B::Due, B::Paid, B::Billed, B::Current, B::Settled, B::Year, B::Month, B::BillMonth,
                        B::MadeBy, B::AmountInWords};
    // Pointer-to-member loop: one group per field, all meters within a group, in the same group
    // order as Written. Multipliers come last, by slot, through a separate name function.
    for (QLatin1String Meter::*name : {&Meter::price, &Meter::reading, &Meter::previous, &Meter::previousUsage,
                                       &Meter::usage, &Meter::fee, &Meter::lossFee}) {
        for (const Meter& meter : Meters)
            columns << meter.*name;
    }
    for (int slot = 0; slot < MeterCount; ++slot)
        columns << UtilityBillColumn::multiplier(slot);
    Q_ASSERT(columns.size() == WrittenCount);
    return columns;
}

// Dereferences row.charges, so it may only be given rows that compute priced without a problem.
void setBill(BulkInsert& insert, const BatchReading::Row& row, int id, int month, const QString& operatorName)
{
    const UtilityCharges::Charges& charges = *row.charges;
    UtilityBill::SaveInputs saving;
    saving.month = month;
    saving.settlementDay = row.settlementDay;
    if (row.period) {
        saving.from = row.period->from;
        saving.to = row.period->to;
    }
    // The settlement text written is always the last day of the bill month, whatever the row's own
    // settlement day.
    saving.settlementUsed = UtilityBill::lastDayOfMonthText(month);
    saving.operatorName = operatorName;
    const UtilityBill::Saved saved = UtilityBill::saved(saving);
    const BatchReading::Copied& copied = row.copied;

    insert.set(Id, id);
    insert.set(UnitId, row.unitId);
    insert.set(UnitCode, row.unitCode);
    insert.set(InternalCode, copied.internalCode);
    insert.set(Office, copied.office);
    insert.set(WaterMaster, copied.waterMaster);
    insert.set(PowerMaster, copied.powerMaster);
    insert.set(TenantId, copied.tenantId);
    insert.set(PayDay, copied.payDay);
    insert.set(ContractStart, row.contractStart);
    insert.set(Cycle, row.cycle);
    insert.set(PreviousMonth, row.previousMonth);
    insert.set(PreviousReadOn, row.previousReadOn);
    // Period bounds prefer what UtilityBill::saved returns, then the row's covered period, and are
    // otherwise null.
    insert.set(PeriodFrom, saved.from ? QVariant(*saved.from) : row.period ? QVariant(row.period->from) : QVariant());
    insert.set(PeriodTo, saved.to ? QVariant(*saved.to) : row.period ? QVariant(row.period->to) : QVariant());
    insert.set(ContractEnd, row.contractEnd);
    insert.set(NewRent, row.rent);
    insert.set(SettlementDay, saved.settlementDay);
    insert.set(Tenant, copied.tenantName);
    insert.set(Company, copied.company);
    insert.set(Phone, copied.phone);
    insert.set(IdNumber, copied.idNumber);
    insert.set(Total, charges.total);
    insert.set(Due, charges.due);
    insert.set(Paid, charges.paid);
    insert.set(Billed, true);
    insert.set(Current, true);
    insert.set(Settled, saved.readOn);
    insert.set(Year, saved.year);
    insert.set(Month, saved.month);
    insert.set(BillMonth, month);
    insert.set(MadeBy, operatorName);
    insert.set(InWords, row.paidInWords);
    for (int slot = 0; slot < MeterCount; ++slot) {
        const UtilityCharges::MeterCharge& meter = charges.meters[slot];
        insert.set(Price + slot, copied.prices[slot]);
        insert.set(Reading + slot, meter.reading);
        insert.set(Previous + slot, meter.previous);
        insert.set(PreviousUsage + slot, row.previousUsages[slot]);
        insert.set(Usage + slot, meter.usage);
        insert.set(Fee + slot, meter.fee);
        insert.set(LossFee + slot, meter.lossFee);
        // The multiplier column stays null for meters whose charge did not take the unit
        // multiplier.
        insert.set(Multiplier + slot, meter.takesUnitMultiplier ? std::optional(row.inputs.meters[slot].multiplier) : std::nullopt);
    }
}
} // namespace

// A row counts as read once any slot has a value, even while required meters are still missing.
bool BatchReading::Row::hasReadings() const
{
    return std::any_of(readings.cbegin(), readings.cend(), [](const auto& reading) { return reading.has_value(); });
}

QList<int> BatchReading::Row::metersToRead() const
{
    QList<int> meters;
    for (int slot = 0; slot < MeterCount; ++slot) {
        // A meter is left out when it is switched off for the unit. Cold water is also left out
        // while a fixed water fee stands in for it.
        const bool off = (slot == UtilityCharges::Hot && inputs.hotOff) || (slot >= UtilityCharges::Extra1 && inputs.hotOff) ||
                         (slot == UtilityCharges::Cold && (inputs.coldOff || inputs.fixedWaterFee != 0)) ||
                         (slot == UtilityCharges::Power && inputs.powerOff) || (slot == UtilityCharges::Gas && inputs.gasOff);
        // Of the rest, only meters with a non-zero price or previous reading need a reading, so a
        // meter never priced or read is not demanded.
        if (!off && (copied.prices[slot].toDouble() != 0 || previousReadings[slot] != 0))
            meters << slot;
    }
    return meters;
}

BatchReading::BatchReading(Database& db, const Tclass_ctr_CB& billing) : m_db(db), m_billing(billing) {}

const EstateRules& BatchReading::rules() const { return m_billing.rules(); }

// Any failure leaves the sheet empty: rows and index are cleared before reading, and m_rows is
// cleared again if the due query fails. m_month is set even on failure.
Status BatchReading::load(int month)
{
    m_month = month;
    m_rows.clear();
    m_rowOfUnit.clear();
    const bool everyMonth = rules().everyMonth;

    // The previous bills: one cycle back for any cycle, or the month before.
    QList<int> months{ReadingPeriod::monthBefore(month)};
    for (const QString& cycle : RentTerms::cycles())
        months << ReadingPeriod::previousReadingMonth(month, cycle);
    RowCursor bills(m_db);
    if (!bills.open(BillingQueries::utilityBillsOfMonths(months)))
        return Status::failure(QStringLiteral("读取上次抄表出错：") + m_db.lastError());
    const QHash<std::pair<int, int>, PreviousBill> previousBills = readPreviousBills(bills);
    // A cursor can fail part-way through next, so failure is checked again after the loop.
    if (bills.failed())
        return Status::failure(QStringLiteral("读取上次抄表出错：") + m_db.lastError());

    RowCursor due(m_db);
    if (!due.open(BillingQueries::dueForBatchReading(month, everyMonth)))
        return Status::failure(QStringLiteral("读取待抄表房间出错：") + m_db.lastError());
    const DueColumns c(due);
    while (due.next()) {
        Row& row = m_rows.emplaceBack();
        row.unitId = static_cast<int>(due.integer(c.unitId));
        row.unitCode = due.text(c.unitCode);
        row.tenant = due.text(c.tenant);
        Copied& copied = row.copied;
        copied.internalCode = due.value(c.internalCode);
        copied.office = due.value(c.office);
        copied.waterMaster = due.value(c.waterMaster);
        copied.powerMaster = due.value(c.powerMaster);
        copied.tenantId = due.value(c.tenantId);
        copied.payDay = due.value(c.payDay);
        copied.tenantName = due.value(c.tenantName);
        copied.company = due.value(c.company);
        copied.phone = due.value(c.phone);
        copied.idNumber = due.value(c.idNumber);
        row.cycle = due.text(c.cycle);
        // The settlement text and the integer settlementDay both come from the pay-day column;
        // toInt yields 0 when that text is not a number.
        const QString settlementDay = due.text(c.payDay);
        row.settlementDay = copied.payDay.toInt();
        row.contractStart = due.date(c.start);
        row.contractEnd = due.date(c.end);
        row.rent = due.number(c.rent);
        row.previousMonth = ReadingPeriod::previousReadingMonth(month, row.cycle);
        // When covered gives no period, setBill uses what UtilityBill::saved returns, else writes
        // null bounds.
        row.period = ReadingPeriod::covered(month, settlementDay, row.cycle);

        // Looks first for the bill of the unit's own previous reading month, then for the calendar
        // month before.
        auto previous = previousBills.constFind({row.unitId, row.previousMonth});
        if (previous == previousBills.constEnd())
            previous = previousBills.constFind({row.unitId, ReadingPeriod::monthBefore(month)});
        if (previous != previousBills.constEnd()) {
            row.previousReadOn = previous->readOn;
            row.previousReadings = previous->readings;
            row.previousUsages = previous->usages;
        } else {
            // Without any previous bill, the tenancy's last reading date and opening readings
            // stand in.
            row.previousReadOn = due.date(c.lastReadOn);
            for (int slot = 0; slot < MeterCount; ++slot)
                row.previousReadings[slot] = due.number(c.openingReading[slot]);
        }

        UtilityCharges::Bill& inputs = row.inputs;
        for (int slot = 0; slot < MeterCount; ++slot) {
            copied.prices[slot] = due.value(c.price[slot]);
            row.prices[slot] = UtilityBill::priceIn(copied.prices[slot]);
            UtilityCharges::MeterInput& meter = inputs.meters[slot];
            // The reading starts equal to the previous one, so a meter nobody reads is priced from
            // an unchanged value.
            meter.previous = meter.reading = row.previousReadings[slot];
            meter.multiplier = due.number(c.multiplier[slot]);
            meter.lossRate = due.number(c.lossRate[slot]);
            meter.minimum = due.number(c.minimum[slot]);
        }
        inputs.coldOff = due.flag(c.coldOff);
        inputs.hotOff = due.flag(c.hotOff);
        inputs.powerOff = due.flag(c.powerOff);
        inputs.gasOff = due.flag(c.gasOff);
        // The last argument is heads times cold water per head; e.g. 3 heads at 5 gives 15.
        inputs.fixedWaterFee = m_billing.FixedWaterFee(due.flag(c.sharedColdWater), inputs.coldOff, row.cycle,
                                                       due.number(c.heads) * due.number(c.coldWaterPerHead));
        // Rows with this problem stay on the sheet, but compute refuses them every time.
        if (row.cycle.isEmpty() || settlementDay.isEmpty())
            row.tenancyProblem = QStringLiteral("入住信息没有收费类型或结算时间，请先在客户入住纠正里补上");
    }
    // An incomplete load is discarded, so save can never write from half a sheet.
    if (due.failed()) {
        m_rows.clear();
        return Status::failure(QStringLiteral("读取待抄表房间出错：") + m_db.lastError());
    }
    // Rows are indexed by unit code for importRows; if two rows shared a code, the later index
    // would win.
    m_rowOfUnit.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        m_rowOfUnit.insert(m_rows[i].unitCode, i);
    return Status::success();
}

QList<int> BatchReading::metersInUse() const
{
    // The four main meters are always listed. Extra slots are listed only when some row has a
    // price or earlier reading for them.
    QList<int> used{UtilityCharges::Hot, UtilityCharges::Cold, UtilityCharges::Power, UtilityCharges::Gas};
    for (int slot = UtilityCharges::Extra1; slot < MeterCount; ++slot) {
        const bool somewhere = std::any_of(m_rows.cbegin(), m_rows.cend(), [slot](const Row& row) {
            return row.copied.prices[slot].toDouble() != 0 || row.previousReadings[slot] != 0;
        });
        if (somewhere)
            used << slot;
    }
    return used;
}

bool BatchReading::hasReadings() const
{
    return std::any_of(m_rows.cbegin(), m_rows.cend(), [](const Row& row) { return row.hasReadings(); });
}

// An out-of-range row or slot is silently ignored. A nullopt reading clears the cell, and the row
// is recomputed either way.
void BatchReading::setReading(int row, int slot, std::optional<double> reading)
{
    if (row < 0 || row >= m_rows.size() || slot < 0 || slot >= MeterCount)
        return;
    m_rows[row].readings[slot] = reading;
    compute(m_rows[row]);
}

void BatchReading::compute(Row& row) const
{
    // Outputs are reset first, so a row that now fails keeps no charges from an earlier
    // computation.
    row.charges.reset();
    row.paidInWords.clear();
    row.abnormal.clear();
    row.problem = row.tenancyProblem;
    // A row with no readings at all is not an error; it is simply not saved.
    if (!row.problem.isEmpty() || !row.hasReadings())
        return;
    QStringList unread;
    for (int slot : row.metersToRead()) {
        // An empty caption falls back to a counted name: slot 0 gives 第1个表.
        if (!row.readings[slot])
            unread << (rules().meterCaptions[slot].isEmpty() ? QStringLiteral("第%1个表").arg(slot + 1) : rules().meterCaptions[slot]);
    }
    if (!unread.isEmpty()) {
        row.problem = QStringLiteral("没有抄%1的读数，这一户没有保存").arg(unread.join(QStringLiteral("、")));
        return;
    }
    // Pricing works on a copy, so row.inputs keep the previous readings for the next recompute.
    auto inputs = UtilityBill::priced(row.inputs, row.prices, rules());
    if (!inputs) {
        row.problem = inputs.error();
        return;
    }
    UtilityCharges::Bill withReadings = *inputs;
    // Only typed readings replace the previous value; the check above ensures every required meter
    // has one.
    for (int slot = 0; slot < MeterCount; ++slot) {
        if (row.readings[slot])
            withReadings.meters[slot].reading = *row.readings[slot];
    }
    const auto charges = UtilityBill::charges(withReadings, rules());
    if (!charges) {
        row.problem = charges.error();
        return;
    }
    row.charges = *charges;
    row.paidInWords = AmountInWords(charges->paid);
    MeterValues usages{};
    for (int slot = 0; slot < MeterCount; ++slot)
        usages[slot] = charges->meters[slot].usage;
    // Abnormal usage notes do not set problem, so a row with them still saves.
    row.abnormal = UtilityBill::abnormalUsages(rules(), usages, row.previousUsages);
}

Result<QList<BatchReading::Refused>> BatchReading::importFile(const QString& path)
{
    const auto rows = SheetReader::read(path);
    if (!rows)
        return Result<QList<Refused>>::failure(rows.error());
    return importRows(*rows);
}

// Readings are matched by header text: the room column is 房号 or fw_code, otherwise column 0. Each
// meter column is recorded with every slot whose caption or column name it matches.
QList<BatchReading::Refused> BatchReading::importRows(const SheetReader::Rows& rows)
{
    QList<Refused> refused;
    if (rows.isEmpty())
        return refused;
    const QStringList& header = rows.first();
    int roomColumn = 0;
    QList<std::pair<int, int>> meterColumns; // file column, meter slot
    for (int column = 0; column < header.size(); ++column) {
        const QString text = header[column].trimmed();
        if (text == QStringLiteral("房号") || text.compare(QLatin1String("fw_code"), Qt::CaseInsensitive) == 0) {
            roomColumn = column;
            continue;
        }
        for (int slot = 0; slot < UtilityCharges::MeterCount; ++slot) {
            if (namesMeter(text, rules().meterCaptions[slot], Meters[slot].reading))
                meterColumns.append({column, slot});
        }
    }
    for (int line = 1; line < rows.size(); ++line) {
        const QStringList& cells = rows[line];
        const QString room = cells.value(roomColumn).trimmed();
        // Wholly blank lines are skipped without a refusal.
        if (room.isEmpty() && std::all_of(cells.cbegin(), cells.cend(), [](const QString& cell) { return cell.trimmed().isEmpty(); }))
            continue;
        const auto row = m_rowOfUnit.constFind(room);
        if (row == m_rowOfUnit.constEnd()) {
            // line + 1 turns the zero-based index into the sheet's row number, the header being
            // row 1. A room missing from the loaded sheet gets one message, whether it is unknown,
            // vacant or already read.
            refused.append({room, QStringLiteral("第%1行：房号不存在、未出租或本月已抄表").arg(line + 1)});
            continue;
        }
        QList<std::pair<int, double>> readings;
        QString bad;
        for (const auto& [column, slot] : meterColumns) {
            const QString text = cells.value(column).trimmed();
            // An empty cell keeps whatever reading the row already has.
            if (text.isEmpty())
                continue;
            const std::optional<double> reading = NumberIn(text);
            // One bad cell refuses the whole line. Readings are only collected here and applied
            // below, so the row is left untouched.
            if (!reading || *reading < 0) {
                bad = QStringLiteral("第%1行：%2刻度“%3”不是数值").arg(line + 1).arg(rules().meterCaptions[slot], text);
                break;
            }
            readings.append({slot, *reading});
        }
        if (!bad.isEmpty()) {
            refused.append({room, bad});
            continue;
        }
        Row& target = m_rows[*row];
        for (const auto& [slot, reading] : readings)
            target.readings[slot] = reading;
        compute(target);
    }
    return refused;
}

Result<BatchReading::Outcome> BatchReading::save(const QString& operatorName)
{
    Outcome outcome;
    QVector<const Row*> toSave;
    // Rows without any reading are neither saved nor reported; rows with a problem are reported as
    // refused.
    for (const Row& row : m_rows) {
        if (!row.hasReadings())
            continue;
        if (!row.problem.isEmpty())
            outcome.refused.append({row.unitCode, row.problem});
        else
            toSave.append(&row);
    }
    // With nothing to write, no transaction is opened and no ids are taken.
    if (toSave.isEmpty())
        return outcome;
    const auto failed = [this] {
        return Result<Outcome>::failure(QStringLiteral("批量抄表保存失败，本次没有保存任何抄表：") + m_db.lastError());
    };
    // One insert for every bill; it outlives the transaction.
    BulkInsert insert(m_db, QStringLiteral("cb"), writtenColumns());
    Transaction transaction(m_db);
    // Another workstation may have read some of the units since the sheet was loaded: their readings
    // would be a second bill of the month.
    RowCursor read(m_db);
    // Runs inside the transaction, so a unit saved elsewhere since loading fails the whole batch
    // instead of getting a second bill.
    if (!read.open(BillingQueries::unitsReadInMonth(m_month)))
        return failed();
    QSet<int> readMeanwhile;
    while (read.next())
        readMeanwhile.insert(static_cast<int>(read.integer(0)));
    QStringList taken;
    for (const Row* row : std::as_const(toSave)) {
        if (readMeanwhile.contains(row->unitId))
            taken << row->unitCode;
    }
    if (!taken.isEmpty())
        return Result<Outcome>::failure(QStringLiteral("以下房间本月已经抄表（可能由其他工作站保存）：%1。本次批量抄表没有保存任何抄表，请重新读取待抄房间。")
                                            .arg(taken.join(QStringLiteral("、"))));
    // Reserves toSave.size() consecutive ids, with 0 meaning failure; e.g. firstId 500 for three
    // rows gives ids 500, 501 and 502.
    const int firstId = NextIds(m_db, QStringLiteral("cb"), toSave.size());
    if (firstId == 0 || !insert.isValid())
        return failed();
    for (int i = 0; i < toSave.size(); ++i) {
        setBill(insert, *toSave[i], firstId + i, m_month, operatorName);
        if (!insert.write())
            return failed();
    }
    QStringList units;
    for (const Row* row : std::as_const(toSave))
        units << row->unitCode;
    const AuditTrail::Entry logged{AuditTrail::Kind::Readings, QStringLiteral("%1月批量抄表：保存 %2 个房间的抄表（%3）")
                                                                   .arg(m_month)
                                                                   .arg(toSave.size())
                                                                   .arg(units.join(QStringLiteral("、")))};
    // Finishing the insert, logging and committing run in this order. Any failure returns before
    // the sheet is touched, so the rows stay for another attempt.
    if (!insert.finish() || !AuditTrail::append(m_db, operatorName, logged) || !transaction.commit())
        return failed();
    outcome.saved = toSave.size();
    // The saved units leave the sheet; what is left is unread or refused.
    QVector<Row> left;
    m_rowOfUnit.clear();
    for (Row& row : m_rows) {
        if (row.hasReadings() && row.problem.isEmpty())
            continue;
        m_rowOfUnit.insert(row.unitCode, left.size());
        left.append(std::move(row));
    }
    m_rows = std::move(left);
    return outcome;
}
