/*
 * Shows the batch reading sheet as an editable grid whose columns are built from the meters the
 * sheet uses, and writes typed readings back to the sheet. Each column carries a kind and a meter
 * slot, so data, flags and setData decide everything from the column alone. Rows are read straight
 * from the sheet. A changed reading repaints its whole row, because usage, total and note are
 * shown from the row's charges and problems.
 */
#include "billing/ui/BatchReadingModel.h"

#include "billing/BatchReading.h"
#include "data/columns/UtilityBillColumns.h"
#include "framework/NumberText.h"
#include "runtime/Settings.h"

#include <QBrush>
#include <QColor>

namespace {
using UtilityBillColumn::Meters;

// Twelve significant digits with no trailing zeros, so 12.50 shows as 12.5.
QString numberText(double value) { return QString::number(value, 'g', 12); }
} // namespace

BatchReadingModel::BatchReadingModel(BatchReading& sheet, const Settings& settings, QObject* parent)
    : QAbstractTableModel(parent), m_sheet(sheet), m_settings(settings)
{
    // Columns are built before any view asks for them.
    reload();
}

void BatchReadingModel::reload()
{
    beginResetModel();
    // Four fixed columns come first, each with slot -1. Each meter in use then adds four more, so
    // two meters make 12 columns.
    m_columns = {{Kind::Room, -1, QStringLiteral("房号")},
                 {Kind::Tenant, -1, QStringLiteral("客户名称")},
                 {Kind::Note, -1, QStringLiteral("说明")},
                 {Kind::Total, -1, QStringLiteral("合计金额")}};
    // Meters appear in the order metersInUse gives, each captioned from the settings.
    for (int slot : m_sheet.metersInUse()) {
        const QString meter = m_settings.value(Meters[slot].captionKey);
        m_columns.append({Kind::Previous, slot, meter + QStringLiteral("前刻度")});
        m_columns.append({Kind::PreviousUsage, slot, meter + QStringLiteral("上次用量")});
        m_columns.append({Kind::Reading, slot, meter + QStringLiteral("现刻度")});
        m_columns.append({Kind::Usage, slot, meter + QStringLiteral("用量")});
    }
    endResetModel();
}

int BatchReadingModel::readingColumn(int slot) const
{
    // A linear search. With the four fixed columns first, the first meter's new-reading column is
    // column 6.
    for (int column = 0; column < m_columns.size(); ++column) {
        if (m_columns[column].kind == Kind::Reading && m_columns[column].slot == slot)
            return column;
    }
    return -1;
}

// A flat table: a valid parent has no children.
int BatchReadingModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_sheet.rows().size(); }

int BatchReadingModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_columns.size(); }

QVariant BatchReadingModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_sheet.rows().size())
        return {};
    const BatchReading::Row& row = m_sheet.rows()[index.row()];
    const Column& column = m_columns[index.column()];
    // A row's problem takes priority over its abnormal usages; the note fills both the note column
    // and the tooltip.
    const QString note = !row.problem.isEmpty()   ? row.problem
                         : !row.abnormal.isEmpty() ? QStringLiteral("用量异常：") + row.abnormal.join(QStringLiteral("、"))
                                                   : QString();
    if (role == Qt::BackgroundRole) {
        // The row's shade comes first: a problem row in red, an abnormal row in a second shade.
        // Otherwise only the reading columns are tinted, to mark where to type.
        if (!row.problem.isEmpty())
            return QBrush(QColor(0xff, 0xd6, 0xd6));
        if (!row.abnormal.isEmpty())
            return QBrush(QColor(0xff, 0xe8, 0xa8));
        return column.kind == Kind::Reading ? QVariant(QBrush(QColor(0xff, 0xff, 0xf0))) : QVariant();
    }
    if (role == Qt::ToolTipRole)
        return note.isEmpty() ? QVariant() : QVariant(note);
    if (role == Qt::TextAlignmentRole)
        return column.kind == Kind::Room || column.kind == Kind::Tenant || column.kind == Kind::Note
                   ? QVariant()
                   : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (column.kind) {
    case Kind::Room:
        return row.unitCode;
    case Kind::Tenant:
        return row.tenant;
    case Kind::Previous:
        return numberText(row.previousReadings[column.slot]);
    case Kind::PreviousUsage:
        return numberText(row.previousUsages[column.slot]);
    case Kind::Reading:
        // A reading not yet typed shows as empty, not as 0.
        return row.readings[column.slot] ? numberText(*row.readings[column.slot]) : QString();
    case Kind::Usage:
        // Usage and total stay empty until the row has charges.
        return row.charges ? numberText(row.charges->meters[column.slot].usage) : QString();
    case Kind::Total:
        return row.charges ? QString::number(row.charges->total, 'f', 2) : QString();
    case Kind::Note:
        return note;
    }
    return {};
}

QVariant BatchReadingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section < m_columns.size() ? QVariant(m_columns[section].caption) : QVariant();
}

Qt::ItemFlags BatchReadingModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only the new-reading columns are editable.
    if (index.isValid() && m_columns[index.column()].kind == Kind::Reading)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool BatchReadingModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || m_columns[index.column()].kind != Kind::Reading)
        return false;
    const QString text = value.toString().trimmed();
    std::optional<double> reading;
    // Empty text clears the reading rather than being refused.
    if (!text.isEmpty()) {
        const std::optional<double> parsed = NumberIn(text);
        if (!parsed) {
            // A refused value emits the reason and returns false, leaving the sheet unchanged.
            emit refused(QStringLiteral("输入不正确,请输入数值型!"));
            return false;
        }
        const double number = *parsed;
        if (number < 0) {
            emit refused(m_columns[index.column()].caption + QStringLiteral("不能为负数!"));
            return false;
        }
        reading = number;
    }
    m_sheet.setReading(index.row(), m_columns[index.column()].slot, reading);
    // The whole row is reported as changed, because usage, total and note may follow from the new
    // reading.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}
