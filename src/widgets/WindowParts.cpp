/*
 * Free factory functions that create and set up small widgets and layouts for windows. Widgets are
 * parented to the widget passed in, except editorBox's box, which has no parent. Returned layouts
 * have no parent either, so the caller must insert them into a layout. Buttons made here are never
 * auto-default, so Enter in a field presses none of them.
 */
#include "widgets/WindowParts.h"

#include "widgets/DateBox.h"
#include "widgets/EditMode.h"

#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace WindowParts {

QLabel* titleLabel(const QString& text, int larger, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    QFont big = title->font();
    // Grows from the font the label inherits: a 9-point font with larger set to 6 gives a 15-point
    // bold heading.
    big.setPointSize(big.pointSize() + larger);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    return title;
}

QDateEdit* dateEdit(const QString& name, QWidget* parent)
{
    auto* edit = new DateBox(parent);
    edit->setObjectName(name);
    return edit;
}

QLineEdit* filterEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // The minimum width is eight widths of one CJK character in the edit's own font, so it scales
    // with the font instead of being fixed pixels.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("汉")) * 8);
    return edit;
}

void showState(QLabel* label, const QString& text, bool good)
{
    label->setText(text);
    // Each call replaces the label's whole style sheet, so a good state fully clears an earlier
    // bold red.
    label->setStyleSheet(good ? QStringLiteral("color: #1b5e20;") : QStringLiteral("color: #c62828; font-weight: bold;"));
}

QHBoxLayout* buttonRow(QWidget* parent, const QStringList& captions, QList<QPushButton*>* buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (const QString& caption : captions) {
        auto* button = new QPushButton(caption, parent);
        button->setAutoDefault(false);
        row->addWidget(button);
        buttons->append(button);
    }
    return row;
}

QGroupBox* editorBox(const QString& title, int tag)
{
    // Without a parent, the box only gets one when the caller adds it to a layout.
    auto* box = new QGroupBox(title);
    box->setObjectName(QStringLiteral("editorBox"));
    EditMode::setTag(box, tag);
    return box;
}

QGridLayout* actionButtons(QWidget* parent, const QList<QPair<QString, QString>>& doors,
                           const std::function<void(const QString&)>& runAction, int perRow)
{
    auto* grid = new QGridLayout;
    for (int n = 0; n < doors.size(); ++n) {
        auto* button = new QPushButton(doors[n].first, parent);
        button->setObjectName(doors[n].second);
        button->setMinimumSize(170, 44);
        button->setAutoDefault(false);
        // The action name and runAction are both copied into the lambda, so the caller's function
        // need not outlive the buttons.
        QObject::connect(button, &QPushButton::clicked, parent, [runAction, name = doors[n].second] { runAction(name); });
        // Row-major placement: with perRow 3, the fifth door (n = 4) goes to row 1, column 1.
        // perRow must be positive.
        grid->addWidget(button, n / perRow, n % perRow);
    }
    return grid;
}

} // namespace WindowParts

WindowParts::MonthBoxes WindowParts::monthBoxes(QHBoxLayout* row, QWidget* parent, const QString& label, const QDate& shown,
                                                const QString& yearName, const QString& monthName)
{
    // Both spin boxes are created before their ranges are set, so each value is set only after its
    // range admits it.
    MonthBoxes boxes{new QSpinBox(parent), new QSpinBox(parent)};
    boxes.year->setObjectName(yearName);
    boxes.year->setRange(2000, 2050);
    boxes.year->setValue(shown.year());
    boxes.month->setObjectName(monthName);
    boxes.month->setRange(1, 12);
    boxes.month->setValue(shown.month());
    row->addWidget(new QLabel(label, parent));
    row->addWidget(boxes.year);
    row->addWidget(new QLabel(QStringLiteral("年"), parent));
    row->addWidget(boxes.month);
    row->addWidget(new QLabel(QStringLiteral("月"), parent));
    return boxes;
}
