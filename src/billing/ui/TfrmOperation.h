/*
 * Declares the monthly utility billing dialog. It owns its bill dataset and a Tclass_ctr_CB and
 * drives both through a UtilityBillEntry, with accessors to its dataset, entry and editors.
 */
#pragma once

#include "billing/Tclass_ctr_CB.h"
#include "billing/UtilityBillEntry.h"
#include "runtime/ModuleCodeScope.h"
#include "widgets/Pickers.h"

#include <QDialog>

#include <memory>

class DataGrid;
class Dataset;
class DatasetModel;
class FieldBinder;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class RegisterFrame;
class TDM;

// 每月水电核算: the open utility bills, and the entry of a unit's meter readings for a month.
class TfrmOperation : public QDialog {
    Q_OBJECT
public:
    TfrmOperation(TDM& dataModule, Pickers::UnitPicker chooseUnit, QWidget* parent = nullptr);
    ~TfrmOperation() override;

    Dataset& bills() const { return *m_bills; }
    UtilityBillEntry& entry() { return m_entry; }
    QPushButton* button(const QString& caption) const;
    QWidget* editorOf(const QString& column) const;
    QGroupBox* editorBox() const { return m_box; }
    QSpinBox* monthBox() const { return m_month; }

private:
    void buildEditor(const Pickers::UnitPicker& chooseUnit);
    void addMeterLine(QGridLayout* grid, int slot);
    void orderByColumns();
    void lockPreviousAndPrices(bool locked);
    void search();
    void startNew();
    void edit();
    void save();
    void cancel();
    void setEditing(bool editing);
    void monthChanged();

    ModuleCodeScope m_scope;
    TDM& m_dm;
    // m_bills and m_billing must stay declared before m_entry, which is built from both in the
    // constructor's initialiser list.
    std::unique_ptr<Dataset> m_bills;
    Tclass_ctr_CB m_billing;
    UtilityBillEntry m_entry;
    DatasetModel* m_model = nullptr;
    DataGrid* m_grid = nullptr;
    FieldBinder* m_binder = nullptr;
    RegisterFrame* m_frame = nullptr;
    QGroupBox* m_box = nullptr;
    QSpinBox* m_year = nullptr;
    QSpinBox* m_month = nullptr;
    QMenu* m_menu = nullptr;
    // The entry's month as last recorded by startNew, edit, a unit choice or monthChanged;
    // monthChanged compares against it to tell a user's month change from a displayed one.
    int m_shownMonth = 0;
};
