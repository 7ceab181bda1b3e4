/*
 * Declares the analysis dialog. Page values double as tab indices and as the size and index of
 * m_pages, which holds one PageParts per page. The public accessors give callers each page's
 * widgets, datasets and model.
 */
#pragma once

#include "data/DatasetModel.h"
#include "reports/ProfitAnalysis.h"
#include "runtime/ModuleCodeScope.h"

#include <QDialog>

#include <memory>

class DataGrid;
class Dataset;
class QChartView;
class QDateEdit;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;
class TDM;

// 盈利分析图解: the vacancy map of a month, the penalty, check-in and check-out charts, the current
// deposits, other income and expenses by type, and the tenants by enterprise type — each with
// its detail grid and export.
class Tfrm_ylfx : public QDialog {
    Q_OBJECT
public:
    // PageCount is not a page: it only sizes m_pages. The order of the other values must match the
    // order the tabs are built in.
    enum Page { Vacancy, Penalties, CheckIns, CheckOuts, Deposits, OtherIncome, Expenses, Tenants, PageCount };

    explicit Tfrm_ylfx(TDM& dataModule, QWidget* parent = nullptr);
    ~Tfrm_ylfx() override;

    QTabWidget* tabs() const { return m_tabs; }
    // Every page gets both datasets from addPage, so these dereferences hold for any Page below
    // PageCount.
    Dataset& rows(Page page) const { return *m_pages[page].rows; }
    Dataset& points(Page page) const { return *m_pages[page].points; }
    QChartView* chart(Page page) const { return m_pages[page].chart; }
    QDateEdit* fromBox(Page page) const { return m_pages[page].from; }
    QDateEdit* toBox(Page page) const { return m_pages[page].to; }
    QPushButton* searchButton(Page page) const { return m_pages[page].search; }
    QSpinBox* yearBox() const { return m_year; }
    QSpinBox* monthBox() const { return m_month; }
    QLineEdit* officeBox() const { return m_office; }
    DatasetModel* model(Page page) const { return m_pages[page].model; }

private:
    // The widget pointers are owned by their Qt parents, and the datasets are owned here. from and
    // to are null on Vacancy, Deposits and Tenants; search is null on Deposits and Tenants; chart
    // is null on Vacancy and Deposits.
    struct PageParts {
        QWidget* widget = nullptr;
        QHBoxLayout* filters = nullptr;
        QVBoxLayout* body = nullptr;
        QChartView* chart = nullptr;
        std::unique_ptr<Dataset> rows;
        std::unique_ptr<Dataset> points;
        DatasetModel* model = nullptr;
        DataGrid* grid = nullptr;
        QDateEdit* from = nullptr;
        QDateEdit* to = nullptr;
        QPushButton* search = nullptr;
    };

    PageParts& addPage(Page page, const QString& caption);
    void addDates(Page page, const QString& what);
    void addChart(Page page);
    void addGrid(Page page, QList<GridColumn> columns, const QString& note = {});
    void buildVacancyPage();
    void buildTenantsPage();
    void pageShown(int index);
    void buildVacancyMap();
    void runDated(Page page);
    void showTenants(ProfitAnalysis::Tenants which);
    void drawLine(Page page, const QString& title, const QString& valueAxis);
    void drawPie(Page page, const QString& title, const QString& labelColumn);

    // Declared first, so it is constructed before every other member and destroyed after them.
    ModuleCodeScope m_scope;
    TDM& m_dm;
    QTabWidget* m_tabs = nullptr;
    PageParts m_pages[PageCount];
    // These three belong only to the Vacancy page.
    QSpinBox* m_year = nullptr;
    QSpinBox* m_month = nullptr;
    QLineEdit* m_office = nullptr;
};
