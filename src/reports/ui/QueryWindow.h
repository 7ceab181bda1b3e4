#pragma once

#include "data/DatasetModel.h"
#include "framework/Result.h"
#include "runtime/ModuleCodeScope.h"

#include <QDialog>

#include <memory>

class DataGrid;
class Dataset;
class QDate;
class QDateEdit;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolBar;
class SqlStatement;
class TDM;

// The frame of the read-only query and statement windows: a toolbar ("导出数据", "本期查询" and
// the window's own), the "查询条件" box of filters with "查询显示", and the grid with its footers.
class QueryWindow : public QDialog {
    Q_OBJECT
public:
    ~QueryWindow() override;

    Dataset& rows() const { return *m_rows; }
    DataGrid* grid() const { return m_grid; }
    // The grid's context menu; null for a window that has none.
    QMenu* menu() const { return m_menu; }
    QPushButton* searchButton() const { return m_search; }
    // Runs the window's query; a refusal or failure is shown and the grid keeps what it showed.
    void runQuery();

protected:
    QueryWindow(TDM& dataModule, const QString& objectName, const QString& title, QWidget* parent);

    // The window's query: fills rows() or says why not.
    virtual Status query() = 0;

    QDateEdit* addDate(const QString& label, const QString& name, const QDate& shown);
    QLineEdit* addText(const QString& label, const QString& name);
    QSpinBox* addYear(const QString& label, const QString& name, int year);
    // A month as year and month boxes; returns the year box (the month box follows it).
    QPair<QSpinBox*, QSpinBox*> addMonth(const QString& label, const QString& prefix, const QDate& shown);
    QPushButton* addToolButton(const QString& caption, const QString& name, std::function<void()> run);
    // A tool button that is also an item of the grid's context menu.
    QPushButton* addToolAndMenuItem(const QString& caption, const QString& name, const std::function<void()>& run);
    // The grid's columns; then the window is laid out and the query runs.
    void finish(QList<GridColumn> columns);
    Status fill(const SqlStatement& statement);
    QString caption(QLatin1String key) const;

    TDM& m_dm;
    DatasetModel* m_model = nullptr;

private:
    ModuleCodeScope m_scope;
    std::unique_ptr<Dataset> m_rows;
    QToolBar* m_tools = nullptr;
    QHBoxLayout* m_filters = nullptr;
    QWidget* m_filterBox = nullptr;
    QPushButton* m_search = nullptr;
    DataGrid* m_grid = nullptr;
    QMenu* m_menu = nullptr;
};
