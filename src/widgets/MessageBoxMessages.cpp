/*
 * Shows the Messages calls as modal QMessageBox dialogs. Each method passes an icon, buttons and a
 * default button to run, which builds the box with makeBox and returns the button that was
 * clicked. makeBox parents the box to the active window and widens it with a spacer so the title
 * fits.
 */
#include "widgets/MessageBoxMessages.h"

#include <QApplication>
#include <QGridLayout>
#include <QSpacerItem>

namespace {
// Room for the caption, the window icon and the title bar's buttons, so that a short message does
// not make a box too narrow for its own title.
int titleRoom()
{
    QFont title = QApplication::font();
    title.setPointSizeF(title.pointSizeF() * 1.2);
    // Measures the caption in the application font scaled by 1.2, then adds 200 pixels for the
    // icon and the title bar buttons.
    return QFontMetrics(title).horizontalAdvance(MessageBoxMessages::Caption) + 200;
}

QMessageBox::StandardButton run(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton preferred)
{
    auto box = MessageBoxMessages::makeBox(icon, text, buttons, preferred);
    // exec returns the standard button that was pressed, so the cast gives back the button.
    return static_cast<QMessageBox::StandardButton>(box->exec());
}
} // namespace

std::unique_ptr<QMessageBox> MessageBoxMessages::makeBox(QMessageBox::Icon icon, const QString& text,
                                                         QMessageBox::StandardButtons buttons,
                                                         QMessageBox::StandardButton preferred)
{
    auto box = std::make_unique<QMessageBox>(icon, Caption, text, buttons, QApplication::activeWindow());
    box->setDefaultButton(preferred);
    // QMessageBox lays out its contents in a QGridLayout. A spacer in a new last row, spanning all
    // columns, sets a minimum width without adding height; any other layout leaves the box as it
    // is.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(titleRoom(), 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    return box;
}

void MessageBoxMessages::info(const QString& text)
{
    run(QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

void MessageBoxMessages::warn(const QString& text) { run(QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok); }

bool MessageBoxMessages::ask(const QString& text)
{
    // No is the default, so pressing Enter declines.
    return run(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

bool MessageBoxMessages::okCancel(const QString& text)
{
    // Cancel is the default, so pressing Enter does not go ahead.
    return run(QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

Messages::Answer MessageBoxMessages::yesNoCancel(const QString& text)
{
    switch (run(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Anything other than Yes or No counts as Cancel.
    default:
        return Answer::Cancel;
    }
}
