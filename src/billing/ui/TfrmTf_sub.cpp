/*
 * Builds the dialog that takes each meter's final reading at check-out. Each slot shows a final
 * box and a previous box, both starting at the last reading, laid out in columns of five slots. 确定
 * passes the raw texts to CheckOut::finalMeters, which prices them; only on success are the priced
 * meters kept in m_meters and the dialog accepted.
 */
#include "billing/ui/TfrmTf_sub.h"

#include "framework/Messages.h"
#include "widgets/WindowParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmTf_sub::TfrmTf_sub(Database& db, const SelectedUnit& unit, const CheckOut::LastReading& last,
                       std::function<QString(int)> meterName, QWidget* parent)
    : QDialog(parent), m_db(db), m_unit(unit.id), m_last(last), m_meterName(std::move(meterName))
{
    setObjectName(QStringLiteral("TfrmTf_sub"));
    setWindowTitle(QStringLiteral("退房水电刻度录入"));
    auto* layout = new QVBoxLayout(this);
    auto* head = new QLabel(QStringLiteral("房号：%1        最后抄表时间：%2").arg(unit.code, last.readOn.toString(QStringLiteral("yyyy-MM-dd"))),
                            this);
    head->setObjectName(QStringLiteral("head"));
    layout->addWidget(head);
    auto* grid = new QGridLayout;
    for (int slot = 0; slot < CheckOut::MeterCount; ++slot) {
        // Slots fill five rows and then move four grid columns right: slot 7 goes to row 2, grid
        // columns 4 to 7.
        const int row = slot % 5;
        const int column = (slot / 5) * 4;
        // The 'g' format with 12 significant digits writes a reading such as 1234.5 as 1234.5,
        // with no trailing zeros.
        const QString start = QString::number(last.readings[slot], 'g', 12);
        m_final[slot] = new QLineEdit(start, this);
        m_final[slot]->setObjectName(QStringLiteral("final%1").arg(slot));
        // The previous reading can be edited too; it starts equal to the final box and only its
        // tint sets it apart.
        m_previous[slot] = new QLineEdit(start, this);
        m_previous[slot]->setObjectName(QStringLiteral("previous%1").arg(slot));
        m_previous[slot]->setStyleSheet(QStringLiteral("QLineEdit { background: #fff8dc; }"));
        for (QLineEdit* box : {m_final[slot], m_previous[slot]})
            box->setMaximumWidth(110);
        grid->addWidget(new QLabel(m_meterName(slot) + QStringLiteral("现刻度："), this), row, column, Qt::AlignRight);
        grid->addWidget(m_final[slot], row, column + 1);
        grid->addWidget(new QLabel(QStringLiteral("上次刻度："), this), row, column + 2, Qt::AlignRight);
        grid->addWidget(m_previous[slot], row, column + 3);
    }
    layout->addLayout(grid);
    QList<QPushButton*> buttons;
    // buttonRow returns the buttons in the order given, so index 0 is 确定 and index 1 is 取消.
    layout->addLayout(WindowParts::buttonRow(this, {QStringLiteral("确定"), QStringLiteral("取消")}, &buttons));
    connect(buttons[0], &QPushButton::clicked, this, &TfrmTf_sub::confirm);
    connect(buttons[1], &QPushButton::clicked, this, &QDialog::reject);
    buttons[0]->setObjectName(QStringLiteral("ok"));
    buttons[1]->setObjectName(QStringLiteral("cancel"));
    m_final[0]->setFocus();
}

// The texts are passed unparsed, so checking and converting them is up to CheckOut::finalMeters.
void TfrmTf_sub::confirm()
{
    CheckOut::Texts previous;
    CheckOut::Texts final;
    for (int slot = 0; slot < CheckOut::MeterCount; ++slot) {
        previous[slot] = m_previous[slot]->text();
        final[slot] = m_final[slot]->text();
    }
    const Result<CheckOut::FinalMeters> priced = CheckOut::finalMeters(m_db, m_unit, m_last, previous, final, m_meterName);
    // On failure the dialog stays open and m_meters keeps its earlier value.
    if (!Reported(priced))
        return;
    m_meters = *priced;
    accept();
}
