#pragma once

#include <QWidget>

class DatasetModel;
class QTableView;
class QLabel;
class QHBoxLayout;

// A read-only grid over a dataset with a footer line of counts and sums under its columns.
// Selecting a row makes it the dataset's current row, and the other way round.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(DatasetModel* model, QWidget* parent = nullptr);

    QTableView* view() const { return m_view; }
    DatasetModel* model() const { return m_model; }
    QString footerText(int column) const;

private:
    void fitTextColumns();
    void updateFooter();
    void selectCurrentRow();

    DatasetModel* m_model;
    QTableView* m_view;
    QWidget* m_footer;
    QList<QLabel*> m_footerLabels;
};
