/*
 * Collects the notice text to be printed on payment notices and stores it in ProgramValues when
 * the dialog closes. Both buttons, and any other close, go through done, so the stored value
 * always reflects the text as it was at closing.
 */
#include "billing/ui/TfrmPrint_Tz.h"

#include "runtime/ProgramValues.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPrint_Tz::TfrmPrint_Tz(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmPrint_Tz"));
    setWindowTitle(QStringLiteral("打印单据通知输入框"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("要在打印单上显示的通知内容："), this));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("notice"));
    layout->addWidget(m_text);
    auto* hint = new QLabel(QStringLiteral("说明：如果想在单据上面附加通知内容告诉各租户的话，请在这里输入通知内容。"), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* quit = new QPushButton(QStringLiteral("退出"), this);
    quit->setObjectName(QStringLiteral("quit"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(quit);
    layout->addLayout(buttons);
    resize(460, 260);
}

QString TfrmPrint_Tz::noticeFor(const QString& typed)
{
    // The text is trimmed only to test whether it is blank; the prefix is added to the text as
    // typed. For example, "  停水 " gives "公告：  停水 ", while "   " gives an empty string, so no
    // notice is printed.
    return typed.trimmed().isEmpty() ? QString() : QStringLiteral("公告：") + typed;
}

void TfrmPrint_Tz::done(int result)
{
    // done runs for accept and reject alike, so 确定, 退出 and closing the window all store the notice
    // before the dialog closes.
    ProgramValues::current().NoticeText = noticeFor(m_text->toPlainText());
    QDialog::done(result);
}
