#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class QDateEdit;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QDate;
class QWidget;

// Small pieces several windows are built from.
namespace WindowParts {

// A centred bold heading, `larger` points above the window's font.
QLabel* titleLabel(const QString& text, int larger, QWidget* parent);

// The input box of a register ("editorBox"), taking part in the edit mode of `tag`.
QGroupBox* editorBox(const QString& title, int tag);

// A date box with a calendar pop-up that can also show "no date" (a blank).
QDateEdit* dateEdit(const QString& name, QWidget* parent);

// A box a list is filtered by; it keeps room for a room number or a short name however narrow its window.
QLineEdit* filterEdit(const QString& name, QWidget* parent);

// A month chosen by a year box (2000 to 2050) and a month box (1 to 12), added to `row` after the
// label as "<label> [year] 年 [month] 月" and showing `shown`'s month (boxes named yearName and monthName).
struct MonthBoxes {
    QSpinBox* year;
    QSpinBox* month;
};
MonthBoxes monthBoxes(QHBoxLayout* row, QWidget* parent, const QString& label, const QDate& shown, const QString& yearName,
                      const QString& monthName);

// Shows a state in words, in green when it is good and in bold red when it is not.
void showState(QLabel* label, const QString& text, bool good);

// A row of buttons pushed to the right; the buttons are named by their captions.
QHBoxLayout* buttonRow(QWidget* parent, const QStringList& captions, QList<QPushButton*>* buttons);

// Large buttons that each run a main-window action, `perRow` to a row, named after their actions;
// `doors` holds (caption, action name) pairs.
QGridLayout* actionButtons(QWidget* parent, const QList<QPair<QString, QString>>& doors,
                           const std::function<void(const QString&)>& runAction, int perRow);

} // namespace WindowParts
