/*
 * Holds both SMS windows and the greeting editor. TfrmDx lists unpaid bills and sends each chosen
 * bill that has a phone a notice built from the bill and the dx1 and dx2 settings. It records
 * every accepted notice and shows the notices already sent. TfrmDx1 lists tenants and sends one
 * text, taken from askText, to each chosen tenant that has a phone, counting every accepted
 * greeting. Both clear their marks when they open and leave the marking and the lists to
 * SmsNotices.
 */
#include "messaging/ui/TfrmDx.h"

#include "data/DataAccess.h"
#include "data/Dataset.h"
#include "framework/Clock.h"
#include "framework/Messages.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"
#include "widgets/DataGrid.h"
#include "widgets/WindowParts.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using F = GridColumn::Format;
using Sum = GridColumn::Footer;

// A text column whose footer counts the records and is labelled "记录数：".
GridColumn counted(const char* field, const char* caption)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption), F::Text, Sum::Count, QStringLiteral("记录数：")};
}
// A plain text column with no footer.
GridColumn text(const char* field, const char* caption) { return {QString::fromLatin1(field), QString::fromUtf8(caption)}; }
} // namespace

TfrmDx::TfrmDx(TDM& dataModule, QWidget* parent)
    : SmsWindow(dataModule,
                {QStringLiteral("TfrmDx"), QStringLiteral("短信群发收费通知"), QStringLiteral("未缴款或欠费的信息"), QStringLiteral("isqdtf"),
                 {counted("thismonth", "抄表月份"), text("glc", "管理处"), text("fw_code", "房号"), text("fwcode", "内部编码"),
                  text("lxr", "联系人"), text("lxdh", "联系电话"), {QStringLiteral("ysje"), QStringLiteral("应收金额"), F::Money},
                  {QStringLiteral("zjyxq"), QStringLiteral("租金有效期"), F::Date}, text("jzlx", "收费类型"), text("jfdate1", "结算时间"),
                  {QStringLiteral("otherfy_dq"), QStringLiteral("通知次数"), F::Integer},
                  {QStringLiteral("isqdtf"), QStringLiteral("选择群发"), F::Check}}},
                parent),
      m_history(std::make_unique<Dataset>(dataModule.db(), QStringLiteral("dx")))
{
    auto* box = new QGroupBox(QStringLiteral("群发的历史短信"), this);
    box->setObjectName(QStringLiteral("historyBox"));
    auto* layout = new QVBoxLayout(box);
    auto* model = new DatasetModel(*m_history,
                                   {counted("thismonth", "抄表月份"), text("glc", "管理处"), text("fw_code", "房号"), text("lxr", "联系人"),
                                    text("lxdh", "联系电话"), {QStringLiteral("ysje"), QStringLiteral("应收金额"), F::Money},
                                    text("fbr", "发送人"), {QStringLiteral("fbrq"), QStringLiteral("发送日期"), F::Date}},
                                   this);
    layout->addWidget(new DataGrid(model, box));
    auto* clear = new QPushButton(QStringLiteral("清除历史短信记录"), box);
    clear->setObjectName(QStringLiteral("clearHistory"));
    clear->setAutoDefault(false);
    // Clearing follows a confirmation, and the history is reloaded only when the clear succeeded.
    connect(clear, &QPushButton::clicked, this, [this] {
        if (!Messages::current().ask(QStringLiteral("确定要清空全部历史短信记录吗？")))
            return;
        if (Reported(SmsNotices::clearHistory(m_dm.db())))
            reloadHistory();
    });
    layout->addWidget(clear);
    // Inserted at the top of the side column, above the shared result box, with stretch 2.
    sideColumn()->insertWidget(0, box, 2);
    // Marks left from an earlier session are cleared first, so the list opens with no bill chosen.
    Reported(SmsNotices::clearBillMarks(m_dm.db()));
    reloadHistory();
    reloadChoices();
}

TfrmDx::~TfrmDx() = default;

void TfrmDx::reloadHistory() { Reported(OpenQuery(SmsNotices::history(), *m_history)); }

Status TfrmDx::markAll(bool marked) { return SmsNotices::markAllBills(m_dm.db(), marked); }

Status TfrmDx::toggle(int id) { return SmsNotices::toggleBill(m_dm.db(), id); }

// The account and gateway are checked before the marked bills are read, so a missing account
// touches nothing.
void TfrmDx::send()
{
    const std::optional<SmsMessage::Account> account = readyAccount();
    if (!account)
        return;
    const Result<QList<SmsNotices::BillNotice>> marked = SmsNotices::markedBills(m_dm.db());
    if (!Reported(marked))
        return;
    const QString dx1 = m_dm.setting(QStringLiteral("dx1"));
    const QString dx2 = m_dm.setting(QStringLiteral("dx2"));
    // sending holds the same bills as items, in the same order, so the sender's index finds the
    // bill. For marked bills A with no phone, then B and C, items are [B, C], and index 1 is C.
    // The shared pointer keeps the list alive inside the callback.
    auto sending = std::make_shared<QList<SmsNotices::BillNotice>>();
    QList<SmsSender::Item> items;
    for (const SmsNotices::BillNotice& bill : *marked) {
        if (bill.phone.isEmpty()) {
            report(QStringLiteral("房号：") + bill.unit + QStringLiteral("联系电话为空，不发送"));
            continue;
        }
        sending->append(bill);
        items.append({bill.phone, SmsMessage::notice(bill.unit, bill.name, bill.month, dx1, bill.amount, dx2)});
    }
    // A single-shot connection refreshes the history once after this run. Each send connects it
    // again.
    connect(this, &SmsWindow::sendingDone, this, [this] { reloadHistory(); }, Qt::SingleShotConnection);
    sendAll(*account, items, [this, sending](int index, bool ok, const QString&) {
        const SmsNotices::BillNotice& bill = sending->at(index);
        if (!ok) {
            report(QStringLiteral("房号：") + bill.unit + QStringLiteral("发送失败！"));
            return;
        }
        // Only an accepted message is recorded, with the current operator's name and today's date.
        // A failure only shows in the result box.
        Reported(SmsNotices::recordNotice(m_dm.db(), bill, ProgramValues::current().CurrentOperator.name(), Clock::today()));
    });
}

// askText supplies the greeting text. Registration passes TfrmDxnr::ask, so it can be replaced
// where no dialog should open.
TfrmDx1::TfrmDx1(TDM& dataModule, std::function<QString(QWidget*)> askText, QWidget* parent)
    : SmsWindow(dataModule,
                {QStringLiteral("TfrmDx1"), QStringLiteral("短信群发祝福"), QStringLiteral("客户信息"), QStringLiteral("expand11"),
                 {counted("name", "客户名称"), text("expand3", "联系人"), text("expand4", "联系电话"),
                  {QStringLiteral("expand24"), QStringLiteral("发送次数"), F::Integer, Sum::Sum},
                  {QStringLiteral("expand11"), QStringLiteral("选择群发"), F::Check}}},
                parent),
      m_askText(std::move(askText))
{
    // Marks from an earlier session are cleared before the list is first loaded.
    Reported(SmsNotices::clearTenantMarks(m_dm.db()));
    reloadChoices();
}

Status TfrmDx1::markAll(bool marked) { return SmsNotices::markAllTenants(m_dm.db(), marked); }

Status TfrmDx1::toggle(int id) { return SmsNotices::toggleTenant(m_dm.db(), id); }

void TfrmDx1::send()
{
    const std::optional<SmsMessage::Account> account = readyAccount();
    if (!account)
        return;
    // The text is asked for only after the account passed. An empty text, as when the editor is
    // left, ends the send with nothing changed.
    const QString message = m_askText(this);
    if (message.isEmpty())
        return;
    const Result<QList<SmsNotices::Greeting>> marked = SmsNotices::markedTenants(m_dm.db());
    if (!Reported(marked))
        return;
    auto sending = std::make_shared<QList<SmsNotices::Greeting>>();
    QList<SmsSender::Item> items;
    for (const SmsNotices::Greeting& tenant : *marked) {
        if (tenant.phone.isEmpty()) {
            report(QStringLiteral("客户：") + tenant.name + QStringLiteral("联系电话为空，不发送"));
            continue;
        }
        sending->append(tenant);
        items.append({tenant.phone, message});
    }
    sendAll(*account, items, [this, sending](int index, bool ok, const QString&) {
        const SmsNotices::Greeting& tenant = sending->at(index);
        if (!ok) {
            report(QStringLiteral("客户：") + tenant.name + QStringLiteral("发送失败！"));
            return;
        }
        // An accepted greeting adds one to that tenant's count. The same text goes to every
        // tenant.
        Reported(SmsNotices::recordGreeting(m_dm.db(), tenant.tenantId));
    });
}

TfrmDxnr::TfrmDxnr(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmDxnr"));
    setWindowTitle(QStringLiteral("短信内容"));
    auto* layout = new QVBoxLayout(this);
    m_editor = new QPlainTextEdit(this);
    m_editor->setObjectName(QStringLiteral("message"));
    // Longer text is cut to its first 100 characters, so pasting 120 keeps 100. setPlainText fires
    // this again, but the text then fits and nothing more happens. The cursor is moved to the end
    // because setPlainText resets it.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        const QString typed = m_editor->toPlainText();
        if (typed.size() > 100) {
            m_editor->setPlainText(typed.left(100));
            m_editor->moveCursor(QTextCursor::End);
        }
    });
    layout->addWidget(m_editor);
    QList<QPushButton*> buttons;
    layout->addLayout(WindowParts::buttonRow(this, {QStringLiteral("确定"), QStringLiteral("退出")}, &buttons));
    buttons[0]->setObjectName(QStringLiteral("ok"));
    buttons[1]->setObjectName(QStringLiteral("quit"));
    // An empty editor is refused with a warning. The text is stored before accept so that ask can
    // read it after exec.
    connect(buttons[0], &QPushButton::clicked, this, [this] {
        if (m_editor->toPlainText().isEmpty()) {
            Messages::current().warn(QStringLiteral("请输入短信内容！"));
            return;
        }
        m_text = m_editor->toPlainText();
        accept();
    });
    connect(buttons[1], &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 240);
}

// Opens the editor modally and returns its text, or "" when it is quit or closed.
QString TfrmDxnr::ask(QWidget* parent)
{
    TfrmDxnr editor(parent);
    return editor.exec() == QDialog::Accepted ? editor.text() : QString();
}
