#include "widgets/MessageBoxMessages.h"

#include <QApplication>
#include <QMessageBox>

QWidget* MessageBoxMessages::parentWindow() { return QApplication::activeWindow(); }

void MessageBoxMessages::info(const QString& text)
{
    QMessageBox::information(parentWindow(), Caption, text);
}

void MessageBoxMessages::warn(const QString& text) { QMessageBox::warning(parentWindow(), Caption, text); }

bool MessageBoxMessages::ask(const QString& text)
{
    return QMessageBox::question(parentWindow(), Caption, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

bool MessageBoxMessages::okCancel(const QString& text)
{
    return QMessageBox::question(parentWindow(), Caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Ok;
}

Messages::Answer MessageBoxMessages::yesNoCancel(const QString& text)
{
    switch (QMessageBox::question(parentWindow(), Caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}
