/*
 * Check-in dialog over a single tenancy Dataset, leaving the business rules to CheckIn. Editors
 * are bound through FieldBinder, and leaving certain fields calls the matching CheckIn hook
 * (terms, pay day, amounts, deposits, money received). Saving always goes through saved(), which
 * both 确定 and the unsaved-changes guard call, so closing with edits saves by the same checks. A
 * successful confirm closes the dialog and offers to print the receipt.
 */
#include "tenancy/ui/TfrmRz.h"

#include "data/columns/TenancyColumns.h"
#include "widgets/UnsavedChangesGuard.h"

#include "data/Dataset.h"
#include "framework/Messages.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"
#include "tenancy/RentTerms.h"
#include "tenancy/ui/TenancyAmountLabels.h"
#include "widgets/FieldBinder.h"
#include "widgets/Printing.h"
#include "widgets/WindowParts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* lineEdit(const QString& column, QWidget* parent, bool readOnly = false)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(column);
    edit->setReadOnly(readOnly);
    return edit;
}
} // namespace

// m_checkIn is handed *m_tenancy in the initialiser list, which works because m_tenancy is
// declared, and so built, before it.
TfrmRz::TfrmRz(TDM& dataModule, const SelectedUnit& unit, Pickers::TenantPicker chooseTenant, Pickers::TenantPicker readCard, Opener tenantRegister,
               QWidget* parent)
    : QDialog(parent), m_dm(dataModule), m_tenancy(std::make_unique<Dataset>(dataModule.db(), QStringLiteral("cdsClient_into"))),
      m_checkIn(*m_tenancy, dataModule.rules())
{
    setObjectName(QStringLiteral("TfrmRz"));
    setWindowTitle(QStringLiteral("客户入住登记"));
    // Created before the two columns are built, because both bind their editors to it.
    m_binder = new FieldBinder(*m_tenancy, this);

    auto* columns = new QHBoxLayout;
    columns->addWidget(buildTerms(chooseTenant, readCard), 1);
    columns->addWidget(buildPayments(), 1);

    auto* tenants = new QPushButton(QStringLiteral("客户资料"), this);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("ok"));
    // Closing asks first when something was typed.
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    tenants->setObjectName(QStringLiteral("tenantRegister"));
    // No button is auto-default, so pressing Enter in an editor presses none of them.
    for (QPushButton* button : {tenants, ok, cancel})
        button->setAutoDefault(false);
    connect(tenants, &QPushButton::clicked, this, [this, tenantRegister] { tenantRegister(this); });
    connect(ok, &QPushButton::clicked, this, &TfrmRz::confirm);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(tenants);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
    // The guard is given saved() to keep the edits and the dataset's cancel() to drop them.
    new UnsavedChangesGuard(
        this, *m_tenancy, [this] { return saved(); },
        [this] { m_tenancy->cancel(); });
    refuseNegativeAmounts();

    // start fills the new tenancy for the unit; the binder is refreshed afterwards so the editors
    // show what start wrote, and focus then goes to the cycle box.
    Reported(m_checkIn.start(unit));
    m_binder->refresh();
    m_binder->editorOf(TenancyColumn::Cycle)->setFocus();
}

// Qt deletes child objects only in ~QObject, after m_checkIn and m_tenancy are gone, so without
// this the binder would outlive the dataset it is bound to.
TfrmRz::~TfrmRz()
{
    // The leave hooks reach the check-in; they go before it does.
    delete m_binder;
}

QWidget* TfrmRz::editorOf(const QString& column) const { return m_binder->editorOf(column); }

QWidget* TfrmRz::buildTerms(const Pickers::TenantPicker& chooseTenant, const Pickers::TenantPicker& readCard)
{
    auto* box = new QGroupBox(QStringLiteral("入住信息"), this);
    auto* form = new QFormLayout(box);
    // Unit and tenant are read-only here; the tenant changes only through the two buttons beside
    // it.
    QLineEdit* unit = lineEdit(QStringLiteral("fw_code"), box, true);
    m_binder->bind(unit, QStringLiteral("fw_code"));
    form->addRow(QStringLiteral("房号："), unit);

    QLineEdit* tenant = lineEdit(QStringLiteral("zkhname"), box, true);
    m_binder->bind(tenant, QStringLiteral("zkhname"));
    auto* pick = new QPushButton(QStringLiteral("选"), box);
    auto* card = new QPushButton(QStringLiteral("读身份证扫描卡"), box);
    pick->setObjectName(QStringLiteral("chooseTenant"));
    card->setObjectName(QStringLiteral("readCard"));
    for (QPushButton* button : {pick, card})
        button->setAutoDefault(false);
    connect(pick, &QPushButton::clicked, this, [this, chooseTenant] {
        // Both buttons hand the tenant to tenantChosen; a cancelled picker returns nothing and
        // changes nothing.
        if (const auto chosen = chooseTenant(this))
            m_checkIn.tenantChosen(*chosen);
    });
    connect(card, &QPushButton::clicked, this, [this, readCard] {
        if (const auto registered = readCard(this))
            m_checkIn.tenantChosen(*registered);
    });
    auto* tenantRow = new QHBoxLayout;
    tenantRow->addWidget(tenant);
    tenantRow->addWidget(pick);
    tenantRow->addWidget(card);
    form->addRow(QStringLiteral("客户名称："), tenantRow);

    // Both contract dates share one hook, termsChanged, which runs when either editor is left.
    for (const auto& [caption, column] : {QPair<QString, QString>{QStringLiteral("合同开始日期："), QStringLiteral("startdate")},
                                          QPair<QString, QString>{QStringLiteral("合同结束日期："), QStringLiteral("enddate")}}) {
        QDateEdit* edit = WindowParts::dateEdit(column, box);
        m_binder->bind(edit, column);
        m_binder->onLeave(column, [this] { m_checkIn.termsChanged(); });
        form->addRow(caption, edit);
    }
    QLineEdit* payDay = lineEdit(QStringLiteral("jfdate"), box);
    m_binder->bindNumberText(payDay, QStringLiteral("jfdate"));
    // Unlike the other hooks, payDayChanged returns a status, and that status is reported.
    m_binder->onLeave(QStringLiteral("jfdate"), [this] { Reported(m_checkIn.payDayChanged()); });
    auto* payRow = new QHBoxLayout;
    payRow->addWidget(payDay);
    payRow->addWidget(new QLabel(QStringLiteral("（号）0表示月底结算"), box));
    form->addRow(QStringLiteral("每月结算时间："), payRow);

    auto* cycle = new QComboBox(box);
    cycle->setObjectName(QStringLiteral("jzlx"));
    cycle->addItems(RentTerms::cycles());
    m_binder->bind(cycle, QStringLiteral("jzlx"));
    // activated fires only on a user's choice, so refreshing the binder does not run this. The
    // daily cycle relabels the rent as per day and disables the pay day, since no due date follows
    // from a pay day for it. m_rentLabel is set further down, which is fine because this runs only
    // after construction.
    connect(cycle, &QComboBox::activated, this, [this, payDay, cycle] {
        const bool daily = cycle->currentText() == RentTerms::Daily;
        m_rentLabel->setText(daily ? QStringLiteral("每天租金:") : QStringLiteral("每月租金:"));
        payDay->setEnabled(!daily);
        m_checkIn.cycleChanged();
    });
    form->addRow(QStringLiteral("收费类型："), cycle);
    QDateEdit* paidUntil = WindowParts::dateEdit(QStringLiteral("zjyxq_zx"), box);
    m_binder->bind(paidUntil, QStringLiteral("zjyxq_zx"));
    form->addRow(QStringLiteral("租金有效期："), paidUntil);
    form->addRow(QString(), new QLabel(QStringLiteral("注：【租金有效期】即目前租户租金到什么时候有效！"), box));

    QLineEdit* rent = lineEdit(QStringLiteral("fwzj"), box);
    m_binder->bindNumber(rent, QStringLiteral("fwzj"));
    m_rentLabel = new QLabel(QStringLiteral("每月租金:"), box);
    form->addRow(m_rentLabel, rent);
    form->addRow(QString(), new QLabel(QStringLiteral("这里如果改变每月租金信息\n，点保存后，房屋信息里的\n房屋租金信息也跟着变化。"), box));

    auto* readings = new QGroupBox(QStringLiteral("刻度初始化"), box);
    auto* grid = new QGridLayout(readings);
    // Only the first ten opening readings get editors, two to a grid row: reading i sits in row
    // i/2 with its label in column (i%2)*2, so i = 3 gives row 1, columns 2 and 3.
    for (int i = 0; i < 10; ++i) {
        const TenancyColumn::OpeningReading& meter = TenancyColumn::OpeningReadings[i];
        QLineEdit* edit = lineEdit(meter.column, readings);
        m_binder->bindNumber(edit, meter.column);
        grid->addWidget(new QLabel(m_dm.setting(meter.meterName) + QStringLiteral("刻度："), readings), i / 2, (i % 2) * 2);
        grid->addWidget(edit, i / 2, (i % 2) * 2 + 1);
    }
    form->addRow(readings);
    return box;
}

void TfrmRz::refuseNegativeAmounts()
{
    QHash<QString, QString> labels = NonNegativeTenancyAmounts(m_dm);
    // Here hj is captioned 财务实收金额 to match its box.
    labels.insert(QStringLiteral("hj"), QStringLiteral("财务实收金额"));
    m_binder->refuseNegative(labels);
}

QWidget* TfrmRz::buildPayments()
{
    auto* box = new QGroupBox(QStringLiteral("入住缴费"), this);
    auto* form = new QFormLayout(box);
    // Eight entry fees in all: field0, field01 and field1 to field6, captioned from settings, with
    // rzds and rzqt as the columns behind the first two.
    QList<QPair<QString, QString>> fees{{m_dm.setting(QStringLiteral("field0")), QStringLiteral("rzds")},
                                        {m_dm.setting(QStringLiteral("field01")), QStringLiteral("rzqt")}};
    for (int i = 1; i <= 6; ++i)
        fees.append({m_dm.setting(QStringLiteral("field%1").arg(i)), QStringLiteral("field%1").arg(i)});
    for (const auto& [caption, column] : fees) {
        QLineEdit* edit = lineEdit(column, box);
        m_binder->bindNumber(edit, column);
        // Every fee, like yjfy below, calls amountsChanged when left.
        m_binder->onLeave(column, [this] { m_checkIn.amountsChanged(); });
        form->addRow(caption + QStringLiteral("："), edit);
    }
    for (const auto& [caption, column] : {QPair<QString, QString>{QStringLiteral("房屋押金："), QStringLiteral("yj1")},
                                          QPair<QString, QString>{QStringLiteral("水电押金："), QStringLiteral("yj2")}}) {
        QLineEdit* edit = lineEdit(column, box);
        m_binder->bindNumber(edit, column);
        m_binder->onLeave(column, [this] { m_checkIn.depositsChanged(); });
        form->addRow(caption, edit);
    }
    // sbyj, the deposit total, cannot be typed here.
    QLineEdit* deposits = lineEdit(QStringLiteral("sbyj"), box, true);
    m_binder->bindNumber(deposits, QStringLiteral("sbyj"));
    form->addRow(QStringLiteral("押金合计："), deposits);
    QLineEdit* rentCharged = lineEdit(QStringLiteral("yjfy"), box);
    m_binder->bindNumber(rentCharged, QStringLiteral("yjfy"));
    m_binder->onLeave(QStringLiteral("yjfy"), [this] { m_checkIn.amountsChanged(); });
    form->addRow(QStringLiteral("入住租金："), rentCharged);
    // ysje, zjdzrq, kdrq and yskye have no leave hook.
    QLineEdit* due = lineEdit(QStringLiteral("ysje"), box);
    m_binder->bindNumber(due, QStringLiteral("ysje"));
    form->addRow(QStringLiteral("应收金额："), due);
    QDateEdit* increase = WindowParts::dateEdit(QStringLiteral("zjdzrq"), box);
    m_binder->bind(increase, QStringLiteral("zjdzrq"));
    form->addRow(QStringLiteral("租金递增日期："), increase);
    QLineEdit* received = lineEdit(QStringLiteral("hj"), box);
    m_binder->bindNumber(received, QStringLiteral("hj"));
    m_binder->onLeave(QStringLiteral("hj"), [this] { m_checkIn.receivedChanged(); });
    form->addRow(QStringLiteral("财务实收金额："), received);
    QDateEdit* paidOn = WindowParts::dateEdit(QStringLiteral("kdrq"), box);
    m_binder->bind(paidOn, QStringLiteral("kdrq"));
    form->addRow(QStringLiteral("财务收费日期："), paidOn);
    QLineEdit* owed = lineEdit(QStringLiteral("yskye"), box);
    m_binder->bindNumber(owed, QStringLiteral("yskye"));
    form->addRow(QStringLiteral("本次结余："), owed);
    auto* memo = new QPlainTextEdit(box);
    memo->setObjectName(QStringLiteral("memo"));
    memo->setMaximumHeight(60);
    m_binder->bind(memo, QStringLiteral("memo"));
    form->addRow(QStringLiteral("详细说明："), memo);
    return box;
}

bool TfrmRz::saved()
{
    // Typed numbers are checked first, then a unit without meter prices needs the user's consent,
    // and only then is the check-in saved under the operator's name; any refusal returns false
    // before anything is saved.
    if (!Reported(m_binder->checkNumbers()))
        return false;
    if (!m_checkIn.unitHasMeterPrices() && !Messages::current().ask(CheckIn::NoMeterPrices))
        return false;
    return Reported(m_checkIn.save(ProgramValues::current().CurrentOperator.name()));
}

bool TfrmRz::confirm()
{
    if (!saved())
        return false;
    // The unit id and the texts for the question are read before accept() closes the dialog.
    const int unit = m_tenancy->integer(TenancyColumn::UnitId);
    const QString done = QStringLiteral("入住登记已保存：%1〈%2〉。是否打印入住收据？")
                             .arg(m_tenancy->text(TenancyColumn::UnitCode), m_tenancy->text(TenancyColumn::TenantName));
    accept();
    // The receipt is printed over the dialog's parent, since the dialog itself is closed by then.
    if (Messages::current().ask(done))
        Printing::print({QStringLiteral("receipt"), unit, {}}, parentWidget());
    return true;
}
