/*
 * Declares the dialog for the forced change of a let unit; the dataset is owned by the dialog and
 * the widgets are Qt children.
 */
#pragma once

#include <QDialog>

#include <memory>

class DataGrid;
class Dataset;
class FieldBinder;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TDM;

// The forced change of a let unit: balance, rent valid until, check-out date and rent cycle.
class TfrmYskbg : public QDialog {
    Q_OBJECT
public:
    TfrmYskbg(TDM& dataModule, const QString& unitCode, QWidget* parent = nullptr);
    ~TfrmYskbg() override;

    Dataset& units() const { return *m_units; }
    // The rent-cycle box is exposed on its own because it is not bound to a dataset field.
    QComboBox* cycleBox() const { return m_cycle; }
    // Finds a button by its shown caption; it returns null for any caption that is not one of the
    // dialog's three.
    QPushButton* button(const QString& caption) const;

private:
    void setEditing(bool editing);
    void search();

    TDM& m_dm;
    std::unique_ptr<Dataset> m_units;
    DataGrid* m_grid = nullptr;
    FieldBinder* m_binder = nullptr;
    QGroupBox* m_box = nullptr;
    QComboBox* m_cycle = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_internalCode = nullptr;
};
