#include "widgets/WindowParts.h"

#include "widgets/DateBox.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace WindowParts {

QLabel* titleLabel(const QString& text, int larger, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    QFont big = title->font();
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

} // namespace WindowParts
