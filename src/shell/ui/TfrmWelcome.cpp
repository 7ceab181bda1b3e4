/*
 * Builds the about dialog: a title label, one form row for each contact key read from the
 * settings, and a close button that accepts the dialog. Each value label is named after its
 * settings key, so the web-address row can be looked up again after the loop. That label is then
 * turned into a clickable link when the setting is not empty.
 */
#include "shell/ui/TfrmWelcome.h"

#include "runtime/Settings.h"
#include "widgets/WindowParts.h"

#include <QDesktopServices>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

TfrmWelcome::TfrmWelcome(const Settings& settings, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmWelcome"));
    setWindowTitle(QStringLiteral("关于..."));
    QLabel* title = WindowParts::titleLabel(QStringLiteral("鹿鸣庐(厂房版)V2012.02"), 6, this);

    auto* form = new QFormLayout;
    const QList<QPair<QString, QString>> rows{{QStringLiteral("公司："), QStringLiteral("comp")},
                                              {QStringLiteral("电话："), QStringLiteral("tel")},
                                              {QStringLiteral("电子邮件："), QStringLiteral("email")},
                                              {QStringLiteral("网址："), QStringLiteral("www")},
                                              {QStringLiteral("手机："), QStringLiteral("sj")}};
    for (const auto& row : rows) {
        auto* value = new QLabel(settings.value(row.second), this);
        value->setObjectName(row.second);
        form->addRow(row.first, value);
    }
    // findChild relies on the loop above having named one label "www". If that key leaves the row
    // list, this pointer is null and the next line dereferences it.
    auto* www = findChild<QLabel*>(QStringLiteral("www"));
    www->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    // The handler opens whatever link the label carries. fromUserInput also accepts an address
    // written without a scheme, such as a bare host name.
    connect(www, &QLabel::linkActivated, this, [](const QString& link) { QDesktopServices::openUrl(QUrl::fromUserInput(link)); });
    const QString address = settings.value(QStringLiteral("www"));
    // The address is HTML-escaped before it goes into both the href and the visible text, because
    // the anchor makes the label show rich text. With an empty setting, the label keeps the plain
    // value set in the loop.
    if (!address.isEmpty())
        www->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()));

    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("close"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addWidget(close, 0, Qt::AlignRight);
    setMinimumWidth(380);
}
