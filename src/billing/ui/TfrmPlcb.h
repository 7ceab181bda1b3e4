#pragma once

#include "billing/BatchReading.h"
#include "billing/Tclass_ctr_CB.h"
#include "runtime/ModuleCodeScope.h"

#include <QDialog>

#include <functional>

class BatchReadingModel;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;
class TDM;

// 批量抄表: the reading sheet of a month for every let unit due, typed in the grid or imported from
// a reading device's or a spreadsheet's file, and saved at once.
class TfrmPlcb : public QDialog {
    Q_OBJECT
public:
    // chooseFile asks for the file to import; empty for none.
    using FileChooser = std::function<QString(QWidget* parent)>;
    TfrmPlcb(TDM& dataModule, FileChooser chooseFile, QWidget* parent = nullptr);

    BatchReading& sheet() { return m_sheet; }
    BatchReadingModel* model() const { return m_model; }
    QTableView* grid() const { return m_grid; }
    QPushButton* button(const QString& name) const;
    void load();
    void importFile();
    void save();

protected:
    void reject() override;

private:
    void showCounts();

    ModuleCodeScope m_scope;
    TDM& m_dm;
    Tclass_ctr_CB m_billing;
    BatchReading m_sheet;
    FileChooser m_chooseFile;
    BatchReadingModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QSpinBox* m_year = nullptr;
    QSpinBox* m_month = nullptr;
    QLabel* m_counts = nullptr;
};
