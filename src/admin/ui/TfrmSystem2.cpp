#include "admin/ui/TfrmSystem2.h"

#include "admin/BasicSettings.h"
#include "data/Dataset.h"
#include "data/RecordServices.h"
#include "framework/Messages.h"
#include "runtime/TDM.h"
#include "widgets/WindowParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmSystem2::TfrmSystem2(TDM& dataModule, std::function<void()> endProgram, QWidget* parent)
    : QDialog(parent), m_dm(dataModule), m_endProgram(std::move(endProgram))
{
    setObjectName(QStringLiteral("TfrmSystem2"));
    setWindowTitle(QStringLiteral("基本设置"));
    Dataset& cs = m_dm.cdsCs();
    if (!cs.isActive())
        cs.open();
    const BasicSettings::Entry entry = BasicSettings::of(cs);

    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    auto* page = new QWidget(pages);
    page->setObjectName(QStringLiteral("pageBasic"));
    pages->addTab(page, QStringLiteral("基础信息"));
    auto* grid = new QGridLayout(page);
    const auto line = [page](const QString& name, const QString& text) {
        auto* edit = new QLineEdit(text, page);
        edit->setObjectName(name);
        return edit;
    };
    m_company = line(QStringLiteral("comp"), entry.company);
    m_phone = line(QStringLiteral("lxdh"), entry.phone);
    m_wholeYuan = new QCheckBox(QStringLiteral("金额取整"), page);
    m_wholeYuan->setObjectName(QStringLiteral("isMoney"));
    m_wholeYuan->setChecked(entry.wholeYuan);
    m_payDay = new QSpinBox(page);
    m_payDay->setObjectName(QStringLiteral("mrjz"));
    m_payDay->setRange(-1, 28);
    m_payDay->setValue(entry.payDay);
    m_rentRate = line(QStringLiteral("znl"), entry.rentLateRate);
    m_rentFreeDays = line(QStringLiteral("fday"), entry.rentFreeDays);
    m_otherRate = line(QStringLiteral("khbh"), entry.otherLateRate);
    m_otherFreeDays = line(QStringLiteral("start_n"), entry.otherFreeDays);
    for (QLineEdit* number : {m_rentRate, m_rentFreeDays, m_otherRate, m_otherFreeDays})
        number->setMaximumWidth(120);

    const QString rateNote = QStringLiteral("（如果没滞纳金收取则填0，百分之2就填0.02）");
    int row = 0;
    const auto add = [&](const QString& label, QWidget* editor, const QString& note) {
        grid->addWidget(new QLabel(label, page), row, 0, Qt::AlignRight);
        grid->addWidget(editor, row, 1);
        auto* noteLabel = new QLabel(note, page);
        noteLabel->setWordWrap(true);
        grid->addWidget(noteLabel, row, 2);
        ++row;
    };
    add(QStringLiteral("企业名称："), m_company, {});
    add(QStringLiteral("联系电话："), m_phone, QStringLiteral("（空房联盟也是这个电话为准）"));
    grid->addWidget(m_wholeYuan, row++, 1);
    auto* payDay = new QWidget(page);
    auto* payDayRow = new QHBoxLayout(payDay);
    payDayRow->setContentsMargins(0, 0, 0, 0);
    payDayRow->addWidget(m_payDay);
    payDayRow->addWidget(new QLabel(QStringLiteral("（号）"), payDay));
    payDayRow->addStretch();
    add(QStringLiteral("默认每月结算时间："), payDay,
        QStringLiteral("（为-1表示什么时候入住就什么时候结算收费，为零则表示月底结算费用， 输入结算时间范围是0－28号）"));
    add(QStringLiteral("每天房租滞纳率："), m_rentRate, rateNote);
    add(QStringLiteral("免滞纳金天数："), m_rentFreeDays, {});
    add(QStringLiteral("每天非房租滞纳率："), m_otherRate, rateNote);
    add(QStringLiteral("免滞纳金天数："), m_otherFreeDays, {});
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);

    for (QLineEdit* number : {m_rentRate, m_rentFreeDays, m_otherRate, m_otherFreeDays}) {
        connect(number, &QLineEdit::editingFinished, this, [number] { Reported(CheckNumber(number->text())); });
    }
    QList<QPushButton*> buttons;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(WindowParts::buttonRow(this, {QStringLiteral("确定"), QStringLiteral("取消")}, &buttons));
    m_ok = buttons[0];
    m_ok->setObjectName(QStringLiteral("ok"));
    buttons[1]->setObjectName(QStringLiteral("cancel"));
    connect(m_ok, &QPushButton::clicked, this, &TfrmSystem2::save);
    connect(buttons[1], &QPushButton::clicked, this, &QDialog::reject);
    resize(820, 420);
}

void TfrmSystem2::save()
{
    const BasicSettings::Entry entry{m_company->text(),      m_phone->text(),        m_wholeYuan->isChecked(), m_payDay->value(),
                                     m_rentRate->text(),     m_rentFreeDays->text(), m_otherRate->text(),      m_otherFreeDays->text()};
    if (!Reported(BasicSettings::save(m_dm.cdsCs(), entry)))
        return;
    Messages::current().info(BasicSettings::RestartNotice);
    accept();
    m_endProgram();
}
