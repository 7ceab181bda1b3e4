/*
 * Base dialog for picking one row. It builds a search box per label and a grid over its own
 * Dataset, plus buttons that reload the rows either through the Search callback or with the all
 * statement. Subclasses supply choose(), reached from a double click and from the choose button.
 */
#include "premises/ui/SelectionDialog.h"

#include "data/DataAccess.h"
#include "data/Dataset.h"
#include "framework/Messages.h"
#include "runtime/TDM.h"
#include "widgets/DataGrid.h"
#include "widgets/WindowParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

SelectionDialog::SelectionDialog(TDM& dataModule, const QString& title, const QList<GridColumn>& columns,
                                 const QStringList& searchLabels, Search search, SqlStatement all, QWidget* parent)
    : QDialog(parent), m_rows(std::make_unique<Dataset>(dataModule.db(), QStringLiteral("choices")))
{
    setWindowTitle(title);
    auto* grid = new DataGrid(new DatasetModel(*m_rows, columns, this), this);
    // choose is virtual and is only reached after construction, when the subclass is complete.
    connect(grid->view(), &QTableView::doubleClicked, this, [this] { choose(); });

    auto* searchRow = new QHBoxLayout;
    for (const QString& label : searchLabels) {
        // Names come from the count so far: search0, search1 and so on, in label order.
        QLineEdit* edit = WindowParts::filterEdit(QStringLiteral("search%1").arg(m_search.size()), this);
        searchRow->addWidget(new QLabel(label + QStringLiteral("："), this));
        searchRow->addWidget(edit);
        m_search << edit;
    }
    auto* find = new QPushButton(QStringLiteral("查询显示"), this);
    auto* showAll = new QPushButton(QStringLiteral("全部数据"), this);
    find->setObjectName(QStringLiteral("search"));
    showAll->setObjectName(QStringLiteral("showAll"));
    // Texts reach search in the same order as the labels, and the result replaces the listed rows.
    connect(find, &QPushButton::clicked, this, [this, search] {
        QStringList texts;
        for (QLineEdit* edit : std::as_const(m_search))
            texts << edit->text();
        Reported(OpenQuery(search(texts), *m_rows));
    });
    connect(showAll, &QPushButton::clicked, this, [this, all] { Reported(OpenQuery(all, *m_rows)); });
    searchRow->addWidget(find);
    searchRow->addWidget(showAll);

    QList<QPushButton*> choices;
    QHBoxLayout* buttons = WindowParts::buttonRow(this, {QStringLiteral("选择"), QStringLiteral("返回")}, &choices);
    choices[0]->setObjectName(QStringLiteral("choose"));
    choices[1]->setObjectName(QStringLiteral("back"));
    connect(choices[0], &QPushButton::clicked, this, [this] { choose(); });
    connect(choices[1], &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    // The list opens showing every row before any search.
    Reported(OpenQuery(all, *m_rows));
}

SelectionDialog::~SelectionDialog() = default;
