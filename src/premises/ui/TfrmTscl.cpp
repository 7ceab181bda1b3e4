/*
 * Builds the window shared by approval and execution. It holds a grid over the flow's rows, a
 * read-only box showing the current row's work, an editable box for who, when and the result, and
 * mark, unmark and export buttons. FieldBinder ties every box to a column of m_rows, and the mark
 * buttons send the typed note to WorkFlow::mark. TfrmTscl1 and TfrmTscl2 differ only in the Setup
 * they pass.
 */
#include "premises/ui/TfrmTscl.h"

#include "data/DataAccess.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "framework/Messages.h"
#include "runtime/TDM.h"
#include "widgets/DataGrid.h"
#include "widgets/FieldBinder.h"
#include "widgets/GridExport.h"
#include "widgets/WindowParts.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using F = GridColumn::Format;
} // namespace

WorkFlowWindow::WorkFlowWindow(TDM& dataModule, const Setup& setup, QWidget* parent)
    : QDialog(parent), m_rows(std::make_unique<Dataset>(dataModule.db(), setup.objectName))
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.title);
    // Only the Approval flow gets approval captions; any other flow pointer gets the task
    // captions.
    const bool approval = setup.flow == &WorkFlow::Approval;
    m_model = new DatasetModel(*m_rows,
                               {{QStringLiteral("code"), approval ? QStringLiteral("工作标题") : QStringLiteral("任务标题"), F::Text,
                                 GridColumn::Footer::Count, QStringLiteral("记录数：")},
                                {QStringLiteral("name"), approval ? QStringLiteral("起草人") : QStringLiteral("领导")},
                                {QStringLiteral("expand9"), QStringLiteral("登记日期"), F::Date},
                                {QStringLiteral("expand2"), approval ? QStringLiteral("请示领导") : QStringLiteral("任务执行人")},
                                {QStringLiteral("expand11"), approval ? QStringLiteral("已审批") : QStringLiteral("已执行"), F::Check}},
                               this);
    auto* grid = new DataGrid(m_model, this);
    m_binder = new FieldBinder(*m_rows, this);

    auto* work = new QGroupBox(setup.workBox, this);
    work->setObjectName(QStringLiteral("workBox"));
    auto* workForm = new QFormLayout(work);
    // Captions are UTF-8 literals, hence fromUtf8. Column names are plain ASCII and also serve as
    // each box's object name.
    for (const auto& [label, column] : {std::pair{approval ? "工作标题：" : "任务标题：", "code"},
                                        std::pair{approval ? "起草人：" : "领导：", "name"}, std::pair{"登记日期：", "expand9"}}) {
        auto* shown = new QLineEdit(work);
        shown->setObjectName(QString::fromLatin1(column));
        shown->setReadOnly(true);
        m_binder->bind(shown, QString::fromLatin1(column));
        workForm->addRow(QString::fromUtf8(label), shown);
    }
    auto* text = new QPlainTextEdit(work);
    text->setObjectName(QStringLiteral("memo1"));
    text->setReadOnly(true);
    m_binder->bind(text, QStringLiteral("memo1"));
    workForm->addRow(approval ? QStringLiteral("工作内容：") : QStringLiteral("任务内容："), text);

    auto* mark = new QGroupBox(setup.markBox, this);
    mark->setObjectName(QStringLiteral("markBox"));
    auto* markForm = new QFormLayout(mark);
    auto* who = new QLineEdit(mark);
    who->setObjectName(QStringLiteral("expand1"));
    m_binder->bind(who, QStringLiteral("expand1"));
    QDateEdit* when = WindowParts::dateEdit(QStringLiteral("expand10"), mark);
    m_binder->bind(when, QStringLiteral("expand10"));
    auto* result = new QPlainTextEdit(mark);
    result->setObjectName(QStringLiteral("memo2"));
    m_binder->bind(result, QStringLiteral("memo2"));
    markForm->addRow(setup.who, who);
    markForm->addRow(setup.when, when);
    markForm->addRow(setup.result, result);

    QList<QPushButton*> buttons;
    // buttonRow returns the buttons in caption order, so indices 0, 1 and 2 are mark, unmark and
    // export.
    QHBoxLayout* bar = WindowParts::buttonRow(this, {setup.markCaption, setup.unmarkCaption, QStringLiteral("导出")}, &buttons);
    m_mark = buttons[0];
    m_unmark = buttons[1];
    m_mark->setObjectName(QStringLiteral("mark"));
    m_unmark->setObjectName(QStringLiteral("unmark"));
    buttons[2]->setObjectName(QStringLiteral("export"));
    const WorkFlow::Flow* flow = setup.flow;
    // The boxes show the row; what is typed into them is saved with the mark.
    const auto note = [who, when, result] { return WorkFlow::Note{who->text(), when->date(), result->toPlainText()}; };
    // note() reads the three boxes at click time, not when the window is built. true sets the
    // mark, false clears it, and the result goes to Reported.
    connect(m_mark, &QPushButton::clicked, this, [this, flow, note] { Reported(WorkFlow::mark(*m_rows, *flow, true, note())); });
    connect(m_unmark, &QPushButton::clicked, this, [this, flow, note] { Reported(WorkFlow::mark(*m_rows, *flow, false, note())); });
    connect(buttons[2], &QPushButton::clicked, this, [this] { ExportGrid(*m_model, this); });

    auto* boxes = new QVBoxLayout;
    boxes->addWidget(work);
    boxes->addWidget(mark);
    auto* middle = new QHBoxLayout;
    middle->addWidget(grid, 3);
    middle->addLayout(boxes, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(middle);
    layout->addLayout(bar);
    // The query opens last, after every box has been bound and laid out.
    Reported(OpenQuery(WorkFlow::rows(*flow), *m_rows));
    resize(1100, 600);
}

// m_binder is a child of this dialog, so otherwise the QDialog base would delete it. That happens
// after the unique_ptr member has destroyed the Dataset it is bound to. Deleting it here removes
// it while m_rows still exists.
WorkFlowWindow::~WorkFlowWindow() { delete m_binder; }

// The Setup fields in order are the object name and title, then the flow, then the work and mark
// box titles. Next come the mark and unmark captions, then the who, when and result captions of
// the mark box.
TfrmTscl1::TfrmTscl1(TDM& dataModule, QWidget* parent)
    : WorkFlowWindow(dataModule,
                     {QStringLiteral("TfrmTscl1"), QStringLiteral("工作审批"), &WorkFlow::Approval, QStringLiteral("工作情况信息框"),
                      QStringLiteral("工作情况审批处理"), QStringLiteral("审批"), QStringLiteral("取消审批"), QStringLiteral("审批人："),
                      QStringLiteral("审批日期："), QStringLiteral("审批结果：")},
                     parent)
{
}

// The Execution flow: 确定 marks a task carried out and 取消执行 clears it.
TfrmTscl2::TfrmTscl2(TDM& dataModule, QWidget* parent)
    : WorkFlowWindow(dataModule,
                     {QStringLiteral("TfrmTscl2"), QStringLiteral("员工查看任务"), &WorkFlow::Execution, QStringLiteral("员工任务信息框"),
                      QStringLiteral("任务执行情况录入"), QStringLiteral("确定"), QStringLiteral("取消执行"), QStringLiteral("执行人："),
                      QStringLiteral("执行日期："), QStringLiteral("执行结果：")},
                     parent)
{
}
