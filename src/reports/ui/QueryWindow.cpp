/*
 * Builds the shared frame of the query windows. The constructor makes the toolbar with the export
 * and query buttons and the empty filter box; a subclass then adds its own filters and buttons,
 * and finish must come last, since it adds the search button, creates the model and grid over the
 * window's Dataset, wires the context menu if one was made, lays everything out and runs the first
 * query. Every query goes through runQuery, which hands the subclass's query() result to Reported,
 * and subclasses load rows through fill.
 */
#include "reports/ui/QueryWindow.h"

#include "data/DataAccess.h"
#include "data/Dataset.h"
#include "framework/Messages.h"
#include "runtime/TDM.h"
#include "widgets/DataGrid.h"
#include "widgets/GridExport.h"
#include "widgets/WindowParts.h"

#include <QAbstractItemView>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

QueryWindow::QueryWindow(TDM& dataModule, const QString& objectName, const QString& title, QWidget* parent)
    : QDialog(parent), m_dm(dataModule), m_rows(std::make_unique<Dataset>(dataModule.db(), objectName))
{
    setObjectName(objectName);
    setWindowTitle(title);
    m_tools = new QToolBar(this);
    m_tools->setObjectName(QStringLiteral("toolbar"));
    m_tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_filterBox = new QGroupBox(QStringLiteral("查询条件"), this);
    m_filterBox->setObjectName(QStringLiteral("searchBox"));
    m_filters = new QHBoxLayout(m_filterBox);
    // The export lambda dereferences m_model, which exists only once finish has run.
    addToolButton(QStringLiteral("导出数据"), QStringLiteral("export"), [this] { ExportGrid(*m_model, this); });
    addToolButton(QStringLiteral("本期查询"), QStringLiteral("query"), [this] { runQuery(); });
}

QueryWindow::~QueryWindow() = default;

QString QueryWindow::caption(QLatin1String key) const { return m_dm.setting(key); }

QPushButton* QueryWindow::addToolButton(const QString& caption, const QString& name, std::function<void()> run)
{
    auto* button = new QPushButton(caption, m_tools);
    button->setObjectName(name);
    // Turning autoDefault off keeps the dialog from treating the button as its default, so Enter
    // in a filter field does not click it.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, std::move(run));
    m_tools->addWidget(button);
    return button;
}

QPushButton* QueryWindow::addToolAndMenuItem(const QString& caption, const QString& name, const std::function<void()>& run)
{
    // The menu is created on the first such item; whether it exists is what tells finish to give
    // the grid a context menu and the double-click shortcut.
    if (!m_menu)
        m_menu = new QMenu(this);
    QAction* item = m_menu->addAction(caption);
    item->setObjectName(name);
    connect(item, &QAction::triggered, this, run);
    return addToolButton(caption, name, run);
}

QDateEdit* QueryWindow::addDate(const QString& label, const QString& name, const QDate& shown)
{
    QDateEdit* date = WindowParts::dateEdit(name, m_filterBox);
    date->setDate(shown);
    m_filters->addWidget(new QLabel(label, m_filterBox));
    m_filters->addWidget(date);
    return date;
}

QLineEdit* QueryWindow::addText(const QString& label, const QString& name)
{
    QLineEdit* edit = WindowParts::filterEdit(name, m_filterBox);
    m_filters->addWidget(new QLabel(label, m_filterBox));
    m_filters->addWidget(edit);
    return edit;
}

QSpinBox* QueryWindow::addYear(const QString& label, const QString& name, int year)
{
    auto* spin = new QSpinBox(m_filterBox);
    spin->setObjectName(name);
    // QSpinBox clamps a year outside this range to the nearer end.
    spin->setRange(2000, 2050);
    spin->setValue(year);
    m_filters->addWidget(new QLabel(label, m_filterBox));
    m_filters->addWidget(spin);
    return spin;
}

QPair<QSpinBox*, QSpinBox*> QueryWindow::addMonth(const QString& label, const QString& prefix, const QDate& shown)
{
    // The year and month boxes go in their own row, named prefix plus Year and Month, so prefix
    // from gives fromYear and fromMonth.
    auto* row = new QHBoxLayout;
    const WindowParts::MonthBoxes boxes =
        WindowParts::monthBoxes(row, m_filterBox, label, shown, prefix + QStringLiteral("Year"), prefix + QStringLiteral("Month"));
    m_filters->addLayout(row);
    return {boxes.year, boxes.month};
}

void QueryWindow::finish(QList<GridColumn> columns)
{
    m_search = new QPushButton(QStringLiteral("查询显示"), m_filterBox);
    m_search->setObjectName(QStringLiteral("search"));
    m_search->setAutoDefault(false);
    connect(m_search, &QPushButton::clicked, this, [this] { runQuery(); });
    m_filters->addWidget(m_search);
    // The search button is added after all of the subclass's filters and the stretch last, so the
    // filters sit packed to the left with the search button at their end.
    m_filters->addStretch();
    m_model = new DatasetModel(*m_rows, std::move(columns), this);
    m_grid = new DataGrid(m_model, this);
    if (m_menu) {
        // The menu pops up at the click point, mapped from the viewport to screen coordinates.
        m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_grid->view(), &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) { m_menu->popup(m_grid->view()->viewport()->mapToGlobal(at)); });
        // A double-click on a row does what the menu's first item does (查看明细 and the like).
        connect(m_grid->view(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& row) {
            if (row.isValid() && !m_menu->actions().isEmpty())
                m_menu->actions().first()->trigger();
        });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tools);
    layout->addWidget(m_filterBox);
    layout->addWidget(m_grid, 1);
    resize(1320, 690);
    // The window therefore opens already holding the first query's result.
    runQuery();
}

void QueryWindow::runQuery() { Reported(query()); }

Status QueryWindow::fill(const SqlStatement& statement) { return OpenQuery(statement, *m_rows); }
