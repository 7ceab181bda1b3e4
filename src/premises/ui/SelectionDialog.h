#pragma once

#include "data/DatasetModel.h"
#include "data/SqlStatement.h"

#include <QDialog>

#include <functional>
#include <memory>

class Dataset;
class QLineEdit;
class TDM;

// A dialog that picks one row: search boxes with "查询显示" and "全部数据", the list, and "选择"
// (also a double click) and "返回". What a choice hands back is the subclass's.
class SelectionDialog : public QDialog {
    Q_OBJECT
public:
    using Search = std::function<SqlStatement(const QStringList& texts)>;

    SelectionDialog(TDM& dataModule, const QString& title, const QList<GridColumn>& columns,
                    const QStringList& searchLabels, Search search, SqlStatement all, QWidget* parent);
    ~SelectionDialog() override;

    Dataset& rows() const { return *m_rows; }
    QLineEdit* searchEdit(int index) const { return m_search.value(index); }
    // Hands the current row to the opener and closes; nothing with an empty list.
    virtual void choose() = 0;

private:
    std::unique_ptr<Dataset> m_rows;
    QList<QLineEdit*> m_search;
};
