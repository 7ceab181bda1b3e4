#pragma once

#include <QAbstractTableModel>

class BatchReading;
class Settings;

// The batch reading sheet as a grid: room, tenant, what is wrong with the row, the total, and for
// each meter in use its previous reading, previous usage, the new reading (typed here) and the
// usage it gives. A row whose usage changed abnormally is marked, a row that cannot be saved
// is marked in red with the reason.
class BatchReadingModel : public QAbstractTableModel {
    Q_OBJECT
public:
    BatchReadingModel(BatchReading& sheet, const Settings& settings, QObject* parent = nullptr);

    // The sheet was loaded, imported into or saved: everything again.
    void reload();
    // The grid column of a meter's new reading; -1 when the meter is not on the sheet.
    int readingColumn(int slot) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // A typed reading was not taken: the reason to show.
    void refused(const QString& message);

private:
    enum class Kind { Room, Tenant, Previous, PreviousUsage, Reading, Usage, Total, Note };
    struct Column {
        Kind kind;
        int slot = -1;
        QString caption;
    };

    BatchReading& m_sheet;
    const Settings& m_settings;
    QList<Column> m_columns;
};
