#pragma once

#include "data/DatasetModel.h"
#include "reports/HomePageAlerts.h"
#include "widgets/HomePage.h"

#include <QHash>
#include <QList>

#include <functional>
#include <memory>

class DataGrid;
class Dataset;
class DatasetModel;
class QLabel;
class QPushButton;
class QTabWidget;
class Database;
class TDM;

// The home page: the business flow with five alert counters, a clock and the lunar date, the
// office buttons, and the pages of vacant units, alerts, this month's check-ins, reading
// reminders and rent increases, each rebuilt when it is selected.
class TfrmMain_tp : public HomePage {
    Q_OBJECT
public:
    enum Page { Flow = 0, Office, Vacant, Alerts, CheckIns, Readings, RentChanges, RentIncreases, Recommended };
    using ActionRunner = std::function<void(const QString& actionName)>;

    TfrmMain_tp(TDM& dataModule, ActionRunner runAction, QWidget* parent = nullptr);
    ~TfrmMain_tp() override;

    void refreshCounters() override;
    void dataChanged() override;
    void applyPermissions(const QHash<QString, bool>& enabled) override;

    QTabWidget* pages() const { return m_pages; }
    QString counterText(int counter) const;
    QPushButton* button(const QString& caption) const { return m_buttons.value(caption); }
    DataGrid* grid(const QString& name) const { return m_grids.value(name); }
    QString lunarText() const;

private:
    QWidget* buildFlowPage();
    QWidget* buildOfficePage();
    QWidget* gridPage(const QList<QPair<QString, QString>>& gridsWithTitles, const QStringList& notes = {});
    // The grid's rows come from the estate's database, or `on` another (the group's).
    DataGrid* addGrid(const QString& name, const QList<GridColumn>& columns, bool exportable, Database* on = nullptr);
    void showPage(int index);
    void openDataFolder();

    TDM& m_dm;
    ActionRunner m_runAction;
    HomePageAlerts m_alerts;
    QTabWidget* m_pages = nullptr;
    QList<QPushButton*> m_counters;
    QLabel* m_clock = nullptr;
    QLabel* m_lunar = nullptr;
    QHash<QString, QPushButton*> m_buttons;
    QHash<QString, DataGrid*> m_grids;
    QHash<QString, std::shared_ptr<Dataset>> m_datasets;
};
