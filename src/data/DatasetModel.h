#pragma once

#include <QAbstractTableModel>
#include <QList>

#include <functional>

class Dataset;

// How one grid column shows a dataset column.
struct GridColumn {
    enum class Format { Text, Integer, Number, Money, Date, DateTime, Check };
    enum class Footer { None, Count, Sum };

    QString field;
    QString caption;
    Format format = Format::Text;
    Footer footer = Footer::None;
    QString footerCaption; // written before the count or sum ("房间数：")
    int style = 0;         // a GridStyles style for the whole column
};

// Adapts a dataset to a grid: captions, number and date formats, a footer of counts and sums,
// and cell colours from the column style or a per-row rule.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using RowStyle = std::function<int(const Dataset&, int row)>;

    DatasetModel(Dataset& dataset, QList<GridColumn> columns, QObject* parent = nullptr);

    void setRowStyle(RowStyle rule) { m_rowStyle = std::move(rule); }
    // A style for single cells by their field (before the row's and the column's).
    using CellStyle = std::function<int(const Dataset&, int row, const QString& field)>;
    void setCellStyle(CellStyle rule) { m_cellStyle = std::move(rule); }
    const QList<GridColumn>& gridColumns() const { return m_columns; }
    Dataset& dataset() const { return m_dataset; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    QString displayText(int row, int column) const;
    QString footerText(int column) const;
    int styleOf(int row, int column) const;

    static QString format(const QVariant& value, GridColumn::Format format);

private:
    Dataset& m_dataset;
    QList<GridColumn> m_columns;
    RowStyle m_rowStyle;
    CellStyle m_cellStyle;
};
