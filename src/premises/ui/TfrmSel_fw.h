#pragma once

#include <QDialog>

#include <memory>

class DataGrid;
class Dataset;
class QLineEdit;
class TDM;

// Picks one unit for the window that opened it; "返回" leaves the selected unit empty.
class TfrmSel_fw : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSel_fw(TDM& dataModule, QWidget* parent = nullptr);
    ~TfrmSel_fw() override;

    Dataset& units() const { return *m_units; }
    QLineEdit* searchEdit(int index) const { return m_search[index]; }
    void choose();

private:
    std::unique_ptr<Dataset> m_units;
    QLineEdit* m_search[3] = {};
};
