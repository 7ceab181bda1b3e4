#pragma once

#include "billing/ReadingPeriod.h"
#include "billing/UtilityBill.h"
#include "billing/UtilityCharges.h"
#include "framework/Result.h"
#include "framework/SheetReader.h"

#include <QDate>
#include <QHash>
#include <QVariant>
#include <QVector>

#include <array>
#include <optional>

class Database;
class Tclass_ctr_CB;

// 批量抄表: a sheet of every let unit due for reading in a month with its previous readings and
// usages, a new reading per meter typed or taken from a file, each row computed by the rules of
// the reading window, and the whole sheet saved as utility bills in one transaction.
class BatchReading {
public:
    using MeterValues = std::array<double, UtilityCharges::MeterCount>;
    // What a bill copies as the unit, the tenancy and the tenant store it.
    struct Copied {
        QVariant internalCode, office, waterMaster, powerMaster, tenantId, payDay;
        QVariant tenantName, company, phone, idNumber;
        std::array<QVariant, UtilityCharges::MeterCount> prices;
    };
    struct Row {
        int unitId = 0;
        QString unitCode;
        QString tenant;
        Copied copied;
        QString cycle;
        int settlementDay = 0; // the tenancy's pay day; 0 at month end
        QDate contractStart, contractEnd;
        double rent = 0; // the unit's rent
        int previousMonth = 0;
        QDate previousReadOn;
        std::optional<ReadingPeriod::Period> period;
        MeterValues previousReadings{};
        MeterValues previousUsages{};
        // The unit's multipliers, loss rates and minimums, the tenancy's switches and fixed water fee;
        // readings and prices are added when the row is computed.
        UtilityCharges::Bill inputs;
        UtilityBill::Prices prices;
        std::array<std::optional<double>, UtilityCharges::MeterCount> readings;
        std::optional<UtilityCharges::Charges> charges; // from the readings typed
        QString paidInWords;
        QStringList abnormal; // meters whose usage changed by more than the estate's limit
        QString problem;      // why the row cannot be saved as it stands
        QString tenancyProblem; // what the tenancy lacks for any bill

        bool hasReadings() const;
        // The meters the unit reads (priced or read before, and not switched off), whose readings a
        // bill needs: a meter left blank is not read, never read as no use.
        QList<int> metersToRead() const;
    };
    struct Refused {
        QString unitCode;
        QString reason;
    };
    struct Outcome {
        int saved = 0;
        QList<Refused> refused;
    };

    // The estate's rules are the billing controller's.
    BatchReading(Database& db, const Tclass_ctr_CB& billing);

    // The let units due in the month (yyyymm): without a bill of that month, let since the month or
    // before, and read every month (iscb) or with the rent running out by the month's end.
    Status load(int month);
    int month() const { return m_month; }
    const QVector<Row>& rows() const { return m_rows; }
    // The meters some unit of the sheet uses (a price or a reading so far), in slot order.
    QList<int> metersInUse() const;

    // Types a reading (none clears it) and computes the row again.
    void setReading(int row, int slot, std::optional<double> reading);
    // Readings from a spreadsheet or CSV file whose first row names 房号 and the meters (by their
    // name, name + 刻度 or 现刻度, or column name). The file's rows that match no unit of the sheet or
    // hold a reading that is no number are returned and taken no further.
    Result<QList<Refused>> importFile(const QString& path);
    QList<Refused> importRows(const SheetReader::Rows& rows);

    bool hasReadings() const;
    // Saves every row with readings and no problem, in one transaction, and takes them off the
    // sheet; rows with readings and a problem are listed as refused and stay. Nothing is saved when
    // the database refuses any bill.
    Result<Outcome> save(const QString& operatorName);

private:
    void compute(Row& row) const;
    const EstateRules& rules() const;

    Database& m_db;
    const Tclass_ctr_CB& m_billing;
    int m_month = 0;
    QVector<Row> m_rows;
    QHash<QString, int> m_rowOfUnit;
};
