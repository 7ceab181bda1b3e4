/*
 * Presents a Dataset as a Qt table model whose columns are the GridColumn list, not the dataset's
 * own, so a grid may show some fields in any order. Each cell is fetched by field name when the
 * view asks and turned into text by the static format(); colours come from styleOf. The
 * constructor ties the dataset's signals to the model's notifications and registers Sum footer
 * fields with the dataset.
 */
#include "data/DatasetModel.h"

#include "data/Dataset.h"
#include "data/GridStyles.h"

#include <QDate>
#include <QDateTime>

DatasetModel::DatasetModel(Dataset& dataset, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_dataset(dataset), m_columns(std::move(columns))
{
    // Sum footer fields are handed over up front, so the dataset totals them as rows are read
    // rather than on the first footerText call.
    QStringList summed;
    for (const GridColumn& column : std::as_const(m_columns)) {
        if (column.footer == GridColumn::Footer::Sum)
            summed << column.field;
    }
    m_dataset.setSummedColumns(summed);
    connect(&m_dataset, &Dataset::opened, this, [this] {
        // A newly opened dataset may have a different row count, so the view is reset rather than
        // told of single changes.
        beginResetModel();
        endResetModel();
    });
    connect(&m_dataset, &Dataset::rowChanged, this, [this](int row) {
        // Every grid column of the row is marked changed, since any field of the edited row may
        // differ.
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(&m_dataset, &Dataset::rowInserted, this, [this](int row) {
        beginInsertRows({}, row, row);
        endInsertRows();
    });
    connect(&m_dataset, &Dataset::rowRemoved, this, [this](int row) {
        beginRemoveRows({}, row, row);
        endRemoveRows();
    });
}

int DatasetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_dataset.rowCount(); }

int DatasetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_columns.size(); }

QString DatasetModel::format(const QVariant& value, GridColumn::Format format)
{
    if (value.isNull())
        return {};
    switch (format) {
    case GridColumn::Format::Integer:
        return QString::number(value.toLongLong());
    case GridColumn::Format::Number:
        // Twelve significant digits hide binary noise: 0.1 + 0.2 shows as 0.3.
        return QString::number(value.toDouble(), 'g', 12);
    case GridColumn::Format::Money:
        // Two fixed decimals with no grouping: 1234.5 shows as 1234.50.
        return QString::number(value.toDouble(), 'f', 2);
    case GridColumn::Format::Date: {
        // A day's key (yyyymmdd) reads as the day too.
        const QString text = value.toString();
        // Text of exactly eight characters is read as yyyyMMdd; any other text by its first ten
        // characters as an ISO date, so a timestamp shows its day only.
        const QDate date = value.typeId() == QMetaType::QDate ? value.toDate()
                           : text.size() == 8                  ? QDate::fromString(text, QStringLiteral("yyyyMMdd"))
                                                               : QDate::fromString(text.left(10), Qt::ISODate);
        // A value that parses as no date is shown as it came.
        return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : value.toString();
    }
    case GridColumn::Format::DateTime: {
        const QString text = value.typeId() == QMetaType::QDateTime
                                 ? value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                 : value.toString();
        // Cutting at 19 characters drops fractions of seconds and zones, and ISO's T separator
        // becomes a space to match the typed branch.
        return text.left(19).replace(QLatin1Char('T'), QLatin1Char(' '));
    }
    case GridColumn::Format::Check:
        // Check columns show no text; their box comes from CheckStateRole in data().
        return {};
    case GridColumn::Format::Text:
        break;
    }
    return value.toString();
}

QString DatasetModel::displayText(int row, int column) const
{
    const GridColumn& shown = m_columns.at(column);
    return format(m_dataset.value(row, shown.field), shown.format);
}

int DatasetModel::styleOf(int row, int column) const
{
    if (m_cellStyle) {
        // Cell rule before row rule before column style; None from a rule lets the next one
        // decide.
        if (const int cellStyle = m_cellStyle(m_dataset, row, m_columns.at(column).field); cellStyle != GridStyles::None)
            return cellStyle;
    }
    const int rowStyle = m_rowStyle ? m_rowStyle(m_dataset, row) : GridStyles::None;
    return rowStyle != GridStyles::None ? rowStyle : m_columns.at(column).style;
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const GridColumn& shown = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::ToolTipRole:
        return shown.format == GridColumn::Format::Text ? displayText(index.row(), index.column()) : QVariant();
    case Qt::CheckStateRole:
        if (shown.format != GridColumn::Format::Check)
            return {};
        return m_dataset.value(index.row(), shown.field).toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (shown.format == GridColumn::Format::Integer || shown.format == GridColumn::Format::Number ||
            shown.format == GridColumn::Format::Money)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::BackgroundRole: {
        const QColor color = GridStyles::background(styleOf(index.row(), index.column()));
        // An invalid colour becomes a null variant so the view keeps its own default.
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor color = GridStyles::foreground(styleOf(index.row(), index.column()));
        return color.isValid() ? QVariant(color) : QVariant();
    }
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section >= 0 && section < m_columns.size() ? m_columns.at(section).caption : QVariant();
}

QString DatasetModel::footerText(int column) const
{
    const GridColumn& shown = m_columns.at(column);
    switch (shown.footer) {
    case GridColumn::Footer::None:
        return {};
    case GridColumn::Footer::Count:
        return shown.footerCaption + QString::number(m_dataset.rowCount());
    case GridColumn::Footer::Sum: {
        const double sum = m_dataset.sum(shown.field);
        // A summed Text column is shown as a Number, with up to twelve significant digits, rather
        // than as the raw double's text.
        const auto sumFormat = shown.format == GridColumn::Format::Text ? GridColumn::Format::Number : shown.format;
        return shown.footerCaption + format(sum, sumFormat);
    }
    }
    return {};
}
