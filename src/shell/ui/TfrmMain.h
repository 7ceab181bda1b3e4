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
};
