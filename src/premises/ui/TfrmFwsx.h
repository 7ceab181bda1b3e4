#pragma once

#include <QDialog>

#include <memory>

class Dataset;
class QTableView;
class TDM;

// The display order of the units: each unit's order number is typed straight into the grid and
// saved as soon as it is typed.
class TfrmFwsx : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFwsx(TDM& dataModule, QWidget* parent = nullptr);
    ~TfrmFwsx() override;

    Dataset& units() const { return *m_units; }
    QTableView* view() const;

private:
    void reload();

    TDM& m_dm;
    std::unique_ptr<Dataset> m_units;
};
