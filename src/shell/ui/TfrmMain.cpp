/*
 * Builds the main window: actions from TclassNameChange::actions stored by name in m_actions, a
 * toolbar and four status panels laid over them, and an MDI work area that holds the home page.
 * Module actions, their shortcuts and the home-page buttons all run through execute. execute asks
 * ModuleDispatch what a name means, then closes the program, shows the home page, only updates the
 * status text, or opens a module window. Callers supply the home-page factory and the upload,
 * after-window and before-close hooks. After login, applyPermissions and showGroup enable or
 * reveal actions.
 */
#include "shell/ui/TfrmMain.h"

#include "framework/Messages.h"
#include "runtime/ModuleCodes.h"
#include "runtime/ProgramValues.h"
#include "shell/ModuleDispatch.h"
#include "shell/OperatorPermissions.h"
#include "shell/TclassNameChange.h"
#include "widgets/HomePage.h"
#include "widgets/ModuleWindows.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
const QString Title = QStringLiteral("鹿鸣庐(厂房版)");
}

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent)
{
    // Registers a process-wide hook with ModuleWindows: after each module window, the home page's
    // data is refreshed first, then m_afterWindow runs. Both are checked when the hook fires, so
    // they may be set after construction.
    ModuleWindows::setAfterEveryWindow([this] {
        if (m_homePage)
            m_homePage->dataChanged();
        if (m_afterWindow)
            m_afterWindow();
    });
    setObjectName(QStringLiteral("TfrmMain"));
    setWindowTitle(Title);
    buildActions();
    buildToolBar();
    buildStatusBar();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_workArea = new QMdiArea(central);
    QLinearGradient background(0, 0, 0, 900);
    background.setColorAt(0, QColor(222, 234, 246));
    background.setColorAt(1, QColor(168, 196, 224));
    m_workArea->setBackground(background);
    m_notice = new QLabel(central);
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setStyleSheet(QStringLiteral("color: blue; font-weight: bold; padding: 2px;"));
    layout->addWidget(m_workArea, 1);
    layout->addWidget(m_notice);
    setCentralWidget(central);
    resize(1280, 690);
}

// Clears the hook registered in the constructor, so ModuleWindows cannot call into a destroyed
// window.
TfrmMain::~TfrmMain() { ModuleWindows::setAfterEveryWindow({}); }

void TfrmMain::buildActions()
{
    for (const ModuleAction& entry : TclassNameChange::actions()) {
        auto* action = new QAction(entry.caption, this);
        action->setObjectName(entry.name);
        if (!entry.shortcut.isEmpty())
            action->setShortcut(QKeySequence(entry.shortcut));
        const QString name = entry.name;
        connect(action, &QAction::triggered, this, [this, name] { execute(name); });
        // Adding the action to the window makes its shortcut work even when the action has no
        // toolbar button.
        addAction(action);
        m_actions.insert(entry.name, action);
    }
    // The group window's action stays hidden until showGroup reports that a group is configured.
    m_actions.value(QStringLiteral("act_hmd"))->setVisible(false);
    // The upload action does not come from the module list and never goes through execute; it
    // calls m_upload if one was set. It is stored in m_actions so the toolbar and showGroup can
    // reach it.
    auto* upload = new QAction(QStringLiteral("数据上传"), this);
    upload->setObjectName(QStringLiteral("act_upload"));
    upload->setVisible(false);
    connect(upload, &QAction::triggered, this, [this] {
        if (m_upload)
            m_upload();
    });
    m_actions.insert(upload->objectName(), upload);
}

void TfrmMain::showGroup(bool configured, const QString& notice)
{
    m_actions.value(QStringLiteral("act_hmd"))->setVisible(configured);
    m_actions.value(QStringLiteral("act_upload"))->setVisible(configured);
    m_notice->setText(notice);
}

QString TfrmMain::noticeText() const { return m_notice->text(); }

void TfrmMain::buildToolBar()
{
    QToolBar* bar = addToolBar(QStringLiteral("工具栏"));
    bar->setObjectName(QStringLiteral("toolbar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QFont large = bar->font();
    large.setPointSize(large.pointSize() + 2);
    bar->setFont(large);
    bar->setStyleSheet(QStringLiteral("QToolButton { padding: 8px 14px; }"));
    // An empty string in this list marks a separator. Every other name must exist in m_actions,
    // because the button lookup below uses the action it returns.
    const QStringList order{QStringLiteral("act_opr_edit"), QStringLiteral("act_change_pwd"), QString(),
                            QStringLiteral("act_kzt"),      QString(),
                            QStringLiteral("act_yb"),       QStringLiteral("act_qry_day"),
                            QStringLiteral("act_stat_mx"),  QString(),
                            QStringLiteral("act_qry1"),     QString(),
                            QStringLiteral("act_cwjz"),     QString(),
                            QStringLiteral("act_hmd"),      QStringLiteral("act_upload"), QString(),
                            QStringLiteral("act_close")};
    for (const QString& name : order) {
        if (name.isEmpty()) {
            bar->addSeparator();
            continue;
        }
        bar->addAction(m_actions.value(name));
        bar->widgetForAction(m_actions.value(name))->setObjectName(name + QStringLiteral("_button"));
    }
}

void TfrmMain::buildStatusBar()
{
    const QList<QPair<QString, int>> panels{{QStringLiteral("当前窗体："), 300},
                                            {QStringLiteral("操作员："), 150},
                                            {QStringLiteral("登录时间："), 250},
                                            {QStringLiteral("服务器："), 150}};
    for (int i = 0; i < panels.size(); ++i) {
        auto* label = new QLabel(panels[i].first, this);
        label->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        label->setMinimumWidth(panels[i].second);
        statusBar()->addWidget(label);
        m_panels << label;
    }
}

// Panels are numbered from 1, so panel 1 is m_panels[0]. A number outside 1 to 4 finds no label:
// statusText then returns an empty string and setStatusText does nothing.
QString TfrmMain::statusText(int panel) const { return m_panels.value(panel - 1) ? m_panels[panel - 1]->text() : QString(); }

void TfrmMain::setStatusText(int panel, const QString& text)
{
    if (QLabel* label = m_panels.value(panel - 1))
        label->setText(text);
}

void TfrmMain::execute(const QString& actionName)
{
    const ModuleDispatch::Step step = ModuleDispatch::dispatch(actionName);
    const bool opensWindow = step.outcome == ModuleDispatch::Outcome::OpenWindow ||
                             step.outcome == ModuleDispatch::Outcome::OpenWindowWithOwnCaption;
    // This check runs before anything else changes, so an unknown name, or a window code that
    // ModuleWindows cannot create, leaves the status bar as it was.
    if (step.outcome == ModuleDispatch::Outcome::NoSuchModule || (opensWindow && !ModuleWindows::has(step.code))) {
        // A module whose window this build does not have answers like an unknown one.
        ProgramValues::current().CurrentModuleCode = ModuleCode::None;
        Messages::current().info(ModuleCode::NoSuchModuleText);
        return;
    }
    // The current text is saved so it can be put back once a module window has run.
    const QString before = statusText(1);
    setStatusText(1, step.statusText);
    switch (step.outcome) {
    case ModuleDispatch::Outcome::CloseProgram:
        // Subwindows are closed first; close() then raises closeEvent, which runs the before-close
        // hook.
        m_workArea->closeAllSubWindows();
        close();
        return;
    case ModuleDispatch::Outcome::ShowHomePage:
        showHomePage();
        return;
    case ModuleDispatch::Outcome::StatusOnly:
    case ModuleDispatch::Outcome::NoSuchModule:
        return;
    case ModuleDispatch::Outcome::OpenWindow:
    case ModuleDispatch::Outcome::OpenWindowWithOwnCaption:
        break;
    }
    QDialog* window = ModuleWindows::create(step.code, this);
    const bool ownCaption = step.outcome == ModuleDispatch::Outcome::OpenWindowWithOwnCaption;
    // A window with its own caption gets an empty caption here; every other window gets the
    // current module caption from ProgramValues.
    ModuleWindows::ShowModule(window, ownCaption ? QString() : ProgramValues::current().CurrentModuleCaption, this);
    // The window is closed again: the status bar names what is in front now.
    setStatusText(1, before);
}

void TfrmMain::applyPermissions(const QHash<QString, bool>& enabled)
{
    m_permissions = enabled;
    for (const PermissionSwitch& permission : OperatorPermissions::switches()) {
        if (permission.onToolbar)
            m_actions.value(permission.target)->setEnabled(enabled.value(permission.target));
    }
    if (m_homePage)
        m_homePage->applyPermissions(enabled);
}

void TfrmMain::refreshHomePage()
{
    if (m_homePage) {
        m_homePage->refreshCounters();
        return;
    }
    if (!m_homePageFactory)
        return;
    // The home page is created only when first needed, through the factory, which receives execute
    // as the callback its buttons use.
    m_homePage = m_homePageFactory([this](const QString& action) { execute(action); });
    // The keys of the actions the home page's buttons run, written on the buttons.
    for (const QAction* action : std::as_const(m_actions)) {
        if (action->shortcut().isEmpty())
            continue;
        // findChildren matches object names, so only buttons whose object name equals the action's
        // caption are relabelled. For example, a caption X with shortcut F2 becomes X  (F2).
        for (QPushButton* button : m_homePage->findChildren<QPushButton*>(action->text())) {
            const QString key = action->shortcut().toString(QKeySequence::NativeText);
            button->setText(QStringLiteral("%1  (%2)").arg(action->text(), key));
            button->setToolTip(QStringLiteral("快捷键：%1").arg(key));
        }
    }
    QMdiSubWindow* frame = m_workArea->addSubWindow(m_homePage, Qt::FramelessWindowHint);
    // With delete-on-close off, closing the frame hides it instead of destroying the home page.
    // m_homePage therefore stays valid, and showHomePage can bring the page back.
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    frame->showMaximized();
}

void TfrmMain::showHomePage()
{
    if (!m_homePage)
        refreshHomePage();
    if (!m_homePage)
        return;
    m_homePage->parentWidget()->showMaximized();
    m_homePage->show();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // The current module is set to backup before the hook runs, so anything the hook opens sees
    // 数据备份 as the current module. The close is accepted whatever the hook does.
    ProgramValues::current().CurrentModuleCode = ModuleCode::Backup;
    ProgramValues::current().CurrentModuleCaption = QStringLiteral("数据备份");
    if (m_beforeClose)
        m_beforeClose();
    event->accept();
}
