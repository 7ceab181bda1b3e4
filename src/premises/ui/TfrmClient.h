/*
 * Declares the tenant register dialog. The caller injects three behaviours as callables: running a
 * named action, reading an identity card into a saved tenant, and opening the bulk-import window.
 * Public accessors expose the dataset, the frame's buttons and search fields, and the bound
 * editors.
 */
#pragma once

#include "premises/TenantRegister.h"
#include "runtime/ModuleCodeScope.h"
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
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TDM;

// The tenant register: list, search, editor with identity-number decoding, photo, card reading,
// bulk import and export. Tenants are retired, never deleted.
class TfrmClient : public QDialog {
    Q_OBJECT
public:
    using ActionRunner = std::function<void(const QString& actionName)>;
    using WindowOpener = std::function<void(QWidget* parent)>;

    // runAction is stored for the enterprise-type button. readCard and openImport are only
    // captured by button handlers in the constructor.
    TfrmClient(TDM& dataModule, ActionRunner runAction, Pickers::TenantPicker readCard, WindowOpener openImport,
               QWidget* parent = nullptr);
    ~TfrmClient() override;

    Dataset& tenants() const { return *m_tenants; }
    QPushButton* button(const QString& caption) const { return m_frame->button(caption); }
    QWidget* editorOf(const QString& column) const;
    QGroupBox* editorBox() const { return m_box; }
    // Index 0 is the tenant-name filter and index 1 is the identity-number filter.
    QLineEdit* searchEdit(int index) const { return m_frame->searchEdit(index); }

private:
    void buildEditor();
    void toggleEditMode();
    void search();
    void showPhoto();
    void reloadEnterpriseTypes();

    ModuleCodeScope m_scope;
    TDM& m_dm;
    ActionRunner m_runAction;
    std::unique_ptr<Dataset> m_tenants;
    std::unique_ptr<TenantEditor> m_editor;
    DatasetModel* m_model = nullptr;
    DataGrid* m_grid = nullptr;
    FieldBinder* m_binder = nullptr;
    QGroupBox* m_box = nullptr;
    QLabel* m_photo = nullptr;
    QComboBox* m_type = nullptr;
    QMenu* m_menu = nullptr;
    RegisterFrame* m_frame = nullptr;
};
