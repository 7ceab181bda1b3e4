#pragma once

#include "premises/WorkFlow.h"
#include "runtime/ModuleCodeScope.h"

#include <QDialog>

#include <memory>

class Dataset;
class DatasetModel;
class FieldBinder;
class QPushButton;
class TDM;

// The list of work to mark, the work's text read-only, the boxes written with the mark, and the
// buttons that set and clear it.
class WorkFlowWindow : public QDialog {
    Q_OBJECT
public:
    struct Setup {
        QString objectName, title;
        const WorkFlow::Flow* flow;
        QString workBox, markBox;           // the boxes' titles
        QString markCaption, unmarkCaption; // the buttons
        QString who, when, result;          // the captions of the columns on the list and in the box
    };
    ~WorkFlowWindow() override;

    Dataset& rows() const { return *m_rows; }
    QPushButton* markButton() const { return m_mark; }
    QPushButton* unmarkButton() const { return m_unmark; }

protected:
    WorkFlowWindow(TDM& dataModule, const Setup& setup, QWidget* parent);

private:
    ModuleCodeScope m_scope;
    std::unique_ptr<Dataset> m_rows;
    DatasetModel* m_model = nullptr;
    FieldBinder* m_binder = nullptr;
    QPushButton* m_mark = nullptr;
    QPushButton* m_unmark = nullptr;
};

// 工作审批: approves the staff's work requests.
class TfrmTscl1 : public WorkFlowWindow {
    Q_OBJECT
public:
    explicit TfrmTscl1(TDM& dataModule, QWidget* parent = nullptr);
};

// 员工查看任务: staff mark the leaders' tasks carried out.
class TfrmTscl2 : public WorkFlowWindow {
    Q_OBJECT
public:
    explicit TfrmTscl2(TDM& dataModule, QWidget* parent = nullptr);
};
