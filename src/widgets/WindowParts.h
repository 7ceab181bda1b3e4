#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QDateEdit;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// Small pieces several windows are built from.
namespace WindowParts {

// A centred bold heading, `larger` points above the window's font.
QLabel* titleLabel(const QString& text, int larger, QWidget* parent);

// A date box with a calendar pop-up that can also show "no date" (a blank).
QDateEdit* dateEdit(const QString& name, QWidget* parent);

// A row of buttons pushed to the right; the buttons are named by their captions.
QHBoxLayout* buttonRow(QWidget* parent, const QStringList& captions, QList<QPushButton*>* buttons);

} // namespace WindowParts
