#pragma once

#include "framework/Result.h"
#include "framework/SheetReader.h"

#include <QHash>
#include <QVariantHash>
#include <QVector>

#include <array>
#include <memory>
#include <optional>

class Database;
class Settings;
class Tclass_ctr_CB;

// 批量抄表: a sheet of every let unit due for reading in a month with its previous readings and
// usages, a new reading per meter typed or taken from a file, each row computed by the rules of
// the reading window, and the whole sheet saved as utility bills in one transaction.
class BatchReading {
public:
    // A row as read from the database: its values, with the column names all rows of a read share.
    struct Record {
        std::shared_ptr<const QHash<QString, int>> columns;
        QVector<QVariant> values;
        QVariant value(const QString& column) const;
    };
    struct Row {
        int unitId = 0;
        QString unitCode;
        QString tenant;
        Record rates;          // the tenancy with the unit's rates and the tenant's contact
        QVariantHash prepared; // the bill before readings: tenancy, prices, previous readings, period
        QVariantHash computed; // usages, fees and totals from the readings typed
        double fixedWaterFee = 0;
        std::array<std::optional<double>, 10> readings;
        QStringList abnormal; // meters whose usage changed by more than the estate's limit
        QString problem;      // why the row cannot be saved as it stands
        QString tenancyProblem; // what the tenancy lacks for any bill

        bool hasReadings() const;
        // A bill column as it stands: computed, else prepared.
        QVariant value(const QString& column) const;
    };
    struct Refused {
        QString unitCode;
        QString reason;
    };
    struct Outcome {
        int saved = 0;
        QList<Refused> refused;
    };

    BatchReading(Database& db, const Settings& settings, const Tclass_ctr_CB& billing);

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
    // What saving adds to a computed row.
    QVariantHash savedColumns(const Row& row, int id, const QString& operatorName) const;
    // Every column a bill of the sheet can carry.
    QStringList billColumns() const;

    Database& m_db;
    const Settings& m_settings;
    const Tclass_ctr_CB& m_billing;
    int m_month = 0;
    QVector<Row> m_rows;
    QHash<QString, int> m_rowOfUnit;
};
