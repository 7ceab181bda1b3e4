/*
 * Declares the unit register dialog. Its constructor takes the data module and an ActionRunner
 * that the settings and buildings buttons call with an action name. The public accessors reach the
 * dataset, the grid, the editor panel, buttons by caption, editors by column name, the search
 * fields and the context menu. startCheckIn and startCheckOut run the same checks as the buttons.
 */
#pragma once

#include "data/DatasetModel.h"
#include "data/SqlStatement.h"
#include "premises/UnitEditor.h"
#include "runtime/ModuleCodeScope.h"
#include "runtime/Selections.h"
#include "widgets/RegisterFrame.h"

#include <QDialog>
#include <QHash>

#include <functional>
#include <memory>

class DataGrid;
class Dataset;
class DatasetModel;
class FieldBinder;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class TDM;

// The unit register: the list of units with their colours and search, and the editor of a unit's
// rates, deposits, fees and meters.
class TfrmFw : public QDialog {
    Q_OBJECT
public:
    using ActionRunner = std::function<void(const QString& actionName)>;

    // runAction is stored and called later, with names such as "act_start_system" and
    // "act_base_add".
    TfrmFw(TDM& dataModule, ActionRunner runAction, QWidget* parent = nullptr);
    ~TfrmFw() override;

    Dataset& units() const { return *m_units; }
    DataGrid* grid() const { return m_grid; }
    QGroupBox* editorBox() const { return m_editorBox; }
    // Buttons are looked up by their displayed caption; toggleEditMode finds the add button this
    // way.
    QPushButton* button(const QString& caption) const { return m_frame->button(caption); }
    QWidget* editorOf(const QString& column) const;
    QLineEdit* searchEdit(int index) const { return m_frame->searchEdit(index); }
    QMenu* menu() const { return m_menu; }
    void startCheckIn() { checkIn(); }
    void startCheckOut() { checkOut(); }

private:
    void buildSearchRow();
    void searchAgain();
    QWidget* buildEditor();
    QList<GridColumn> gridColumns() const;
    QHash<QString, QString> quantityLabels() const;
    void buildButtons();
    void buildMenu();
    void toggleEditMode();
    void reload(const SqlStatement& statement);
    void openForcedChange();
    void openCorrection();
    void checkIn();
    void checkOut();
    void openSupplementaryPayment();
    SelectedUnit currentUnit() const;

    ModuleCodeScope m_scope;
    TDM& m_dm;
    ActionRunner m_runAction;
    // m_units is declared before m_editor, so m_editor, which works on the dataset, is destroyed
    // first.
    std::unique_ptr<Dataset> m_units;
    std::unique_ptr<UnitEditor> m_editor;
    DatasetModel* m_model = nullptr;
    DataGrid* m_grid = nullptr;
    QGroupBox* m_editorBox = nullptr;
    // The binder is a child widget of the dialog, but the destructor deletes it explicitly before
    // the members below it go.
    FieldBinder* m_binder = nullptr;
    QMenu* m_menu = nullptr;
    RegisterFrame* m_frame = nullptr;
};
