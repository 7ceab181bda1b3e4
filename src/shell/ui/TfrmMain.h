#pragma once

#include "widgets/HomePage.h"

#include <QHash>
#include <QMainWindow>

#include <functional>


class QAction;
class QLabel;
class QMdiArea;
class QToolBar;

// The frame of the program: toolbar, status bar, notice panel and the area the home page lives
// in. Every action goes through one dispatch.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    QAction* action(const QString& name) const { return m_actions.value(name); }
    QString statusText(int panel) const;
    void setStatusText(int panel, const QString& text);
    QMdiArea* workArea() const { return m_workArea; }

    // Runs the named action through the dispatch.
    void execute(const QString& actionName);
    void applyPermissions(const QHash<QString, bool>& enabled);
    void setHomePageFactory(HomePage::Factory factory) { m_homePageFactory = std::move(factory); }
    // Creates the home page the first time, refreshes its counters every later time.
    void refreshHomePage();
    HomePage* homePage() const { return m_homePage; }
    // The group of estates: its window and the upload shown when one is configured, its notice in
    // the panel along the bottom ("" when there is none or its server does not answer).
    void showGroup(bool configured, const QString& notice);
    QString noticeText() const;
    void setUpload(std::function<void()> upload) { m_upload = std::move(upload); }
    // Runs after every module window has closed.
    void setAfterEveryWindow(std::function<void()> after) { m_afterWindow = std::move(after); }
    // Runs as the window closes (the backup offered when the program ends).
    void setBeforeClose(std::function<void()> beforeClose) { m_beforeClose = std::move(beforeClose); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildActions();
    void buildToolBar();
    void buildStatusBar();

    QHash<QString, QAction*> m_actions;
    QList<QLabel*> m_panels;
    QMdiArea* m_workArea = nullptr;
    QLabel* m_notice = nullptr;
    void showHomePage();

    HomePage::Factory m_homePageFactory;
    HomePage* m_homePage = nullptr;
    QHash<QString, bool> m_permissions;
    std::function<void()> m_beforeClose;
    std::function<void()> m_upload;
    std::function<void()> m_afterWindow;
};
