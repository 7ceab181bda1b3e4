/*
 * Declares the dialog for correcting and deleting check-ins; only the class's interface is
 * declared here. It owns its tenancy dataset through a unique pointer, while the model, grid,
 * binder, editor box, menu and register frame are kept as plain pointers that start out null. It
 * holds a ModuleCodeScope for its lifetime and keeps a reference to the data module, so that
 * module must outlive the dialog.
 */
#pragma once

#include "runtime/ModuleCodeScope.h"
#include "tenancy/CheckInCorrection.h"
#include "widgets/Pickers.h"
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
class QLineEdit;
class QMenu;
class QPushButton;
class TDM;

// Correcting and deleting check-ins: current and ended tenancies, the editor of a tenancy's terms
// and entry charges, locks and export.
class TfrmRz1 : public QDialog {
    Q_OBJECT
public:
    using Opener = std::function<void(QWidget* parent)>;
    TfrmRz1(TDM& dataModule, const QString& unitCode, Pickers::TenantPicker chooseTenant, QWidget* parent = nullptr);
    ~TfrmRz1() override;

    Dataset& tenancies() const { return *m_tenancies; }
    // Looks the button up by caption in the register frame, so it is only usable once m_frame has
    // been set.
    QPushButton* button(const QString& caption) const { return m_frame->button(caption); }
    QWidget* editorOf(const QString& column) const;
    QGroupBox* editorBox() const { return m_box; }
    // Without an argument the search is for current tenancies.
    void search(CheckInCorrection::Which which = CheckInCorrection::Which::Current);

private:
    void buildEditor(const Pickers::TenantPicker& chooseTenant);
    void toggleEditMode();

    ModuleCodeScope m_scope;
    TDM& m_dm;
    std::unique_ptr<Dataset> m_tenancies;
    DatasetModel* m_model = nullptr;
    DataGrid* m_grid = nullptr;
    FieldBinder* m_binder = nullptr;
    QGroupBox* m_box = nullptr;
    QMenu* m_menu = nullptr;
    RegisterFrame* m_frame = nullptr;
};
