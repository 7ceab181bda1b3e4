/*
 * A dialog that takes a collection date range and locks it in one run through BatchLock. The
 * progress bar's range is BatchLock::Steps, and the lock's callback moves the bar forward step by
 * step. OK runs lockRange on the UI thread, which ends with a success message or the error text
 * that BatchLock returned.
 */
#include "reports/ui/Tfrm_pljs.h"

#include "framework/Messages.h"
#include "reports/LedgerBuilder.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"

#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Each edit gets a calendar popup, an ISO-style display and an object name, so it can be looked up
// by name.
QDateEdit* dateEdit(const QDate& day, const QString& name, QWidget* parent)
{
    auto* edit = new QDateEdit(day, parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return edit;
}
} // namespace

Tfrm_pljs::Tfrm_pljs(TDM& dataModule, const QDate& from, const QDate& to, QWidget* parent)
    : QDialog(parent), m_dm(dataModule)
{
    setObjectName(QStringLiteral("Tfrm_pljs"));
    setWindowTitle(QStringLiteral("批量加锁处理"));
    m_from = dateEdit(from, QStringLiteral("from"), this);
    m_to = dateEdit(to, QStringLiteral("to"), this);
    m_progress = new QProgressBar(this);
    // The range matches BatchLock::Steps, so each step number the callback reports can be set on
    // the bar directly.
    m_progress->setRange(0, BatchLock::Steps);
    m_progress->setValue(0);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("收费开始日期："), m_from);
    form->addRow(QStringLiteral("收费结束日期："), m_to);
    auto* note = new QLabel(QStringLiteral("说明：批量加锁时，请保持电脑有电，否则可能导致数据处理不完整。"), this);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #a00000;"));

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("ok"));
    auto* quit = new QPushButton(QStringLiteral("退出"), this);
    quit->setObjectName(QStringLiteral("quit"));
    connect(ok, &QPushButton::clicked, this, &Tfrm_pljs::lockRange);
    connect(quit, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(quit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_progress);
    layout->addWidget(note);
    layout->addLayout(buttons);
    setMinimumWidth(360);
}

void Tfrm_pljs::lockRange()
{
    // Reset first, so a second run does not start from where the last one stopped.
    m_progress->setValue(0);
    QString error;
    // The lock runs on this thread. The callback sets the bar and then processes pending events,
    // so the bar repaints during the run. The current operator's name is passed as the operator,
    // and on failure BatchLock fills error.
    const bool done = BatchLock(m_dm.db()).lock(m_from->date(), m_to->date(), ProgramValues::current().CurrentOperator.name(),
                                                [this](int step) {
                                                    m_progress->setValue(step);
                                                    QApplication::processEvents();
                                                },
                                                &error);
    // A failed run puts the bar back to 0 and shows BatchLock's text. The success message appears
    // only when lock returned true.
    if (!done) {
        m_progress->setValue(0);
        Messages::current().warn(error);
        return;
    }
    Messages::current().info(QStringLiteral("批量加锁成功！"));
}
