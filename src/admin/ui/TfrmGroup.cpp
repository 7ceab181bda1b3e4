/*
 * A dialog onto the group server for one estate, or for the group's administrator. The constructor
 * tries to reach the server once. A reached server reporting estate id 0 gets the administrator
 * view, with every estate's monthly summaries and the system notice; otherwise the estate sees the
 * group's listings, announcements and blacklists. Each grid reads into its own Dataset: the
 * estate's own blacklist comes from the local database, the rest from the group database. Edits
 * are written locally (announcements queued through GroupUpload, blacklist rows saved through
 * BlacklistRegister), then upload() flushes the outbox, rereads the group grids and shows on the
 * state line how many jobs still wait.
 */
#include "admin/ui/TfrmGroup.h"

#include "admin/BlacklistRegister.h"
#include "admin/GroupUpload.h"
#include "data/DataAccess.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "framework/Clock.h"
#include "framework/Messages.h"
#include "runtime/GroupBlacklist.h"
#include "runtime/GroupBoard.h"
#include "runtime/GroupOutbox.h"
#include "runtime/TDM.h"
#include "widgets/DataGrid.h"
#include "widgets/WindowParts.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
using F = GridColumn::Format;

// Buttons in a dialog are auto-default unless told otherwise. Turning it off keeps a focused
// button from becoming the one Enter presses.
QPushButton* button(const QString& caption, const QString& name, QWidget* parent)
{
    auto* made = new QPushButton(caption, parent);
    made->setObjectName(name);
    made->setAutoDefault(false);
    return made;
}

QLineEdit* edit(const QString& name, QWidget* parent)
{
    auto* made = new QLineEdit(parent);
    made->setObjectName(name);
    return made;
}
} // namespace

TfrmGroup::TfrmGroup(TDM& dataModule, QWidget* parent)
    : QDialog(parent), m_dm(dataModule), m_group(dataModule.group()),
      m_listings(std::make_unique<Dataset>(m_group.db())), m_announcements(std::make_unique<Dataset>(m_group.db())),
      m_entries(std::make_unique<Dataset>(dataModule.db())), m_requests(std::make_unique<Dataset>(m_group.db())),
      m_readable(std::make_unique<Dataset>(m_group.db())), m_summaries(std::make_unique<Dataset>(m_group.db()))
{
    setObjectName(QStringLiteral("TfrmGroup"));
    setWindowTitle(QStringLiteral("联盟军"));
    // The result of this one attempt decides the layout. An unreachable server always gives the
    // estate pages, never the administrator page.
    m_reached = m_group.reach(true);
    m_administrator = m_reached && m_group.estateId() == 0;
    auto* layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    if (m_administrator) {
        m_pages->addTab(administratorPage(), QStringLiteral("月报汇总"));
    } else {
        m_pages->addTab(listingsPage(), QStringLiteral("空房信息"));
        m_pages->addTab(announcementsPage(), QStringLiteral("联盟公告"));
        m_pages->addTab(blacklistPage(), QStringLiteral("黑名单"));
    }
    layout->addWidget(m_pages, 1);
    auto* bottom = new QHBoxLayout;
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("state"));
    bottom->addWidget(m_state, 1);
    // Only estates get the upload button; the administrator view only reads and sets the notice.
    if (!m_administrator) {
        QPushButton* send = button(QStringLiteral("数据上传"), QStringLiteral("upload"), this);
        connect(send, &QPushButton::clicked, this, &TfrmGroup::upload);
        bottom->addWidget(send);
    }
    QPushButton* close = button(QStringLiteral("退出"), QStringLiteral("close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    // readSummaries needs no reach check, because the administrator page exists only when the
    // server was reached. The group reads on the estate side skip themselves when m_reached is
    // false.
    if (m_administrator) {
        readSummaries();
    } else {
        searchListings();
        readAnnouncements();
        readBlacklist();
        readRequests();
    }
    // With an unreached server the state line shows the server's last error next to the waiting
    // count; otherwise it shows the connected state.
    showQueue(m_reached ? QString() : m_group.lastError());
    resize(1200, 680);
}

TfrmGroup::~TfrmGroup() = default;

// Every grid stretches its last column to fill the page.
DataGrid* TfrmGroup::grid(DatasetModel* model, const QString& name)
{
    auto* made = new DataGrid(model, this);
    made->setObjectName(name);
    made->view()->horizontalHeader()->setStretchLastSection(true);
    return made;
}

QWidget* TfrmGroup::listingsPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("园区、楼号、房号或类型："), page));
    m_listingSearch = WindowParts::filterEdit(QStringLiteral("listingSearch"), page);
    row->addWidget(m_listingSearch);
    QPushButton* search = button(QStringLiteral("查询显示"), QStringLiteral("searchListings"), page);
    row->addWidget(search);
    row->addStretch();
    layout->addLayout(row);
    // The footer of the first column counts the rows found.
    auto* model = new DatasetModel(*m_listings,
                                   {{QStringLiteral("estate_name"), QStringLiteral("园区"), F::Text, GridColumn::Footer::Count,
                                     QStringLiteral("记录数：")},
                                    {QStringLiteral("building"), QStringLiteral("楼号")},
                                    {QStringLiteral("unit_code"), QStringLiteral("房号")},
                                    {QStringLiteral("unit_type"), QStringLiteral("类型")},
                                    {QStringLiteral("area"), QStringLiteral("面积"), F::Number},
                                    {QStringLiteral("rent"), QStringLiteral("租金"), F::Money},
                                    {QStringLiteral("phone"), QStringLiteral("联系电话")},
                                    {QStringLiteral("refreshed"), QStringLiteral("更新时间"), F::DateTime}},
                                   page);
    layout->addWidget(grid(model, QStringLiteral("listings")), 1);
    connect(search, &QPushButton::clicked, this, &TfrmGroup::searchListings);
    // Enter in the search box runs the same search as the button.
    connect(m_listingSearch, &QLineEdit::returnPressed, this, &TfrmGroup::searchListings);
    return page;
}

QWidget* TfrmGroup::announcementsPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* model = new DatasetModel(*m_announcements,
                                   {{QStringLiteral("published"), QStringLiteral("发布时间"), F::DateTime},
                                    {QStringLiteral("estate_name"), QStringLiteral("园区")},
                                    {QStringLiteral("title"), QStringLiteral("公告标题")},
                                    {QStringLiteral("valid_until"), QStringLiteral("有效截止日期"), F::Date},
                                    {QStringLiteral("body"), QStringLiteral("公告内容")}},
                                   page);
    DataGrid* list = grid(model, QStringLiteral("announcements"));
    // The first column holds a date and time, so it gets a fixed width of 150.
    list->view()->setColumnWidth(0, 150);
    layout->addWidget(list, 1);
    auto* form = new QFormLayout;
    m_title = edit(QStringLiteral("title"), page);
    m_body = new QPlainTextEdit(page);
    m_body->setObjectName(QStringLiteral("body"));
    m_body->setTabChangesFocus(true);
    m_body->setMaximumHeight(90);
    m_validUntil = WindowParts::dateEdit(QStringLiteral("validUntil"), page);
    // New announcements default to expiring one month from today.
    m_validUntil->setDate(Clock::today().addMonths(1));
    m_validUntil->setMaximumWidth(160);
    form->addRow(QStringLiteral("公告标题："), m_title);
    form->addRow(QStringLiteral("公告内容："), m_body);
    form->addRow(QStringLiteral("有效截止日期："), m_validUntil);
    layout->addLayout(form);
    auto* row = new QHBoxLayout;
    row->addStretch();
    QPushButton* publish = button(QStringLiteral("发布公告"), QStringLiteral("publish"), page);
    QPushButton* withdraw = button(QStringLiteral("撤销本园区公告"), QStringLiteral("withdraw"), page);
    row->addWidget(publish);
    row->addWidget(withdraw);
    layout->addLayout(row);
    connect(publish, &QPushButton::clicked, this, &TfrmGroup::publishAnnouncement);
    connect(withdraw, &QPushButton::clicked, this, &TfrmGroup::withdrawAnnouncement);
    return page;
}

QWidget* TfrmGroup::blacklistPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);

    auto* own = new QVBoxLayout;
    own->addWidget(new QLabel(QStringLiteral("本园区黑名单（已发布的与联盟共享，身份证号只以密文上传）"), page));
    // This grid reads the local database, so the ID number is shown in full here;
    // sendBlacklistEntry sends only its keyed hash.
    auto* entries = new DatasetModel(*m_entries,
                                     {{QStringLiteral("name"), QStringLiteral("客户名称"), F::Text, GridColumn::Footer::Count,
                                       QStringLiteral("记录数：")},
                                      {QStringLiteral("expand1"), QStringLiteral("身份证号")},
                                      {QStringLiteral("expand9"), QStringLiteral("日期"), F::Date},
                                      {QStringLiteral("expand10"), QStringLiteral("已发布"), F::Check},
                                      {QStringLiteral("expand20"), QStringLiteral("列入黑名单原因")}},
                                     page);
    DataGrid* entryGrid = grid(entries, QStringLiteral("entries"));
    own->addWidget(entryGrid, 1);
    auto* form = new QFormLayout;
    m_tenantName = edit(QStringLiteral("tenantName"), page);
    m_idNumber = edit(QStringLiteral("idNumber"), page);
    m_listed = WindowParts::dateEdit(QStringLiteral("listed"), page);
    m_listed->setMaximumWidth(160);
    m_reason = edit(QStringLiteral("reason"), page);
    m_published = new QCheckBox(QStringLiteral("已发布"), page);
    m_published->setObjectName(QStringLiteral("published"));
    form->addRow(QStringLiteral("客户名称："), m_tenantName);
    form->addRow(QStringLiteral("身份证号："), m_idNumber);
    form->addRow(QStringLiteral("日期："), m_listed);
    form->addRow(QStringLiteral("列入黑名单原因："), m_reason);
    form->addRow(QString(), m_published);
    own->addLayout(form);
    QList<QPushButton*> buttons;
    // The code takes the three buttons back in caption order, and the indices 0 to 2 below depend
    // on it.
    own->addLayout(WindowParts::buttonRow(page, {QStringLiteral("新增"), QStringLiteral("保存"), QStringLiteral("删除")}, &buttons));
    buttons[0]->setObjectName(QStringLiteral("newEntry"));
    buttons[1]->setObjectName(QStringLiteral("saveEntry"));
    buttons[2]->setObjectName(QStringLiteral("removeEntry"));
    connect(buttons[0], &QPushButton::clicked, this, &TfrmGroup::newEntry);
    connect(buttons[1], &QPushButton::clicked, this, &TfrmGroup::saveEntry);
    connect(buttons[2], &QPushButton::clicked, this, &TfrmGroup::removeEntry);
    // Moving the grid's current row refills the form, so the form edits the selected entry until
    // newEntry clears it.
    connect(m_entries.get(), &Dataset::currentRowChanged, this, &TfrmGroup::showEntry);
    layout->addLayout(own, 1);

    auto* others = new QVBoxLayout;
    others->addWidget(new QLabel(QStringLiteral("联盟各园区（查看对方的整份黑名单须对方同意）"), page));
    auto* requests = new DatasetModel(*m_requests,
                                      {{QStringLiteral("name"), QStringLiteral("园区")},
                                       {QStringLiteral("my_request"), QStringLiteral("本园区的申请")},
                                       {QStringLiteral("their_request"), QStringLiteral("对方的申请")}},
                                      page);
    others->addWidget(grid(requests, QStringLiteral("requests")), 1);
    QList<QPushButton*> answers;
    others->addLayout(WindowParts::buttonRow(page, {QStringLiteral("申请查看"), QStringLiteral("同意"), QStringLiteral("拒绝")}, &answers));
    answers[0]->setObjectName(QStringLiteral("ask"));
    answers[1]->setObjectName(QStringLiteral("accept"));
    answers[2]->setObjectName(QStringLiteral("decline"));
    connect(answers[0], &QPushButton::clicked, this, &TfrmGroup::askToRead);
    // Accept and decline share answerRequest, which takes the answer as its argument.
    connect(answers[1], &QPushButton::clicked, this, [this] { answerRequest(true); });
    connect(answers[2], &QPushButton::clicked, this, [this] { answerRequest(false); });
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("可查看的黑名单，客户名称："), page));
    m_readableSearch = WindowParts::filterEdit(QStringLiteral("readableSearch"), page);
    row->addWidget(m_readableSearch);
    row->addStretch();
    others->addLayout(row);
    auto* readable = new DatasetModel(*m_readable,
                                      {{QStringLiteral("estate_name"), QStringLiteral("园区")},
                                       {QStringLiteral("tenant_name"), QStringLiteral("客户名称")},
                                       {QStringLiteral("listed_on"), QStringLiteral("日期"), F::Date},
                                       {QStringLiteral("reason"), QStringLiteral("列入黑名单原因")}},
                                      page);
    others->addWidget(grid(readable, QStringLiteral("readable")), 1);
    // The readable list is refreshed only by Enter, and readRequests rereads the request grid as
    // well.
    connect(m_readableSearch, &QLineEdit::returnPressed, this, &TfrmGroup::readRequests);
    layout->addLayout(others, 1);
    return page;
}

QWidget* TfrmGroup::administratorPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* model = new DatasetModel(*m_summaries,
                                   {{QStringLiteral("month"), QStringLiteral("月份")},
                                    {QStringLiteral("estate_name"), QStringLiteral("园区")},
                                    {QStringLiteral("rent"), QStringLiteral("租金"), F::Money, GridColumn::Footer::Sum},
                                    {QStringLiteral("utilities"), QStringLiteral("水电费"), F::Money, GridColumn::Footer::Sum},
                                    {QStringLiteral("late_fees"), QStringLiteral("滞纳金"), F::Money, GridColumn::Footer::Sum},
                                    {QStringLiteral("check_ins"), QStringLiteral("入住收费"), F::Money, GridColumn::Footer::Sum},
                                    {QStringLiteral("supplementary"), QStringLiteral("中途补费"), F::Money, GridColumn::Footer::Sum},
                                    {QStringLiteral("other_income"), QStringLiteral("其他收入"), F::Money, GridColumn::Footer::Sum},
                                    {QStringLiteral("expenses"), QStringLiteral("其他支出"), F::Money, GridColumn::Footer::Sum},
                                    {QStringLiteral("refunds"), QStringLiteral("退房退款"), F::Money, GridColumn::Footer::Sum},
                                    {QStringLiteral("deposits_held"), QStringLiteral("月末押金"), F::Money, GridColumn::Footer::Sum},
                                    {QStringLiteral("units"), QStringLiteral("房间数"), F::Integer},
                                    {QStringLiteral("vacant_days"), QStringLiteral("空置房天数"), F::Integer},
                                    {QStringLiteral("uploaded"), QStringLiteral("上传时间"), F::DateTime}},
                                   page);
    layout->addWidget(grid(model, QStringLiteral("summaries")), 1);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("系统公告："), page));
    m_notice = edit(QStringLiteral("notice"), page);
    // The field starts from the notice the server holds now.
    m_notice->setText(GroupBoard::notice(m_group));
    row->addWidget(m_notice, 1);
    QPushButton* publish = button(QStringLiteral("发布系统公告"), QStringLiteral("setNotice"), page);
    row->addWidget(publish);
    layout->addLayout(row);
    connect(publish, &QPushButton::clicked, this, &TfrmGroup::setNotice);
    return page;
}

void TfrmGroup::searchListings()
{
    // Without a reached server the grid keeps whatever it showed before.
    if (m_reached)
        Reported(OpenQuery(GroupBoard::listings(m_listingSearch->text()), *m_listings));
}

void TfrmGroup::readAnnouncements()
{
    if (m_reached)
        Reported(OpenQuery(GroupBoard::announcements(), *m_announcements));
}

void TfrmGroup::publishAnnouncement()
{
    // A title of only spaces counts as empty; queueAnnouncement trims the title again before
    // storing it.
    if (m_title->text().trimmed().isEmpty()) {
        Messages::current().warn(QStringLiteral("公告标题不能为空!"));
        m_title->setFocus();
        return;
    }
    // The announcement is queued first, then the form is cleared and the outbox flushed. If the
    // server does not take it, it stays queued and the state line counts it as waiting.
    if (!GroupUpload::queueAnnouncement(m_dm.db(), m_title->text(), m_body->toPlainText(), m_validUntil->date())) {
        Messages::current().warn(QStringLiteral("公告没有发布：") + m_dm.db().lastError());
        return;
    }
    m_title->clear();
    m_body->clear();
    upload();
}

void TfrmGroup::withdrawAnnouncement()
{
    // Only a row whose own flag is set can be withdrawn. Its entry value is the id the withdrawal
    // is matched on.
    if (m_announcements->isEmpty() || !m_announcements->flag(QStringLiteral("own"))) {
        Messages::current().info(QStringLiteral("请先选中本园区发布的公告。"));
        return;
    }
    if (!Messages::current().ask(QStringLiteral("是否要撤销公告“%1”？").arg(m_announcements->text(QStringLiteral("title")))))
        return;
    // Nothing is flushed when the withdrawal could not be queued.
    if (GroupUpload::queueWithdrawal(m_dm.db(), m_announcements->text(QStringLiteral("entry"))))
        upload();
}

void TfrmGroup::readBlacklist()
{
    // The local blacklist needs no server, so it is read even when the group is unreachable, and
    // the current row is kept across the reread.
    Reported(OpenQueryKeepingRow(BlacklistRegister::entries(), *m_entries));
    showEntry();
}

void TfrmGroup::showEntry()
{
    const bool any = !m_entries->isEmpty();
    // With no rows the id becomes 0 and the date resets to today, the same state newEntry leaves.
    m_entryId = any ? m_entries->value(QStringLiteral("id")).toLongLong() : 0;
    m_tenantName->setText(any ? m_entries->text(QStringLiteral("name")) : QString());
    m_idNumber->setText(any ? m_entries->text(QStringLiteral("expand1")) : QString());
    m_listed->setDate(any ? m_entries->date(QStringLiteral("expand9")) : Clock::today());
    m_reason->setText(any ? m_entries->text(QStringLiteral("expand20")) : QString());
    m_published->setChecked(any && m_entries->flag(QStringLiteral("expand10")));
}

void TfrmGroup::newEntry()
{
    // Sets the id to 0, the value showEntry uses when nothing is selected, clears the fields and
    // checks published by default.
    m_entryId = 0;
    m_tenantName->clear();
    m_idNumber->clear();
    m_listed->setDate(Clock::today());
    m_reason->clear();
    m_published->setChecked(true);
    m_tenantName->setFocus();
}

void TfrmGroup::saveEntry()
{
    // save returns the entry's id, which may be a new one. The list is reopened and that id
    // located, so the form shows what was saved before the upload sends what waits.
    const Result<qint64> saved = BlacklistRegister::save(
        m_dm.db(), {m_entryId, m_tenantName->text(), m_idNumber->text(), m_listed->date(), m_reason->text(), m_published->isChecked()});
    if (!Reported(saved))
        return;
    Reported(OpenQuery(BlacklistRegister::entries(), *m_entries));
    m_entries->locate(QStringLiteral("id"), *saved);
    showEntry();
    upload();
}

void TfrmGroup::removeEntry()
{
    // m_entryId is 0 when the list is empty or after newEntry, so there is nothing to delete.
    if (m_entryId == 0 || !Messages::current().ask(QStringLiteral("是否要删除该黑名单？已发布的将从联盟撤回。")))
        return;
    if (!Reported(BlacklistRegister::remove(m_dm.db(), m_entryId)))
        return;
    readBlacklist();
    upload();
}

void TfrmGroup::readRequests()
{
    if (!m_reached)
        return;
    // The request grid keeps its current row across the reread, so ask and answer stay on the same
    // estate.
    Reported(OpenQueryKeepingRow(GroupBlacklist::estatesAndRequests(), *m_requests));
    Reported(OpenQuery(GroupBlacklist::readableEntries(m_readableSearch->text()), *m_readable));
}

void TfrmGroup::askToRead()
{
    if (m_requests->isEmpty())
        return;
    // Acts on the id of the selected row and rereads both group grids only when the call succeeds.
    if (Reported(GroupBlacklist::ask(m_group, m_requests->value(QStringLiteral("id")).toInt())))
        readRequests();
}

void TfrmGroup::answerRequest(bool accept)
{
    if (m_requests->isEmpty())
        return;
    if (Reported(GroupBlacklist::answer(m_group, m_requests->value(QStringLiteral("id")).toInt(), accept)))
        readRequests();
}

// Gets no reach check, because only the administrator view calls it and that view exists only when
// the server was reached.
void TfrmGroup::readSummaries() { Reported(OpenQuery(GroupBoard::summariesByEstate(), *m_summaries)); }

// The result is only reported; the field keeps what was typed either way.
void TfrmGroup::setNotice() { Reported(GroupBoard::setNotice(m_group, m_notice->text())); }

void TfrmGroup::upload()
{
    // The phone sent with the listings is the local setting lxdh.
    const GroupOutbox::Flushed flushed = GroupUpload::send(m_dm.db(), m_group, m_dm.setting(QStringLiteral("lxdh")));
    // A flush with no error shows the server answers. After an error, reach() decides whether the
    // group grids below are read at all.
    m_reached = flushed.error.isEmpty() || m_group.reach();
    showQueue(flushed.error);
    searchListings();
    readAnnouncements();
    readRequests();
}

void TfrmGroup::showQueue(const QString& error)
{
    // The administrator has no queue of its own, so its count is always 0.
    const int waiting = m_administrator ? 0 : GroupOutbox::waiting(m_dm.db());
    if (!error.isEmpty()) {
        // The server's error is cut to 120 characters to keep the state line short.
        WindowParts::showState(m_state, QStringLiteral("联盟服务器连不上，%1 项上传等服务器恢复后再发送。%2").arg(waiting).arg(error.left(120)), false);
        return;
    }
    WindowParts::showState(m_state,
                           m_administrator ? QStringLiteral("联盟管理员：各园区的月报汇总")
                                           : QStringLiteral("已连接联盟服务器（%1）。等待上传：%2 项。")
                                                 .arg(m_group.config().estateName)
                                                 .arg(waiting),
                           true);
}
