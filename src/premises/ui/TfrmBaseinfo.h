#pragma once

#include "premises/CodeTableEditor.h"
#include "runtime/ModuleCodeScope.h"
#include "widgets/RegisterFrame.h"

#include <QDialog>
#include <QHash>

#include <memory>

class DataGrid;
class Dataset;
class DatasetModel;
class FieldBinder;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class TDM;

// The code-table editor: list and entry box of the register chosen by the module code it was
// opened for (operators, unit types, buildings, expense and income types and records, ...). Opened
// for an office register (notices, work requests, weekly reports, tasks …) it is the window
// TfrmBaseinfo1, with its "导出" button.
class TfrmBaseinfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBaseinfo(TDM& dataModule, QWidget* parent = nullptr);
    ~TfrmBaseinfo() override;

    QPushButton* button(const QString& caption) const;
    DataGrid* grid() const { return m_grid; }
    QGroupBox* entryBox() const { return m_entryBox; }
    Dataset& dataset() const { return *m_dataset; }
    QWidget* editorOf(const QString& column) const;

private:
    void buildEntryBox();
    void buildButtons();
    QWidget* withUnitPicker(QWidget* editor);
    void toggleEditMode();
    void exportList();
    void syncMenu();

    ModuleCodeScope m_scope;
    TDM& m_dm;
    const CodeTablePage* m_page = nullptr;
    std::unique_ptr<Dataset> m_dataset;
    std::unique_ptr<CodeTableEditor> m_editor;
    DatasetModel* m_model = nullptr;
    DataGrid* m_grid = nullptr;
    QGroupBox* m_entryBox = nullptr;
    FieldBinder* m_binder = nullptr;
    QLineEdit* m_password = nullptr;
    QMenu* m_menu = nullptr;
    RegisterFrame* m_frame = nullptr;
};
