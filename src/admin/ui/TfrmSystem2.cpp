/*
 * Builds the 基本设置 dialog from the settings dataset. BasicSettings::of reads the current values
 * into an Entry, the two pages create editors filled from that Entry, and entered() reads the
 * editors back into a fresh Entry. Every edit of a number, an SMS field or a rule box works out
 * all the examples again from entered(). A snapshot taken at opening lets reject() ask before
 * changes are dropped. Saving writes the Entry through BasicSettings::save, closes the dialog and
 * then calls the restart callback.
 */
#include "admin/ui/TfrmSystem2.h"

#include "data/Dataset.h"
#include "data/RecordServices.h"
#include "framework/Messages.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"
#include "widgets/WindowParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
QLineEdit* lineEdit(QWidget* parent, const QString& name, const QString& text, int width = 120)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    // QWIDGETSIZE_MAX as width leaves the edit free to grow; the default caps it at 120 pixels.
    edit->setMaximumWidth(width);
    return edit;
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption, bool checked)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

// A group of the rules page: its controls in a row, its example beneath.
QGroupBox* ruleGroup(QWidget* parent, const QString& title, const QString& name, QGridLayout*& grid)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(name);
    // The layout is handed back through grid, so the lambdas in rulesPage, which hold grid by
    // reference, place their widgets in this group until the next call replaces it.
    grid = new QGridLayout(group);
    return group;
}
} // namespace

TfrmSystem2::TfrmSystem2(TDM& dataModule, std::function<void()> restartProgram, QWidget* parent)
    : QDialog(parent), m_dm(dataModule), m_restartProgram(std::move(restartProgram))
{
    setObjectName(QStringLiteral("TfrmSystem2"));
    setWindowTitle(QStringLiteral("基本设置"));
    // BasicSettings::of reads from this dataset, so it is opened first when it is not already
    // active.
    Dataset& cs = m_dm.cdsCs();
    if (!cs.isActive())
        cs.open();
    const BasicSettings::Entry entry = BasicSettings::of(cs, m_dm.settings());

    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    pages->addTab(basicPage(entry), QStringLiteral("基础信息"));
    pages->addTab(rulesPage(entry), QStringLiteral("收费规则"));

    for (QLineEdit* number : {m_rentRate, m_rentFreeDays, m_otherRate, m_otherFreeDays, m_usageLimits[0], m_usageLimits[1],
                              m_usageLimits[2], m_usageLimits[3]}) {
        // editingFinished hands the text to CheckNumber and Reported; nothing here restores the
        // old text, and textChanged refreshes the examples on every keystroke.
        connect(number, &QLineEdit::editingFinished, this, [number] { Reported(CheckNumber(number->text())); });
        connect(number, &QLineEdit::textChanged, this, &TfrmSystem2::showExamples);
    }
    for (QLineEdit* text : {m_smsHost, m_smsPort})
        connect(text, &QLineEdit::textChanged, this, &TfrmSystem2::showExamples);
    for (QCheckBox* box : {m_rentWhenDue, m_wholeYuan, m_everyMonth})
        connect(box, &QCheckBox::toggled, this, &TfrmSystem2::showExamples);
    // The examples are filled once by hand, because the signals above fire only on later edits.
    showExamples();
    // The snapshot is read through entered() rather than kept from entry, so reject() compares two
    // values read in the same way.
    m_shown = entered();

    QList<QPushButton*> buttons;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(WindowParts::buttonRow(this, {QStringLiteral("确定"), QStringLiteral("取消")}, &buttons));
    m_ok = buttons[0];
    m_ok->setObjectName(QStringLiteral("ok"));
    buttons[1]->setObjectName(QStringLiteral("cancel"));
    connect(m_ok, &QPushButton::clicked, this, &TfrmSystem2::save);
    connect(buttons[1], &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 640);
}

QWidget* TfrmSystem2::basicPage(const BasicSettings::Entry& entry)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pageBasic"));
    auto* grid = new QGridLayout(page);
    m_company = lineEdit(page, QStringLiteral("comp"), entry.company, QWIDGETSIZE_MAX);
    m_phone = lineEdit(page, QStringLiteral("lxdh"), entry.phone, QWIDGETSIZE_MAX);
    m_payDay = new QSpinBox(page);
    m_payDay->setObjectName(QStringLiteral("mrjz"));
    // The note below explains -1 and 0; 28 is the highest day the box accepts.
    m_payDay->setRange(-1, 28);
    m_payDay->setValue(entry.payDay);

    int row = 0;
    // Each call fills one row, with the label right-aligned in column 0, the editor in column 1
    // and a wrapping note in column 2. Column 2 takes the spare width and the row after the last
    // takes the spare height.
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
    auto* payDay = new QWidget(page);
    auto* payDayRow = new QHBoxLayout(payDay);
    payDayRow->setContentsMargins(0, 0, 0, 0);
    payDayRow->addWidget(m_payDay);
    payDayRow->addWidget(new QLabel(QStringLiteral("（号）"), payDay));
    payDayRow->addStretch();
    add(QStringLiteral("默认每月结算时间："), payDay,
        QStringLiteral("（为-1表示什么时候入住就什么时候结算收费，为零则表示月底结算费用， 输入结算时间范围是0－28号）"));
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);
    return page;
}

QLabel* TfrmSystem2::exampleLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("QLabel { color: #505050; }"));
    return label;
}

QWidget* TfrmSystem2::rulesPage(const BasicSettings::Entry& entry)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pageRules"));
    auto* layout = new QVBoxLayout(page);
    QGridLayout* grid = nullptr;
    // Both lambdas use the grid of the group most recently made by ruleGroup, so each group's
    // ruleGroup call must come before its pair and example calls.
    const auto example = [this, &grid](QGroupBox* group, const QString& name, QString (*workedOut)(const BasicSettings::Entry&)) {
        QLabel* label = exampleLabel(name, group);
        // rowCount() is the first free row, so the example goes beneath the controls across every
        // column: a flag rule has its box on row 0 and its example on row 1, while the late-fee
        // group fills rows 0 and 1 and puts its example on row 2.
        grid->addWidget(label, grid->rowCount(), 0, 1, -1);
        // Kept so that showExamples can refresh this label from the values in the editors.
        m_examples.append({label, workedOut});
    };
    const auto pair = [&grid](QWidget* parent, int row, int column, const QString& caption, QWidget* editor) {
        // Pair column c uses grid column 2c for the caption and 2c+1 for the editor, so the four
        // usage limits span columns 0 to 7.
        grid->addWidget(new QLabel(caption, parent), row, column * 2, Qt::AlignRight);
        grid->addWidget(editor, row, column * 2 + 1);
    };

    // A rule that is on or off: its box in a group of its own, the example beneath.
    const auto flagRule = [&](const QString& title, const QString& groupName, const QString& name, const QString& caption, bool on,
                              const QString& exampleName, QString (*workedOut)(const BasicSettings::Entry&)) {
        QGroupBox* group = ruleGroup(page, title, groupName, grid);
        QCheckBox* flag = checkBox(group, name, caption, on);
        grid->addWidget(flag, 0, 0, 1, -1);
        example(group, exampleName, workedOut);
        layout->addWidget(group);
        return flag;
    };
    m_rentWhenDue = flagRule(QStringLiteral("租金何时生成"), QStringLiteral("rentBillingBox"), QStringLiteral("sf_zj"),
                             QStringLiteral("租金到期的月份才生成租金单（不勾选：每个已出租房屋每月都生成一个收费周期的租金单）"), entry.rentWhenDue,
                             QStringLiteral("exampleRentBilling"), BasicSettings::Example::rentBilling);
    m_wholeYuan = flagRule(QStringLiteral("金额取整"), QStringLiteral("roundingBox"), QStringLiteral("isMoney"),
                           QStringLiteral("金额取整（四舍五入到元；不勾选保留到分）"), entry.wholeYuan, QStringLiteral("exampleRounding"),
                           BasicSettings::Example::rounding);

    QGroupBox* late = ruleGroup(page, QStringLiteral("滞纳金（如果没滞纳金收取则填0，百分之2就填0.02）"), QStringLiteral("lateFeeBox"), grid);
    m_rentRate = lineEdit(late, QStringLiteral("znl"), entry.rentLateRate);
    m_rentFreeDays = lineEdit(late, QStringLiteral("fday"), entry.rentFreeDays);
    m_otherRate = lineEdit(late, QStringLiteral("khbh"), entry.otherLateRate);
    m_otherFreeDays = lineEdit(late, QStringLiteral("start_n"), entry.otherFreeDays);
    pair(late, 0, 0, QStringLiteral("每天房租滞纳率："), m_rentRate);
    pair(late, 0, 1, QStringLiteral("免滞纳金天数："), m_rentFreeDays);
    pair(late, 1, 0, QStringLiteral("每天非房租滞纳率："), m_otherRate);
    pair(late, 1, 1, QStringLiteral("免滞纳金天数："), m_otherFreeDays);
    example(late, QStringLiteral("exampleLateFees"), BasicSettings::Example::lateFees);
    layout->addWidget(late);

    m_everyMonth = flagRule(QStringLiteral("抄表与固定水费"), QStringLiteral("everyMonthBox"), QStringLiteral("iscb"),
                            QStringLiteral("每月必须抄表，否则按交租类型抄表"), entry.everyMonth, QStringLiteral("exampleEveryMonth"),
                            BasicSettings::Example::everyMonth);

    QGroupBox* limits = ruleGroup(page, QStringLiteral("用量异常阈值（本期与上期用量相差超过此数时提示，0为不检查）"), QStringLiteral("usageLimitBox"), grid);
    const QString names[] = {QStringLiteral("rs3"), QStringLiteral("ls3"), QStringLiteral("df3"), QStringLiteral("mq3")};
    const QString captions[] = {m_dm.setting(QStringLiteral("rs")), m_dm.setting(QStringLiteral("ls")), m_dm.setting(QStringLiteral("db")),
                                m_dm.setting(QStringLiteral("mq"))};
    const QString fallback[] = {QStringLiteral("热水"), QStringLiteral("冷水"), QStringLiteral("电"), QStringLiteral("燃气")};
    for (int i = 0; i < 4; ++i) {
        m_usageLimits[i] = lineEdit(limits, names[i], entry.usageLimits[i]);
        // Each caption comes from the setting at the same index; an empty setting falls back to
        // the fixed name at that index.
        pair(limits, 0, i, (captions[i].isEmpty() ? fallback[i] : captions[i]) + QStringLiteral("："), m_usageLimits[i]);
    }
    example(limits, QStringLiteral("exampleUsageLimits"), BasicSettings::Example::usageLimits);
    layout->addWidget(limits);

    QGroupBox* sms = ruleGroup(page, QStringLiteral("短信网关"), QStringLiteral("smsBox"), grid);
    m_smsHost = lineEdit(sms, QStringLiteral("sms_host"), entry.smsHost, 240);
    m_smsPort = lineEdit(sms, QStringLiteral("sms_port"), entry.smsPort, 80);
    pair(sms, 0, 0, QStringLiteral("地址："), m_smsHost);
    pair(sms, 0, 1, QStringLiteral("端口："), m_smsPort);
    example(sms, QStringLiteral("exampleSms"), BasicSettings::Example::smsGateway);
    layout->addWidget(sms);
    layout->addStretch();
    return page;
}

BasicSettings::Entry TfrmSystem2::entered() const
{
    // Braced initialisation is positional, so these eight values must follow the declaration order
    // of Entry's first members; the other fields are set by name below.
    BasicSettings::Entry entry{m_company->text(),      m_phone->text(),        m_wholeYuan->isChecked(), m_payDay->value(),
                               m_rentRate->text(),     m_rentFreeDays->text(), m_otherRate->text(),      m_otherFreeDays->text()};
    entry.rentWhenDue = m_rentWhenDue->isChecked();
    entry.everyMonth = m_everyMonth->isChecked();
    for (std::size_t i = 0; i < m_usageLimits.size(); ++i)
        entry.usageLimits[i] = m_usageLimits[i]->text();
    entry.smsHost = m_smsHost->text();
    entry.smsPort = m_smsPort->text();
    return entry;
}

void TfrmSystem2::showExamples()
{
    const BasicSettings::Entry entry = entered();
    // All examples are worked out again from one snapshot, whichever editor changed.
    for (const auto& [label, workedOut] : m_examples)
        label->setText(workedOut(entry));
}

void TfrmSystem2::reject()
{
    // Without changes the dialog closes without asking; with changes it closes only when the
    // question is answered yes.
    if (entered() != m_shown && !Messages::current().ask(QStringLiteral("设置已经改动，还没有保存。确定要放弃改动吗？")))
        return;
    QDialog::reject();
}

void TfrmSystem2::save()
{
    // On failure the dialog stays open with the edits in place.
    if (!Reported(BasicSettings::save(m_dm.cdsCs(), entered(), m_dm.AppDir() + QStringLiteral("login.ini"),
                                           ProgramValues::current().CurrentOperator.name())))
        return;
    Messages::current().info(BasicSettings::RestartNotice);
    // accept comes before the restart callback, so the dialog is already closed when the program
    // restarts.
    accept();
    m_restartProgram();
}
