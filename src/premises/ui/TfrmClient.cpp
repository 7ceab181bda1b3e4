/*
 * Builds the tenant register window. One Dataset feeds both the grid's DatasetModel and a
 * FieldBinder that ties the entry-box widgets to its columns. A TenantEditor carries out add,
 * edit, retire, save and cancel, and calls back into toggleEditMode when the mode changes. A
 * RegisterFrame holds the search fields and buttons, and the grid's context menu clicks those same
 * buttons. The construction order matters: the binder has to exist before buildEditor binds
 * widgets to it, and the entry box has to exist before the frame places it.
 */
#include "premises/ui/TfrmClient.h"

#include "data/DataAccess.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "data/columns/TenantColumns.h"
#include "framework/Messages.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"
#include "widgets/DataGrid.h"
#include "widgets/EditMode.h"
#include "widgets/FieldBinder.h"
#include "widgets/GridExport.h"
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
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
constexpr int TenantModule = 13;
using F = GridColumn::Format;

} // namespace

TfrmClient::TfrmClient(TDM& dataModule, ActionRunner runAction, Pickers::TenantPicker readCard, WindowOpener openImport,
                       QWidget* parent)
    : QDialog(parent), m_dm(dataModule), m_runAction(std::move(runAction))
{
    setObjectName(QStringLiteral("TfrmClient"));
    m_tenants = std::make_unique<Dataset>(m_dm.db(), QStringLiteral("cdsClient"));
    // The callback handed to the editor reads m_frame and m_menu in toggleEditMode. It only has
    // valid targets once both have been built further down this constructor.
    m_editor = std::make_unique<TenantEditor>(*m_tenants, m_dm.setting(QStringLiteral("comp")), [this] { toggleEditMode(); },
                                              GroupBlacklist::lookupFor(m_dm.group()));
    // Only the first two columns carry Count footers, and only the first has a caption for its
    // footer.
    m_model = new DatasetModel(
        *m_tenants,
        {{QStringLiteral("name"), QStringLiteral("客户名称"), F::Text, GridColumn::Footer::Count, QStringLiteral("客户数：")},
         {QStringLiteral("unitcode"), QStringLiteral("房号"), F::Text, GridColumn::Footer::Count},
         {TenantColumn::Contact, QStringLiteral("联系人")},
         {TenantColumn::Phone, QStringLiteral("联系电话")},
         {TenantColumn::Sex, QStringLiteral("性别")},
         {TenantColumn::NativePlace, QStringLiteral("籍贯")},
         {TenantColumn::BirthDate, QStringLiteral("出生日期"), F::Date},
         {QStringLiteral("dxze"), QStringLiteral("企业类型")},
         {TenantColumn::Registered, QStringLiteral("登记时间"), F::Date},
         {TenantColumn::IdNumber, QStringLiteral("身份证号")},
         {TenantColumn::BankAccount, QStringLiteral("银行帐号")},
         {TenantColumn::Remarks, QStringLiteral("详细说明")}},
        this);
    m_grid = new DataGrid(m_model, this);
    // The same TenantModule tag is set on the entry box in buildEditor, so the grid and the box
    // are tagged alike for EditMode.
    EditMode::setTag(m_grid, TenantModule);
    // This must come before buildEditor, because every editor widget is bound through m_binder
    // there.
    m_binder = new FieldBinder(*m_tenants, this);

    m_frame = new RegisterFrame(this, TenantModule);
    // The order of these two fields is load-bearing: search() reads searchEdit(0) as the name and
    // searchEdit(1) as the identity number.
    m_frame->addSearchField(QStringLiteral("客户名称"));
    m_frame->addSearchField(QStringLiteral("身份证号"));
    // This creates m_box and m_type. The place() call and reloadEnterpriseTypes both depend on
    // them.
    buildEditor();

    m_frame->addSearchButton(QStringLiteral("查询显示"), QStringLiteral("search"), [this] { search(); });
    m_frame->addSearchButton(QStringLiteral("全部数据"), QStringLiteral("showAll"),
                             [this] { Reported(OpenQueryKeepingRow(TenantRegister::activeTenants(), *m_tenants)); });
    m_frame->addButton(QStringLiteral("导出"), QStringLiteral("export"), [this] { ExportGrid(*m_model, this); });
    // Once the import window returns, the list is requeried so that imported rows appear, keeping
    // the current row where it can.
    m_frame->addButton(QStringLiteral("客户资料批量导入"), QStringLiteral("import"), [this, openImport] {
        openImport(this);
        Reported(OpenQueryKeepingRow(TenantRegister::activeTenants(), *m_tenants));
    });
    // The type list is reloaded after the action runs, so any types added or renamed there show up
    // in the combo at once.
    m_frame->addButton(QStringLiteral("企业类型"), QStringLiteral("enterpriseTypes"), [this] {
        m_runAction(QStringLiteral("act_zhlx"));
        reloadEnterpriseTypes();
    });
    // The list is requeried with the current filters whether or not a card was saved. Only when
    // readCard returned a tenant does the cursor move to its id.
    m_frame->addButton(QStringLiteral("读身份证扫描卡"), QStringLiteral("readCard"), [this, readCard] {
        const auto saved = readCard(this);
        search();
        if (saved)
            m_tenants->locate(QStringLiteral("id"), saved->id);
    });
    m_frame->addStretch();
    // Enterprise types are refreshed before the edit begins, so the combo offers the current list.
    // On success, focus goes to the name editor.
    m_frame->addButton(QStringLiteral("新增"), QStringLiteral("add"), [this] {
        reloadEnterpriseTypes();
        if (Reported(m_editor->add()))
            m_binder->editorOf(TenantColumn::Name)->setFocus();
    });
    m_frame->addButton(QStringLiteral("编辑"), QStringLiteral("edit"), [this] {
        reloadEnterpriseTypes();
        if (Reported(m_editor->edit()))
            m_binder->editorOf(TenantColumn::Name)->setFocus();
    });
    // This button retires the tenant through the editor, which is given Messages::asker() for its
    // confirmation prompt.
    m_frame->addButton(QStringLiteral("删除"), QStringLiteral("delete"), [this] { Reported(m_editor->retire(Messages::asker())); });
    // Save and cancel start out disabled, since the window opens in browse mode. toggleEditMode
    // switches them along with the other buttons.
    m_frame->addButton(QStringLiteral("保存"), QStringLiteral("save"), [this] { Reported(m_editor->save(Messages::asker())); })->setEnabled(false);
    m_frame->addButton(QStringLiteral("取消"), QStringLiteral("cancel"), [this] { m_editor->cancel(); })->setEnabled(false);

    m_menu = new QMenu(this);
    // Each menu action clicks the frame button with the same caption, so the menu runs exactly the
    // button's handler. The captions here must match the ones used in addButton.
    for (const QString& caption : {QStringLiteral("新增"), QStringLiteral("编辑"), QStringLiteral("删除")})
        connect(m_menu->addAction(caption), &QAction::triggered, m_frame->button(caption), &QPushButton::click);
    m_menu->addSeparator();
    connect(m_menu->addAction(QStringLiteral("用Excel导出数据")), &QAction::triggered, this, [this] { ExportGrid(*m_model, this); });
    m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // With CustomContextMenu, the position arrives in viewport coordinates, so it is mapped from
    // the viewport to global coordinates for popup.
    connect(m_grid->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_grid->view()->viewport()->mapToGlobal(at)); });
    // The photo is redrawn whenever the current row moves.
    connect(m_tenants.get(), &Dataset::currentRowChanged, this, &TfrmClient::showPhoto);

    m_frame->place(m_grid, m_box, RegisterFrame::EntryPlace::Beside, 400);
    // This hooks the frame to the tenant dataset so unsaved edits are guarded.
    m_frame->guardUnsavedChanges(*m_tenants);
    // The initial load shows the active tenants.
    Reported(OpenQueryKeepingRow(TenantRegister::activeTenants(), *m_tenants));
    resize(1200, 680);
}

TfrmClient::~TfrmClient()
{
    // The binder's leave hook reaches the editor; it goes first.
    delete m_binder;
}

QWidget* TfrmClient::editorOf(const QString& column) const { return m_binder->editorOf(column); }

// Labels go in column 0 and editors in column 1, with `row` counting down the grid. The photo
// takes column 2. Each editor's objectName is its column name, and editorOf looks editors up
// through the binder by column.
void TfrmClient::buildEditor()
{
    m_box = new QGroupBox(QStringLiteral("客户资料输入框"), this);
    m_box->setObjectName(QStringLiteral("editorBox"));
    EditMode::setTag(m_box, TenantModule);
    auto* grid = new QGridLayout(m_box);
    // The first three text fields are name, contact and identity number, in that order.
    const QList<QPair<QString, QString>> texts{{QStringLiteral("客户名称"), QStringLiteral("name")},
                                               {QStringLiteral("联系人"), TenantColumn::Contact},
                                               {QStringLiteral("身份证号"), TenantColumn::IdNumber}};
    int row = 0;
    for (const auto& [label, column] : texts) {
        auto* edit = new QLineEdit(m_box);
        edit->setObjectName(column);
        m_binder->bind(edit, column);
        grid->addWidget(new QLabel(label + QStringLiteral("："), m_box), row, 0);
        grid->addWidget(edit, row++, 1);
    }
    // The sex combo offers only the two fixed values.
    auto* sex = new QComboBox(m_box);
    sex->setObjectName(TenantColumn::Sex);
    sex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    m_binder->bind(sex, TenantColumn::Sex);
    grid->addWidget(new QLabel(QStringLiteral("性别："), m_box), row, 0);
    grid->addWidget(sex, row++, 1);
    const QList<QPair<QString, QString>> more{{QStringLiteral("籍贯"), TenantColumn::NativePlace},
                                              {QStringLiteral("银行账号"), TenantColumn::BankAccount},
                                              {QStringLiteral("联系电话"), TenantColumn::Phone}};
    // The birth-date editor is made before the loop and placed inside it right after its first
    // entry. The resulting order is: native place, birth date, bank account, phone.
    QDateEdit* birth = WindowParts::dateEdit(TenantColumn::BirthDate, m_box);
    m_binder->bind(birth, TenantColumn::BirthDate);
    for (int i = 0; i < more.size(); ++i) {
        auto* edit = new QLineEdit(m_box);
        edit->setObjectName(more[i].second);
        m_binder->bind(edit, more[i].second);
        grid->addWidget(new QLabel(more[i].first + QStringLiteral("："), m_box), row, 0);
        grid->addWidget(edit, row++, 1);
        if (i == 0) {
            grid->addWidget(new QLabel(QStringLiteral("出生日期："), m_box), row, 0);
            grid->addWidget(birth, row++, 1);
        }
    }
    // The combo is filled by reloadEnterpriseTypes before bind, so the binder attaches to a list
    // that already holds the current types.
    m_type = new QComboBox(m_box);
    m_type->setObjectName(QStringLiteral("dxze"));
    m_type->setEditable(false);
    reloadEnterpriseTypes();
    m_binder->bind(m_type, QStringLiteral("dxze"));
    grid->addWidget(new QLabel(QStringLiteral("企业类型："), m_box), row, 0);
    grid->addWidget(m_type, row++, 1);
    QDateEdit* registered = WindowParts::dateEdit(TenantColumn::Registered, m_box);
    m_binder->bind(registered, TenantColumn::Registered);
    grid->addWidget(new QLabel(QStringLiteral("登记时间："), m_box), row, 0);
    grid->addWidget(registered, row++, 1);
    auto* memo = new QPlainTextEdit(m_box);
    memo->setObjectName(TenantColumn::Remarks);
    memo->setMaximumHeight(70);
    m_binder->bind(memo, TenantColumn::Remarks);
    grid->addWidget(new QLabel(QStringLiteral("详细说明："), m_box), row, 0);
    grid->addWidget(memo, row++, 1);
    // The upload checkbox exists only when the group is configured. It sits in column 1 with no
    // label.
    if (m_dm.group().configured()) {
        auto* uploaded = new QCheckBox(QStringLiteral("联系资料上传到联盟"), m_box);
        uploaded->setObjectName(TenantColumn::Uploaded);
        m_binder->bind(uploaded, TenantColumn::Uploaded);
        grid->addWidget(uploaded, row++, 1);
    }

    // The text "照片" shows until showPhoto sets a pixmap.
    m_photo = new QLabel(QStringLiteral("照片"), m_box);
    m_photo->setObjectName(QStringLiteral("photo"));
    m_photo->setFixedSize(102, 126);
    m_photo->setFrameShape(QFrame::Box);
    m_photo->setAlignment(Qt::AlignCenter);
    // The photo spans rows 0 to 4 in column 2, alongside the first five editors.
    grid->addWidget(m_photo, 0, 2, 5, 1, Qt::AlignTop);

    // Leaving the identity-number field hands control to the editor's idNumberLeft.
    m_binder->onLeave(TenantColumn::IdNumber, [this] { m_editor->idNumberLeft(); });
    // The box starts disabled, matching browse mode.
    m_box->setEnabled(false);
}

// This rebuilds the type combo from the database while keeping the chosen text. When that text is
// no longer listed, findText returns -1 and the combo ends up with no selection. On the first
// call, from buildEditor, the current text is empty.
void TfrmClient::reloadEnterpriseTypes()
{
    const QString current = m_type->currentText();
    // Blocking signals means the clear and refill emit no index-change signals, even though the
    // selection passes through empty.
    m_type->blockSignals(true);
    m_type->clear();
    m_type->addItems(TenantRegister::enterpriseTypes(m_dm.db()));
    m_type->setCurrentIndex(m_type->findText(current));
    m_type->blockSignals(false);
}

// After the shared toggle, the enabled state of the "新增" button stands for browse mode. For
// example, once add has started it is disabled, so all context-menu actions are disabled too.
void TfrmClient::toggleEditMode()
{
    ToggleEditMode(this, true);
    const bool browsing = m_frame->button(QStringLiteral("新增"))->isEnabled();
    for (QAction* action : m_menu->actions())
        action->setEnabled(browsing);
}

// The name and identity-number filters are passed in search-field order, and the current row is
// kept where it can be.
void TfrmClient::search()
{
    Reported(OpenQueryKeepingRow(TenantRegister::search(searchEdit(0)->text(), searchEdit(1)->text()), *m_tenants));
}

// The tp column is read as an image path. When it doesn't load, the pixmap is null and the method
// returns without touching the label.
void TfrmClient::showPhoto()
{
    const QPixmap photo(m_tenants->text(QStringLiteral("tp")));
    if (photo.isNull())
        return;
    // The picture is scaled into the label's fixed 102×126 area while keeping its aspect ratio.
    m_photo->setPixmap(photo.scaled(m_photo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
