#include "billing/BatchReading.h"

#include "billing/BillingQueries.h"
#include "billing/ReadingPeriod.h"
#include "billing/Tclass_ctr_CB.h"
#include "billing/UtilityBill.h"
#include "data/Database.h"
#include "data/IdGenerator.h"
#include "data/BulkInsert.h"
#include "data/RowCursor.h"
#include "data/columns/UnitColumns.h"
#include "data/columns/UtilityBillColumns.h"
#include "runtime/Settings.h"
#include "tenancy/RentTerms.h"

#include <QSqlQuery>
#include <QSet>
#include <QSqlRecord>


namespace {
using UtilityBillColumn::Meters;

// Every row of a query, the column names looked up once.
QVector<BatchReading::Record> readAll(QSqlQuery& query)
{
    auto columns = std::make_shared<QHash<QString, int>>();
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        columns->insert(record.fieldName(i).toLower(), i);
    QVector<BatchReading::Record> rows;
    while (query.next()) {
        BatchReading::Record row{columns, {}};
        row.values.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row.values.append(query.value(i));
        rows.append(std::move(row));
    }
    return rows;
}

UtilityBill::ValueOf valuesIn(const QVariantHash& values)
{
    return [&values](const QString& column) { return values.value(column); };
}

UtilityBill::ValueOf valuesIn(const BatchReading::Record& record)
{
    return [&record](const QString& column) { return record.value(column); };
}

void merge(QVariantHash& into, const QVariantHash& columns)
{
    for (auto column = columns.constBegin(); column != columns.constEnd(); ++column)
        into.insert(column.key(), column.value());
}

// Whether a header names the meter: its name, name + 刻度 or 现刻度, or its column.
bool namesMeter(const QString& header, const QString& caption, QLatin1String column)
{
    const QString text = header.trimmed();
    return text.compare(column, Qt::CaseInsensitive) == 0 ||
           (!caption.isEmpty() && (text == caption || text == caption + QStringLiteral("刻度") ||
                                   text == caption + QStringLiteral("现刻度")));
}
} // namespace

QVariant BatchReading::Record::value(const QString& column) const
{
    const auto index = columns->constFind(column);
    return index == columns->constEnd() ? QVariant() : values[*index];
}

bool BatchReading::Row::hasReadings() const
{
    return std::any_of(readings.cbegin(), readings.cend(), [](const auto& reading) { return reading.has_value(); });
}

QVariant BatchReading::Row::value(const QString& column) const
{
    const auto computedValue = computed.constFind(column);
    return computedValue != computed.constEnd() ? *computedValue : prepared.value(column);
}

BatchReading::BatchReading(Database& db, const Settings& settings, const Tclass_ctr_CB& billing)
    : m_db(db), m_settings(settings), m_billing(billing)
{
}

Status BatchReading::load(int month)
{
    m_month = month;
    m_rows.clear();
    m_rowOfUnit.clear();
    const bool everyMonth = m_settings.value(QStringLiteral("iscb")) == QLatin1String("1");
    QSqlQuery due;
    if (!m_db.run(due, BillingQueries::dueForBatchReading(month, everyMonth)))
        return Status::failure(QStringLiteral("读取待抄表房间出错：") + m_db.lastError());
    QVector<Record> tenancies = readAll(due);

    // The previous bills: one cycle back for any cycle, or the month before.
    QList<int> months{ReadingPeriod::monthBefore(month)};
    for (const QString& cycle : RentTerms::cycles())
        months << ReadingPeriod::previousReadingMonth(month, cycle);
    QSqlQuery bills;
    if (!m_db.run(bills, BillingQueries::utilityBillsOfMonths(months)))
        return Status::failure(QStringLiteral("读取上次抄表出错：") + m_db.lastError());
    const QVector<Record> previousBills = readAll(bills);
    QHash<std::pair<int, int>, int> previousBill; // (unit, month) → the newest bill
    for (int i = 0; i < previousBills.size(); ++i)
        previousBill.insert({previousBills[i].value(QStringLiteral("fw_id")).toInt(), previousBills[i].value(QStringLiteral("thismonth")).toInt()}, i);

    m_rows.reserve(tenancies.size());
    for (Record& tenancy : tenancies) {
        Row row;
        row.unitId = tenancy.value(QStringLiteral("fw_id")).toInt();
        row.unitCode = tenancy.value(QStringLiteral("unit_code")).toString();
        row.tenant = tenancy.value(QStringLiteral("zkhname")).toString();
        row.rates = std::move(tenancy);
        const UtilityBill::ValueOf rates = valuesIn(row.rates);
        const QString cycle = rates(QStringLiteral("jzlx")).toString();
        const QString settlementDay = rates(QStringLiteral("jfdate")).toString();
        const int previousMonth = ReadingPeriod::previousReadingMonth(month, cycle);
        const int previous = previousBill.value({row.unitId, previousMonth},
                                                previousBill.value({row.unitId, ReadingPeriod::monthBefore(month)}, -1));
        row.prepared = {{QStringLiteral("fw_id"), row.unitId},
                        {QStringLiteral("fw_code"), row.unitCode},
                        {QStringLiteral("fwcode"), rates(QStringLiteral("unit_inner"))},
                        {QStringLiteral("glc"), rates(QStringLiteral("unit_office"))},
                        {QStringLiteral("zsb"), rates(QStringLiteral("unit_water"))},
                        {QStringLiteral("zdb"), rates(QStringLiteral("unit_power"))}};
        row.prepared.reserve(96);
        merge(row.prepared, UtilityBill::tenancyColumns(rates, cycle));
        merge(row.prepared, UtilityBill::previousReadingColumns(
                                previous < 0 ? UtilityBill::ValueOf() : valuesIn(previousBills[previous]), rates,
                                previousMonth, ReadingPeriod::covered(month, settlementDay, cycle)));
        merge(row.prepared, UtilityBill::termsColumns(rates, month));
        merge(row.prepared, UtilityBill::contactColumns(
                                [&rates](const QString& column) { return rates(QStringLiteral("t_") + column); }));
        row.fixedWaterFee = m_billing.FixedWaterFee(
            rates(UnitColumn::SharedColdWater).toBool(), rates(QStringLiteral("isls")).toBool(), cycle,
            rates(QStringLiteral("jznum")).toDouble() * rates(UnitColumn::ColdWaterPerHead).toDouble());
        if (cycle.isEmpty() || settlementDay.isEmpty())
            row.tenancyProblem = QStringLiteral("入住信息没有收费类型或结算时间，请先在客户入住纠正里补上");
        m_rowOfUnit.insert(row.unitCode, m_rows.size());
        m_rows.append(std::move(row));
    }
    return Status::success();
}

QList<int> BatchReading::metersInUse() const
{
    QList<int> used{UtilityCharges::Hot, UtilityCharges::Cold, UtilityCharges::Power, UtilityCharges::Gas};
    for (int slot = UtilityCharges::Extra1; slot < UtilityCharges::MeterCount; ++slot) {
        const bool somewhere = std::any_of(m_rows.cbegin(), m_rows.cend(), [slot](const Row& row) {
            return row.prepared.value(Meters[slot].price).toDouble() != 0 || row.prepared.value(Meters[slot].previous).toDouble() != 0;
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

void BatchReading::setReading(int row, int slot, std::optional<double> reading)
{
    if (row < 0 || row >= m_rows.size() || slot < 0 || slot >= UtilityCharges::MeterCount)
        return;
    m_rows[row].readings[slot] = reading;
    compute(m_rows[row]);
}

void BatchReading::compute(Row& row) const
{
    row.computed.clear();
    row.abnormal.clear();
    row.problem = row.tenancyProblem;
    if (!row.problem.isEmpty() || !row.hasReadings())
        return;
    auto inputs = UtilityBill::chargeInputs(valuesIn(row.prepared), valuesIn(row.rates), m_settings, row.fixedWaterFee);
    if (!inputs) {
        row.problem = inputs.error();
        return;
    }
    UtilityCharges::Bill withReadings = *inputs;
    for (int slot = 0; slot < UtilityCharges::MeterCount; ++slot) {
        if (row.readings[slot])
            withReadings.meters[slot].reading = *row.readings[slot];
    }
    const auto charges = UtilityBill::chargeColumns(withReadings, m_settings);
    if (!charges) {
        row.problem = charges.error();
        return;
    }
    row.computed = *charges;
    row.abnormal = UtilityBill::abnormalUsages([&row](const QString& column) { return row.value(column); }, m_settings);
}

Result<QList<BatchReading::Refused>> BatchReading::importFile(const QString& path)
{
    const auto rows = SheetReader::read(path);
    if (!rows)
        return Result<QList<Refused>>::failure(rows.error());
    return importRows(*rows);
}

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
            if (namesMeter(text, m_settings.value(Meters[slot].captionKey), Meters[slot].reading))
                meterColumns.append({column, slot});
        }
    }
    for (int line = 1; line < rows.size(); ++line) {
        const QStringList& cells = rows[line];
        const QString room = cells.value(roomColumn).trimmed();
        if (room.isEmpty() && std::all_of(cells.cbegin(), cells.cend(), [](const QString& cell) { return cell.trimmed().isEmpty(); }))
            continue;
        const auto row = m_rowOfUnit.constFind(room);
        if (row == m_rowOfUnit.constEnd()) {
            refused.append({room, QStringLiteral("第%1行：房号不存在、未出租或本月已抄表").arg(line + 1)});
            continue;
        }
        QList<std::pair<int, double>> readings;
        QString bad;
        for (const auto& [column, slot] : meterColumns) {
            const QString text = cells.value(column).trimmed();
            if (text.isEmpty())
                continue;
            bool ok = false;
            const double reading = text.toDouble(&ok);
            if (!ok || reading < 0) {
                bad = QStringLiteral("第%1行：%2刻度“%3”不是数值").arg(line + 1).arg(m_settings.value(Meters[slot].captionKey), text);
                break;
            }
            readings.append({slot, reading});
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

QVariantHash BatchReading::savedColumns(const Row& row, int id, const QString& operatorName) const
{
    UtilityBill::SaveInputs saving;
    saving.month = m_month;
    saving.settlementDay = row.value(QStringLiteral("jfdate")).toInt();
    saving.from = row.value(QStringLiteral("cb_update")).toDate();
    saving.to = row.value(QStringLiteral("cb_thisdate")).toDate();
    saving.settlementUsed = row.value(QStringLiteral("jfdate1")).toString();
    saving.paid = row.value(QStringLiteral("ssje")).toDouble();
    saving.operatorName = operatorName;
    QVariantHash columns = UtilityBill::savedColumns(saving);
    columns.insert(QStringLiteral("id"), id);
    return columns;
}

QStringList BatchReading::billColumns() const
{
    // What a bill of a unit with every meter charged carries: any bill carries some of these and,
    // for a new row, none means the same as the column left out.
    QSet<QString> columns{QStringLiteral("cb_update"), QStringLiteral("cb_thisdate")};
    for (const Row& row : m_rows) {
        if (!row.computed.isEmpty()) {
            for (auto column = row.prepared.keyBegin(); column != row.prepared.keyEnd(); ++column)
                columns.insert(*column);
            break;
        }
    }
    for (int slot = 0; slot < UtilityCharges::MeterCount; ++slot) {
        for (const QString& column : {QString(Meters[slot].reading), QString(Meters[slot].previous), QString(Meters[slot].usage),
                                      QString(Meters[slot].fee), QString(Meters[slot].lossFee), UtilityBillColumn::multiplier(slot)})
            columns.insert(column);
    }
    for (const char* column : {"zj", "ysje", "ssje"})
        columns.insert(QString::fromLatin1(column));
    const QVariantHash saved = savedColumns(Row(), 0, {});
    for (auto column = saved.keyBegin(); column != saved.keyEnd(); ++column)
        columns.insert(*column);
    QStringList sorted(columns.cbegin(), columns.cend());
    sorted.sort();
    return sorted;
}

Result<BatchReading::Outcome> BatchReading::save(const QString& operatorName)
{
    Outcome outcome;
    QVector<const Row*> toSave;
    for (const Row& row : m_rows) {
        if (!row.hasReadings())
            continue;
        if (!row.problem.isEmpty())
            outcome.refused.append({row.unitCode, row.problem});
        else
            toSave.append(&row);
    }
    if (toSave.isEmpty())
        return outcome;
    const auto failed = [this] {
        return Result<Outcome>::failure(QStringLiteral("批量抄表保存失败，本次没有保存任何抄表：") + m_db.lastError());
    };
    // One insert for every bill; it outlives the transaction.
    const QStringList columns = billColumns();
    BulkInsert insert(m_db, QStringLiteral("cb"), columns);
    Transaction transaction(m_db);
    // Another workstation may have read some of the units since the sheet was loaded: their readings
    // would be a second bill of the month.
    RowCursor read(m_db);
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
    const int firstId = NextIds(m_db, QStringLiteral("cb"), toSave.size());
    if (firstId == 0 || !insert.isValid())
        return failed();
    QHash<QString, int> position;
    for (int i = 0; i < columns.size(); ++i)
        position.insert(columns[i], i);
    QVariantList values;
    const auto place = [&position, &values](const QVariantHash& part) {
        for (auto column = part.constBegin(); column != part.constEnd(); ++column) {
            if (const auto at = position.constFind(column.key()); at != position.constEnd())
                values[*at] = column.value();
        }
    };
    for (int i = 0; i < toSave.size(); ++i) {
        const Row& row = *toSave[i];
        values = QVariantList(columns.size());
        place(row.prepared);
        place(row.computed);
        place(savedColumns(row, firstId + i, operatorName));
        if (!insert.insert(values))
            return failed();
    }
    if (!insert.finish() || !transaction.commit())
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
