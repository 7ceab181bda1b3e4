#pragma once

#include "data/DatasetModel.h"
#include "data/Operator.h"
#include "framework/Result.h"
#include "runtime/ModuleCodeScope.h"

#include <QDialog>

#include <memory>

class DataGrid;
class Dataset;
class FieldBinder;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class RegisterFrame;
class SqlStatement;
class TDM;

// The shape of the windows that correct money already taken (collected bills, check-outs,
// supplementary payments): a search row, the read-only list, the record's input box beside it, and
// 编辑 / 保存 / 取消 / 删除 / 导出 with a pop-up menu for editing, deleting and record locks. Every
// saved correction and every deletion writes its operation-log row with the change.
class CorrectionWindow : public QDialog {
    Q_OBJECT
public:
    struct Setup {
        QString objectName;
        QString title;
        int module = 0;
        QString amountColumn;   // the amount written out in words (dxze) on save
        QString deleteQuestion; // asked before a deletion
        QList<GridColumn> columns;
        QString editItem = QStringLiteral("编辑数据"); // the pop-up menu's items
        QString exportItem = QStringLiteral("用Excel导出数据");
    };

    ~CorrectionWindow() override;

    Dataset& records() const { return *m_records; }
    QPushButton* button(const QString& caption) const;
    QWidget* editorOf(const QString& column) const;
    QGroupBox* editorBox() const { return m_box; }
    QMenu* menu() const { return m_menu; }
    // Fills the list; a failure is shown and the list stays as it was.
    void list(const SqlStatement& statement);

protected:
    CorrectionWindow(TDM& dataModule, Setup setup, QWidget* parent);

    // Builds what the window shows: the search row and the input box (editorBox() names it) are
    // the window's own; then the bar, the menu and the layout.
    void finish(QGroupBox* box, int entryWidth);
    QGroupBox* newEditorBox(const QString& title);
    // A box showing a column, or a number box that checks its text when left.
    QLineEdit* shownBox(QWidget* parent, const QString& column);
    QLineEdit* amountBox(QWidget* parent, const QString& column);
    // Saves the record in edit state with its log row; a window whose record moves other money
    // saves it its own way.
    virtual Status saveCorrection(Dataset& records, const Operator& who);
    // The n-th label and editor of a grid, `perRow` pairs to a row.
    static void placePair(QGridLayout* grid, int n, int perRow, const QString& label, QWidget* editor);

    TDM& m_dm;
    DatasetModel* m_model = nullptr;
    FieldBinder* m_binder = nullptr;
    RegisterFrame* m_frame = nullptr;

private:
    void edit();
    void save();
    void cancel();
    void remove();
    void setEditing(bool editing);

    ModuleCodeScope m_scope;
    Setup m_setup;
    std::unique_ptr<Dataset> m_records;
    DataGrid* m_grid = nullptr;
    QGroupBox* m_box = nullptr;
    QMenu* m_menu = nullptr;
};
