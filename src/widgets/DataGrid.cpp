/*
 * Builds a table view over a DatasetModel with a strip of footer labels, one per column, under it.
 * The place lambda keeps each label over its column as sections are resized, scrolled or hidden.
 * Model resets refresh the footer texts, the text-column widths, the label positions and the
 * selection. Row changes go both ways: a selected row becomes the dataset's current row, and a new
 * current row is selected in the view. selectCurrentRow returns early when the row is already
 * selected, which stops the two updates from looping.
 */
#include "widgets/DataGrid.h"

#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "widgets/PlainHeaderView.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

DataGrid::DataGrid(DatasetModel* model, QWidget* parent) : QWidget(parent), m_model(model)
{
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("view"));
    m_view->setHorizontalHeader(new PlainHeaderView(m_view));
    m_view->setModel(model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setAlternatingRowColors(false);
    m_view->verticalHeader()->setDefaultSectionSize(24);
    // Caps the measuring done by resizeColumnToContents in fitTextColumns.
    m_view->horizontalHeader()->setDefaultSectionSize(100);
    // Column widths follow the first rows' texts; a few dozen rows tell enough and stay quick.
    m_view->horizontalHeader()->setResizeContentsPrecision(40);

    m_footer = new QWidget(this);
    m_footer->setFixedHeight(24);
    m_footer->setAutoFillBackground(true);
    QPalette palette = m_footer->palette();
    palette.setColor(QPalette::Window, QColor(236, 236, 236));
    m_footer->setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);

    for (int column = 0; column < model->columnCount(); ++column) {
        auto* label = new QLabel(m_footer);
        label->setObjectName(QStringLiteral("footer%1").arg(column));
        // Money, number and integer footers are right-aligned to line up with their columns'
        // figures.
        const GridColumn::Format format = model->gridColumns().at(column).format;
        if (format == GridColumn::Format::Money || format == GridColumn::Format::Number ||
            format == GridColumn::Format::Integer)
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_footerLabels << label;
    }
    // Puts each label over its column section, inset by 2 pixels on each side. The offset for the
    // vertical header and the frame is added because the footer starts at the grid's left edge.
    // For example, with a 30 pixel header, a 1 pixel frame and a section at 100 that is 100 wide,
    // the label sits at x 133 and is 96 wide.
    auto place = [this] {
        const QHeaderView* header = m_view->horizontalHeader();
        const int offset = m_view->verticalHeader()->width() + m_view->frameWidth();
        for (int column = 0; column < m_footerLabels.size(); ++column) {
            QLabel* label = m_footerLabels[column];
            label->setVisible(!header->isSectionHidden(column));
            label->setGeometry(offset + header->sectionViewportPosition(column) + 2, 2, header->sectionSize(column) - 4, 20);
        }
    };
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, place);
    connect(m_view->horizontalHeader(), &QHeaderView::geometriesChanged, this, place);
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, place);
    // A reset replaces all rows, so the footer, the widths, the label positions and the selection
    // are all recomputed, in that order.
    connect(model, &QAbstractItemModel::modelReset, this, [this, place] {
        updateFooter();
        fitTextColumns();
        place();
        selectCurrentRow();
    });
    connect(model, &QAbstractItemModel::rowsInserted, this, &DataGrid::updateFooter);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &DataGrid::updateFooter);
    connect(model, &QAbstractItemModel::dataChanged, this, &DataGrid::updateFooter);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // A change to an invalid index, as while the model resets, leaves the dataset's
                // current row alone.
                if (current.isValid())
                    m_model->dataset().setCurrentRow(current.row());
            });
    connect(&model->dataset(), &Dataset::currentRowChanged, this, &DataGrid::selectCurrentRow);
    updateFooter();
    fitTextColumns();
    place();
}

// Only Text columns are resized. A width of 300 is cut to 260 and a width of 50 is raised to 80.
void DataGrid::fitTextColumns()
{
    // Text columns as wide as their texts, within bounds; a longer text shows whole as a tooltip.
    constexpr int Narrowest = 80;
    constexpr int Widest = 260;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        if (m_model->gridColumns().at(column).format != GridColumn::Format::Text)
            continue;
        m_view->resizeColumnToContents(column);
        m_view->setColumnWidth(column, std::clamp(m_view->columnWidth(column), Narrowest, Widest));
    }
}

// An out-of-range column gives a null label from value(), and so an empty text.
QString DataGrid::footerText(int column) const { return m_footerLabels.value(column) ? m_footerLabels[column]->text() : QString(); }

// Footer texts come from the model and are refreshed on every insert, remove and data change.
void DataGrid::updateFooter()
{
    for (int column = 0; column < m_footerLabels.size(); ++column)
        m_footerLabels[column]->setText(m_model->footerText(column));
}

void DataGrid::selectCurrentRow()
{
    const int row = m_model->dataset().currentRow();
    // A current row of -1, or one beyond the model's rows, is ignored, and so is a row that is
    // already current, which ends the round trip between view and dataset.
    if (row < 0 || row >= m_model->rowCount() || m_view->currentIndex().row() == row)
        return;
    m_view->setCurrentIndex(m_model->index(row, 0));
}
