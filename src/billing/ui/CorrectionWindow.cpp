/*
 * Implements the shared correction window. The constructor makes a dataset named after the window,
 * and over it a model, a grid, a field binder and the register frame. A subclass adds its search
 * row and input box, then calls finish, which adds the bar buttons, the pop-up menu and the
 * layout. Editing, saving, cancelling and deleting go through AuditedChanges with the current
 * operator. setEditing switches between browsing and editing, using the save button's enabled
 * state as the record of which mode is on.
 */
#include "billing/ui/CorrectionWindow.h"

#include "data/AuditedChanges.h"
#include "data/DataAccess.h"
#include "data/Dataset.h"
#include "data/RecordLocks.h"
#include "framework/Messages.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"
#include "widgets/DataGrid.h"
#include "widgets/EditMode.h"
#include "widgets/FieldBinder.h"
#include "widgets/GridExport.h"
#include "widgets/RegisterFrame.h"
#include "widgets/WindowParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace {
// The operator is read from ProgramValues on each call, so every action uses whoever is current at
// that moment.
const Operator& who() { return ProgramValues::current().CurrentOperator; }
QString operatorName() { return who().name(); }
} // namespace

CorrectionWindow::CorrectionWindow(TDM& dataModule, Setup setup, QWidget* parent)
    : QDialog(parent), m_dm(dataModule), m_setup(std::move(setup)),
      m_records(std::make_unique<Dataset>(dataModule.db(), m_setup.objectName))
{
    setObjectName(m_setup.objectName);
    setWindowTitle(m_setup.title);
    m_model = new DatasetModel(*m_records, m_setup.columns, this);
    m_grid = new DataGrid(m_model, this);
    EditMode::setTag(m_grid, m_setup.module);
    m_binder = new FieldBinder(*m_records, this);
    m_frame = new RegisterFrame(this, m_setup.module);
}

// The binder refers to *m_records. Deleting it here, before the members are destroyed, keeps it
// from outliving the dataset until the QDialog destructor deletes the remaining children.
CorrectionWindow::~CorrectionWindow() { delete m_binder; }

QPushButton* CorrectionWindow::button(const QString& caption) const { return m_frame->button(caption); }

QWidget* CorrectionWindow::editorOf(const QString& column) const { return m_binder->editorOf(column); }

void CorrectionWindow::list(const SqlStatement& statement) { Reported(OpenQueryKeepingRow(statement, *m_records)); }

QGroupBox* CorrectionWindow::newEditorBox(const QString& title)
{
    return WindowParts::editorBox(title, m_setup.module);
}

QLineEdit* CorrectionWindow::shownBox(QWidget* parent, const QString& column)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(column);
    edit->setReadOnly(true);
    m_binder->bind(edit, column);
    return edit;
}

QLineEdit* CorrectionWindow::amountBox(QWidget* parent, const QString& column) { return m_binder->numberBox(parent, column, 130); }

void CorrectionWindow::placePair(QGridLayout* grid, int n, int perRow, const QString& label, QWidget* editor)
{
    // Pair n goes on row n/perRow, with its label in column (n%perRow)*2 and its editor in the
    // next column. For example, n=5 with perRow 2 gives row 2, label in column 2 and editor in
    // column 3.
    grid->addWidget(new QLabel(label, editor->parentWidget()), n / perRow, (n % perRow) * 2, Qt::AlignRight);
    grid->addWidget(editor, n / perRow, (n % perRow) * 2 + 1);
}

void CorrectionWindow::finish(QGroupBox* box, int entryWidth)
{
    m_box = box;
    // The input box stays disabled until edit mode is entered; save and cancel also start
    // disabled.
    m_box->setEnabled(false);
    // A single export action is shared by the bar button and the pop-up menu item.
    const auto exportList = [this] { ExportGrid(*m_model, this); };
    m_frame->addButton(QStringLiteral("导出"), QStringLiteral("export"), exportList);
    m_frame->addStretch();
    m_frame->addButton(QStringLiteral("编辑"), QStringLiteral("edit"), [this] { edit(); });
    m_frame->addButton(QStringLiteral("保存"), QStringLiteral("save"), [this] { save(); })->setEnabled(false);
    m_frame->addButton(QStringLiteral("取消"), QStringLiteral("cancel"), [this] { cancel(); })->setEnabled(false);
    m_frame->addButton(QStringLiteral("删除"), QStringLiteral("delete"), [this] { remove(); });

    m_menu = new QMenu(this);
    connect(m_menu->addAction(m_setup.editItem), &QAction::triggered, this, [this] { edit(); });
    connect(m_menu->addAction(QStringLiteral("删除数据")), &QAction::triggered, this, [this] { remove(); });
    connect(m_menu->addAction(m_setup.exportItem), &QAction::triggered, this, exportList);
    m_menu->addSeparator();
    connect(m_menu->addAction(QStringLiteral("数据加锁,只许本人操作")), &QAction::triggered, this,
            [this] { Reported(RecordLocks::Lock(*m_records, operatorName())); });
    connect(m_menu->addAction(QStringLiteral("数据解锁,大家可修改数据")), &QAction::triggered, this,
            [this] { Reported(RecordLocks::Unlock(*m_records, operatorName())); });
    m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_grid->view()->viewport()->mapToGlobal(at)); });

    m_frame->place(m_grid, m_box, RegisterFrame::EntryPlace::Beside, entryWidth);
    m_frame->guardUnsavedChanges(*m_records);
    resize(1320, 690);
}

void CorrectionWindow::setEditing(bool editing)
{
    // Returns early when the window is already in the requested mode, so a repeated call does not
    // toggle it back.
    if (m_frame->button(QStringLiteral("保存"))->isEnabled() == editing)
        return;
    ToggleEditMode(this, true);
    // While editing, every pop-up menu item is disabled, including delete and lock.
    for (QAction* action : m_menu->actions())
        action->setEnabled(!editing);
}

void CorrectionWindow::edit()
{
    // Edit mode is entered only when the audited edit succeeds.
    if (Reported(AuditedChanges::edit(*m_records, who())))
        setEditing(true);
}

void CorrectionWindow::save()
{
    // Three gates in order: the number check, the confirmation question, then the save. The first
    // failure stops the save and leaves the window in edit mode so the entry can be corrected.
    if (!Reported(m_binder->checkNumbers()) || !Messages::current().ask(AuditedChanges::correctionQuestion(*m_records)) ||
        !Reported(saveCorrection(*m_records, who())))
        return;
    setEditing(false);
}

Status CorrectionWindow::saveCorrection(Dataset& records, const Operator& who)
{
    // The default save writes the correction through AuditedChanges with the Setup's amount
    // column.
    return AuditedChanges::save(records, who, m_setup.amountColumn);
}

void CorrectionWindow::cancel()
{
    // Discards the dataset's pending edits before leaving edit mode.
    m_records->cancel();
    setEditing(false);
}

void CorrectionWindow::remove()
{
    // Deleting does not require edit mode. The question comes from Setup, and the answer is
    // obtained through the current asker.
    Reported(AuditedChanges::remove(*m_records, who(), m_setup.amountColumn, m_setup.deleteQuestion, Messages::asker()));
}
