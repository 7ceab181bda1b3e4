#include "billing/BatchReading.h"

#include "billing/BillingQueries.h"
#include "billing/ReadingPeriod.h"
#include "billing/Tclass_ctr_CB.h"
#include "billing/UtilityBill.h"
#include "data/Database.h"
#include "data/IdGenerator.h"
#include "data/PreparedStatement.h"
#include "data/columns/UnitColumns.h"
#include "data/columns/UtilityBillColumns.h"
#include "runtime/Settings.h"
#include "tenancy/RentTerms.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <map>

namespace {
using UtilityBillColumn::Meters;

QVariantHash recordOf(const QSqlQuery& query)
{
    const QSqlRecord record = query.record();
    QVariantHash values;
    values.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        values.insert(record.fieldName(i).toLower(), query.value(i));
    return values;
}

UtilityBill::ValueOf valuesIn(const QVariantHash& values)
{
    return [&values](const QString& column) { return values.value(column); };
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
    QVector<QVariantHash> tenancies;
    while (due.next())
        tenancies.append(recordOf(due));

    // The previous bills: one cycle back for any cycle, or the month before.
    QList<int> months{ReadingPeriod::monthBefore(month)};
    for (const QString& cycle : RentTerms::cycles())
        months << ReadingPeriod::previousReadingMonth(month, cycle);
    std::map<std::pair<int, int>, QVariantHash> previousBills;
    QSqlQuery bills;
    if (!m_db.run(bills, BillingQueries::utilityBillsOfMonths(months)))
        return Status::failure(QStringLiteral("读取上次抄表出错：") + m_db.lastError());
    while (bills.next())
        previousBills[{bills.value(QStringLiteral("fw_id")).toInt(), bills.value(QStringLiteral("thismonth")).toInt()}] =
            recordOf(bills);

    m_rows.reserve(tenancies.size());
    for (QVariantHash& tenancy : tenancies) {
        Row row;
        row.unitId = tenancy.value(QStringLiteral("fw_id")).toInt();
        row.unitCode = tenancy.value(QStringLiteral("unit_code")).toString();
        row.tenant = tenancy.value(QStringLiteral("zkhname")).toString();
        row.rates = std::move(tenancy);
        const UtilityBill::ValueOf rates = valuesIn(row.rates);
        const QString cycle = rates(QStringLiteral("jzlx")).toString();
        const QString settlementDay = rates(QStringLiteral("jfdate")).toString();
        const int previousMonth = ReadingPeriod::previousReadingMonth(month, cycle);
        auto previous = previousBills.find({row.unitId, previousMonth});
        if (previous == previousBills.end())
            previous = previousBills.find({row.unitId, ReadingPeriod::monthBefore(month)});
        row.prepared = {{QStringLiteral("fw_id"), row.unitId},
                        {QStringLiteral("fw_code"), row.unitCode},
                        {QStringLiteral("fwcode"), rates(QStringLiteral("unit_inner"))},
                        {QStringLiteral("glc"), rates(QStringLiteral("unit_office"))},
                        {QStringLiteral("zsb"), rates(QStringLiteral("unit_water"))},
                        {QStringLiteral("zdb"), rates(QStringLiteral("unit_power"))}};
        merge(row.prepared, UtilityBill::tenancyColumns(rates, cycle));
        merge(row.prepared, UtilityBill::previousReadingColumns(
                                previous == previousBills.end() ? UtilityBill::ValueOf() : valuesIn(previous->second), rates,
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
    QVariantHash bill = row.prepared;
    for (int slot = 0; slot < UtilityCharges::MeterCount; ++slot) {
        if (row.readings[slot])
            bill.insert(Meters[slot].reading, *row.readings[slot]);
    }
    const auto inputs = UtilityBill::chargeInputs(valuesIn(bill), valuesIn(row.rates), m_settings, row.fixedWaterFee);
    if (!inputs) {
        row.problem = inputs.error();
        return;
    }
    const auto charges = UtilityBill::chargeColumns(*inputs, m_settings);
    if (!charges) {
        row.problem = charges.error();
        return;
    }
    row.computed = *charges;
    merge(bill, row.computed);
    row.abnormal = UtilityBill::abnormalUsages(valuesIn(bill), m_settings);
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

QVariantHash BatchReading::billToSave(const Row& row, int id, const QString& operatorName) const
{
    QVariantHash bill = row.prepared;
    merge(bill, row.computed);
    UtilityBill::SaveInputs saving;
    saving.month = m_month;
    saving.settlementDay = bill.value(QStringLiteral("jfdate")).toInt();
    saving.from = bill.value(QStringLiteral("cb_update")).toDate();
    saving.to = bill.value(QStringLiteral("cb_thisdate")).toDate();
    saving.settlementUsed = bill.value(QStringLiteral("jfdate1")).toString();
    saving.paid = bill.value(QStringLiteral("ssje")).toDouble();
    saving.operatorName = operatorName;
    merge(bill, UtilityBill::savedColumns(saving));
    bill.insert(QStringLiteral("id"), id);
    return bill;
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
    // Bills of the same shape share one prepared insert; the statements outlive the transaction.
    QHash<QString, std::shared_ptr<PreparedStatement>> inserts;
    Transaction transaction(m_db);
    const int firstId = NextIds(m_db, QStringLiteral("cb"), toSave.size());
    if (firstId == 0)
        return failed();
    for (int i = 0; i < toSave.size(); ++i) {
        const QVariantHash bill = billToSave(*toSave[i], firstId + i, operatorName);
        QStringList columns = bill.keys();
        columns.sort();
        const QString shape = columns.join(QLatin1Char(','));
        auto& insert = inserts[shape];
        if (!insert)
            insert = std::make_shared<PreparedStatement>(
                m_db, QStringLiteral("insert into cb (%1) values (:%2)").arg(shape, columns.join(QStringLiteral(", :"))));
        QVariantMap params;
        for (const QString& column : columns)
            params.insert(column, bill.value(column));
        if (!insert->isValid() || !insert->exec(params))
            return failed();
    }
    if (!transaction.commit())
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
