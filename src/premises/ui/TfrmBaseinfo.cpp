/*
 * One dialog serves every code table page. It looks up the page for its module code, builds an
 * entry editor for each field, binds them to a Dataset through FieldBinder, and lays out the grid,
 * entry box and buttons in a RegisterFrame. Data work goes to CodeTableEditor, which calls back
 * toggleEditMode when edit mode flips; that toggles the tagged widgets and brings the context menu
 * into line. A module code with no page yields only a notice, leaving editor, grid, frame and
 * binder unset, which is why button and editorOf check for null.
 */
#include "premises/ui/TfrmBaseinfo.h"

#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/columns/OperatorColumns.h"
#include "framework/Messages.h"
#include "premises/ui/TfrmSel_fw.h"
#include "runtime/ModuleCodes.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"
#include "widgets/DataGrid.h"
#include "widgets/EditMode.h"
#include "widgets/FieldBinder.h"
#include "widgets/GridExport.h"
#include "widgets/Printing.h"
#include "widgets/WindowParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
using Kind = CodeTableField::Kind;

const Operator& me() { return ProgramValues::current().CurrentOperator; }

// Picks a widget by field kind; a Check field carries its label on the box itself, and the return
// after the switch covers any kind outside the listed cases.
QWidget* makeEditor(const CodeTableField& field, QWidget* parent)
{
    switch (field.kind) {
    case Kind::Date:
        return WindowParts::dateEdit(field.column, parent);
    case Kind::Memo:
    case Kind::ShownMemo: {
        auto* memo = new QPlainTextEdit(parent);
        memo->setMaximumHeight(64);
        memo->setTabChangesFocus(true);
        memo->setReadOnly(field.kind == Kind::ShownMemo);
        return memo;
    }
    case Kind::Check:
        return new QCheckBox(field.label, parent);
    case Kind::Choice: {
        auto* combo = new QComboBox(parent);
        combo->addItems(field.choices);
        return combo;
    }
    case Kind::TypeLookup:
        return new QComboBox(parent);
    case Kind::Password: {
        auto* edit = new QLineEdit(parent);
        edit->setEchoMode(QLineEdit::Password);
        edit->setPlaceholderText(QStringLiteral("不修改请留空"));
        return edit;
    }
    case Kind::Shown: {
        auto* edit = new QLineEdit(parent);
        edit->setReadOnly(true);
        return edit;
    }
    case Kind::Text:
    case Kind::Number:
    case Kind::SignedNumber:
    case Kind::NumberText:
        return new QLineEdit(parent);
    }
    return new QLineEdit(parent);
}
} // namespace

TfrmBaseinfo::TfrmBaseinfo(TDM& dataModule, QWidget* parent) : QDialog(parent), m_dm(dataModule)
{
    m_page = CodeTablePages::forCode(m_scope.code());
    // Office register pages get a different object name, and only they show the export button.
    setObjectName(m_page && m_page->officeRegister ? QStringLiteral("TfrmBaseinfo1") : QStringLiteral("TfrmBaseinfo"));
    // Created before the page check, so the dataset exists even when the window only shows the
    // notice.
    m_dataset = std::make_unique<Dataset>(m_dm.db(), QStringLiteral("register"));
    if (!m_page) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("该模块没有对应的登记表。"), this));
        return;
    }
    m_editor = std::make_unique<CodeTableEditor>(*m_page, *m_dataset, [this] { toggleEditMode(); });
    m_model = new DatasetModel(*m_dataset, m_page->columns, this);
    m_grid = new DataGrid(m_model, this);
    m_grid->setObjectName(QStringLiteral("grid"));
    EditMode::setTag(m_grid, m_page->code);
    m_binder = new FieldBinder(*m_dataset, this);
    buildEntryBox();

    // The buttons must exist before the menu loop below, which looks each one up by caption.
    m_frame = new RegisterFrame(this, m_page->code);
    buildButtons();
    m_frame->place(m_grid, m_entryBox, RegisterFrame::EntryPlace::Below);
    m_frame->guardUnsavedChanges(*m_dataset);

    m_menu = new QMenu(this);
    const QList<QPair<QString, QString>> items{{QStringLiteral("新增"), QStringLiteral("Ctrl+A")},
                                               {QStringLiteral("编辑"), QStringLiteral("Ctrl+E")},
                                               {QStringLiteral("删除"), QStringLiteral("Ctrl+D")}};
    for (const auto& item : items) {
        QAction* action = m_menu->addAction(item.first);
        action->setShortcut(QKeySequence(item.second));
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        QPushButton* target = m_frame->button(item.first);
        // Shortcuts click the frame's buttons, and clicking a disabled button does nothing, so the
        // shortcuts follow the same enabled rules.
        connect(action, &QAction::triggered, target, &QPushButton::click);
    }
    m_menu->addSeparator();
    connect(m_menu->addAction(QStringLiteral("用Excel导出数据")), &QAction::triggered, this, [this] { exportList(); });
    m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_grid->view()->viewport()->mapToGlobal(at)); });

    // Loads the rows only after every editor is bound.
    Reported(m_editor->refresh());
    resize(860, 600);
}

TfrmBaseinfo::~TfrmBaseinfo()
{
    // The binder's leave hooks reach the editor; it goes before the editor and the dataset do.
    delete m_binder;
}

QPushButton* TfrmBaseinfo::button(const QString& caption) const { return m_frame ? m_frame->button(caption) : nullptr; }

QWidget* TfrmBaseinfo::editorOf(const QString& column) const
{
    // The Operators password box is not bound to the dataset, so it is found through m_password
    // rather than through the binder.
    if (m_page && column == OperatorColumn::Password && m_page->code == ModuleCode::Operators)
        return m_password;
    return m_binder ? m_binder->editorOf(column) : nullptr;
}

void TfrmBaseinfo::buildEntryBox()
{
    m_entryBox = new QGroupBox(m_page->title, this);
    m_entryBox->setObjectName(QStringLiteral("entryBox"));
    if (!m_page->entryAlwaysEnabled)
        EditMode::setTag(m_entryBox, m_page->code);
    auto* grid = new QGridLayout(m_entryBox);
    // More than six fields put three label-editor pairs on a row, otherwise two: seven fields use
    // six grid columns.
    const int pairsPerRow = m_page->fields.size() > 6 ? 3 : 2;
    int row = 0, slot = 0;
    QList<QWidget*> checks;
    for (const CodeTableField& field : m_page->fields) {
        QWidget* editor = makeEditor(field, m_entryBox);
        editor->setObjectName(field.column);
        QWidget* placed = editor;
        // Only the code field of pages that pick a unit gets the chooser button; the grid holds
        // the wrapper, while the binding below stays on the editor.
        if (m_page->picksUnit && field.column == QStringLiteral("code"))
            placed = withUnitPicker(editor);
        // Check boxes are collected here and placed after all other fields.
        if (field.kind == Kind::Check) {
            checks << editor;
        } else if (field.kind == Kind::Memo || field.kind == Kind::ShownMemo) {
            // A memo takes a whole row, so a half-filled row is closed first: with two pairs per
            // row, three text fields followed by a memo place the texts at rows 0, 0 and 1 and the
            // memo at row 2, spanning columns 1 to 3.
            if (slot != 0) {
                ++row;
                slot = 0;
            }
            grid->addWidget(new QLabel(field.label + QStringLiteral("："), m_entryBox), row, 0);
            grid->addWidget(editor, row, 1, 1, pairsPerRow * 2 - 1);
            ++row;
        } else {
            grid->addWidget(new QLabel(field.label + QStringLiteral("："), m_entryBox), row, slot * 2);
            grid->addWidget(placed, row, slot * 2 + 1);
            if (++slot == pairsPerRow) {
                slot = 0;
                ++row;
            }
        }
        switch (field.kind) {
        case Kind::Password:
            // The password box is kept aside and not bound, so its text reaches the editor only on
            // save.
            m_password = static_cast<QLineEdit*>(editor);
            break;
        case Kind::Number:
            m_binder->bindNumber(static_cast<QLineEdit*>(editor), field.column);
            m_binder->refuseNegative({{field.column, field.label}});
            break;
        case Kind::SignedNumber:
            m_binder->bindNumber(static_cast<QLineEdit*>(editor), field.column);
            break;
        case Kind::NumberText:
            m_binder->bindNumberText(static_cast<QLineEdit*>(editor), field.column);
            m_binder->refuseNegative({{field.column, field.label}});
            break;
        case Kind::TypeLookup:
            m_binder->bindLookup(static_cast<QComboBox*>(editor), field.column,
                                 CodeTableEditor::typeChoices(m_dm.db(), field.lookupKind));
            break;
        default:
            m_binder->bind(editor, field.column);
            break;
        }
    }
    if (!checks.isEmpty()) {
        if (slot != 0)
            ++row;
        auto* permissions = new QGridLayout;
        for (int i = 0; i < checks.size(); ++i)
            permissions->addWidget(checks[i], i / 5, i % 5);
        grid->addLayout(permissions, row, 0, 1, pairsPerRow * 2);
    }
    // Outside edit mode the box is disabled unless the page always accepts entry; only boxes
    // without that setting were tagged for EditMode.
    m_entryBox->setEnabled(m_page->entryAlwaysEnabled);
}

QWidget* TfrmBaseinfo::withUnitPicker(QWidget* editor)
{
    auto* box = new QWidget(m_entryBox);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    // The editor moves into the wrapper so it sits beside the button, and its object name stays
    // the column name.
    editor->setParent(box);
    auto* pick = new QPushButton(QStringLiteral("选"), box);
    pick->setObjectName(QStringLiteral("pickUnit"));
    // Not auto-default, so it does not become the dialog's default button when it has focus.
    pick->setAutoDefault(false);
    pick->setMaximumWidth(36);
    row->addWidget(editor);
    row->addWidget(pick);
    connect(pick, &QPushButton::clicked, this, [this] {
        TfrmSel_fw dialog(m_dm, this);
        dialog.exec();
        // Closing the chooser without a choice passes a default-constructed SelectedUnit to
        // unitPicked.
        const SelectedUnit unit = dialog.chosen().value_or(SelectedUnit{});
        m_editor->unitPicked(unit.id, unit.code, unit.office);
    });
    return box;
}

void TfrmBaseinfo::buildButtons()
{
    if (m_page->offsets)
        m_frame->addButton(QStringLiteral("订金对冲"), QStringLiteral("offset"),
                           [this] { Reported(m_editor->offsetDeposit(Messages::asker())); });
    if (!m_page->printButton.isEmpty()) {
        m_frame->addButton(m_page->printButton, QStringLiteral("print"), [this] {
            // Nothing is printed without a row, or for a row whose id is still null.
            if (m_dataset->isEmpty() || m_dataset->value(QStringLiteral("id")).isNull())
                return;
            Printing::print({m_page->printDocument, m_dataset->integer(QStringLiteral("id")),
                             {{QStringLiteral("memo_kdr"), me().name()}}},
                            this);
        });
    }
    if (m_page->lockable) {
        m_frame->addButton(QStringLiteral("数据加锁"), QStringLiteral("lock"), [this] { Reported(m_editor->lock(me())); });
        m_frame->addButton(QStringLiteral("数据解锁"), QStringLiteral("unlock"), [this] { Reported(m_editor->unlock(me())); });
    }
    // Optional buttons sit before the stretch and the standard ones after it.
    m_frame->addStretch();
    auto focusFirst = [this] {
        if (QWidget* first = m_binder->editorOf(m_page->firstField))
            first->setFocus();
    };
    m_frame->addButton(QStringLiteral("新增"), QStringLiteral("add"), [this, focusFirst] {
        // The password box is cleared before add or edit so that earlier text is not saved with
        // another row.
        if (m_password)
            m_password->clear();
        if (Reported(m_editor->add(me())))
            focusFirst();
    });
    m_frame->addButton(QStringLiteral("编辑"), QStringLiteral("edit"), [this, focusFirst] {
        if (m_password)
            m_password->clear();
        if (Reported(m_editor->edit(me())))
            focusFirst();
    });
    m_frame->addButton(QStringLiteral("删除"), QStringLiteral("delete"),
                       [this] { Reported(m_editor->remove(me(), Messages::asker())); });
    QPushButton* exportButton = m_frame->addButton(QStringLiteral("导出"), QStringLiteral("export"), [this] { exportList(); });
    exportButton->setVisible(m_page->officeRegister);
    m_frame->addButton(QStringLiteral("保存"), QStringLiteral("save"), [this] {
        // Number boxes are checked first, and a refusal stops the save.
        if (!Reported(m_binder->checkNumbers()))
            return;
        // The password text is cleared only after a successful save.
        if (Reported(m_editor->save(me(), m_password ? m_password->text() : QString())) && m_password)
            m_password->clear();
    })->setEnabled(false);
    m_frame->addButton(QStringLiteral("取消"), QStringLiteral("cancel"), [this] { m_editor->cancel(); })->setEnabled(false);
    // Refresh is hidden but still exists as a frame button.
    m_frame->addButton(QStringLiteral("刷新"), QStringLiteral("refresh"), [this] { Reported(m_editor->refresh()); })->hide();
}

void TfrmBaseinfo::exportList()
{
    // The export menu item stays even on pages that are not exportable, where it does nothing.
    if (m_page->exportable)
        ExportGrid(*m_model, this);
}

void TfrmBaseinfo::toggleEditMode()
{
    // Must run before syncMenu, which reads the add button's new state.
    ToggleEditMode(this, true);
    syncMenu();
}

void TfrmBaseinfo::syncMenu()
{
    // An enabled add button stands for browsing mode, and every menu action, export included,
    // follows it.
    const bool browsing = m_frame->button(QStringLiteral("新增"))->isEnabled();
    for (QAction* action : m_menu->actions())
        action->setEnabled(browsing);
}
