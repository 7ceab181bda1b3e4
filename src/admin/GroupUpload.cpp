/*
 * Sends an estate's data to its group server through the local outbox. The queue functions only
 * record jobs as a kind and a payload in the local database through GroupOutbox. send hands the
 * outbox a table from each kind to a sender, which reads the local rows it needs and writes them
 * to the group database. Listings and contacts are deleted and rewritten whole for the estate,
 * summaries and announcements are upserted on a key, and a blacklist entry is withdrawn and then
 * listed again if it is still published. keepUp and uploadNow join the two halves: they queue what
 * is due, then flush when the server answers.
 */
#include "admin/GroupUpload.h"

#include "data/Database.h"
#include "data/RowCursor.h"
#include "data/columns/BlacklistColumns.h"
#include "framework/Clock.h"
#include "reports/MonthSummary.h"
#include "runtime/GroupServer.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace GroupUpload {
namespace {
// A number typed as text on a unit (area, rent); none when it is no number.
QVariant numberOrNull(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? QVariant(value) : QVariant(QMetaType::fromType<double>());
}

// Inserts rows in statements of a hundred; the group's tables keep row-level security, under which
// the server takes no COPY.
bool insertRows(Database& group, const QString& table, const QStringList& columns, const QList<QVariantList>& rows)
{
    // Each statement binds one placeholder per cell, so 100 rows of the seven listing columns make
    // 700 parameters. 250 rows go out as statements of 100, 100 and 50. With no rows the loop is
    // skipped and the call returns true.
    constexpr int PerStatement = 100;
    for (qsizetype start = 0; start < rows.size(); start += PerStatement) {
        QStringList tuples;
        QVariantMap values;
        SqlStatement insert;
        const qsizetype end = std::min(rows.size(), start + PerStatement);
        for (qsizetype r = start; r < end; ++r) {
            QStringList names;
            for (qsizetype c = 0; c < columns.size(); ++c) {
                // Placeholders are numbered within their own statement. The 102nd row (r = 101,
                // start = 100), third column, is bound as :r1c2.
                const QString name = QStringLiteral("r%1c%2").arg(r - start).arg(c);
                names << QLatin1Char(':') + name;
                values.insert(name, rows[r][c]);
            }
            tuples << QLatin1Char('(') + names.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        // Table and column names are spliced into the statement text, so they must come from the
        // code; only the cell values are bound.
        insert = SqlStatement(QStringLiteral("insert into %1 (%2) values %3")
                                  .arg(table, columns.join(QStringLiteral(", ")), tuples.join(QStringLiteral(", "))));
        for (auto value = values.cbegin(); value != values.cend(); ++value)
            insert.bind(value.key(), value.value());
        // A failed batch ends the call with false, and the batches before it stay written.
        if (!group.execute(insert))
            return false;
    }
    return true;
}

// sendListings and vacancyPrint share this query, so the fingerprint and the rows sent describe
// the same units. coalesce turns NULLs into empty text, order by id keeps the fingerprint stable
// between runs, and units with expand10 set are left out.
const char* const VacantUnits = "select id, code, coalesce(fwlx, ''), coalesce(expand1, ''), coalesce(expand5, ''), "
                                "coalesce(expand7, '') from baseinfo where flag = 4 and coalesce(expand10, false) = false order by id";

// The payload is the local entry id as text. The estate's group row is removed first, so a re-send
// replaces it rather than adding a second one. When the read finds no published row, that removal
// is the whole job, and it succeeds unless the cursor failed.
bool sendBlacklistEntry(Database& local, Database& group, GroupServer& server, const QString& payload)
{
    SqlStatement read(QStringLiteral("select name, expand1, expand20, expand9 from baseinfo where flag = :kind and id = :id "
                                     "and expand10 = true"));
    read.bind(QStringLiteral("kind"), BlacklistColumn::Kind).bind(QStringLiteral("id"), payload.toLongLong());
    RowCursor row(local);
    if (!row.open(read))
        return false;
    SqlStatement withdraw(QStringLiteral("delete from blacklist where estate = group_estate() and entry = :entry"));
    if (!group.execute(withdraw.bind(QStringLiteral("entry"), payload.toLongLong())))
        return false;
    if (!row.next())
        return !row.failed();
    // Only server.keyedHash of the ID number is sent. An empty number sends an empty hash, but a
    // non-empty number that could not be hashed fails the job rather than listing the entry
    // without it.
    const QString number = row.text(1);
    const QString hash = server.keyedHash(number);
    if (!number.trimmed().isEmpty() && hash.isEmpty())
        return false;
    SqlStatement list(QStringLiteral("insert into blacklist (entry, tenant_name, id_hash, reason, listed_on) "
                                     "values (:entry, :name, :hash, :reason, :listed)"));
    list.bind(QStringLiteral("entry"), payload.toLongLong())
        .bind(QStringLiteral("name"), row.text(0).trimmed())
        .bind(QStringLiteral("hash"), hash)
        .bind(QStringLiteral("reason"), row.text(2))
        .bind(QStringLiteral("listed"), row.date(3).isValid() ? QVariant(row.date(3)) : QVariant(QMetaType::fromType<QDate>()));
    return group.execute(list);
}

// The payload (the vacancy fingerprint) is ignored. Units are read as they stand at send time, so
// a late flush still sends the current vacancies.
bool sendListings(Database& local, Database& group, const QString& phone)
{
    QList<QVariantList> rows;
    RowCursor units(local);
    if (!units.open(VacantUnits))
        return false;
    while (units.next())
        rows.append({units.integer(0), units.text(5), units.text(1), units.text(2), numberOrNull(units.text(3)),
                     numberOrNull(units.text(4)), phone});
    // && stops at the first failure, so a read that fails leaves the estate's existing group
    // listings untouched.
    return !units.failed() && group.execute(QStringLiteral("delete from listings where estate = group_estate()")) &&
           insertRows(group, QStringLiteral("listings"),
                      {QStringLiteral("unit"), QStringLiteral("building"), QStringLiteral("unit_code"), QStringLiteral("unit_type"),
                       QStringLiteral("area"), QStringLiteral("rent"), QStringLiteral("phone")},
                      rows);
}

bool sendAnnouncement(Database& group, const QString& payload)
{
    // The payload is the compact JSON from queueAnnouncement. The upsert on (estate, entry) lets a
    // re-sent job overwrite the same announcement, and a valid_until that does not parse is stored
    // as NULL.
    const QJsonObject notice = QJsonDocument::fromJson(payload.toUtf8()).object();
    const QDate until = QDate::fromString(notice.value(QStringLiteral("valid_until")).toString(), Qt::ISODate);
    SqlStatement publish(QStringLiteral("insert into announcements (entry, title, body, valid_until) values (:entry, :title, :body, :until) "
                                        "on conflict (estate, entry) do update set title = excluded.title, body = excluded.body, "
                                        "valid_until = excluded.valid_until"));
    publish.bind(QStringLiteral("entry"), notice.value(QStringLiteral("entry")).toString())
        .bind(QStringLiteral("title"), notice.value(QStringLiteral("title")).toString())
        .bind(QStringLiteral("body"), notice.value(QStringLiteral("body")).toString())
        .bind(QStringLiteral("until"), until.isValid() ? QVariant(until) : QVariant(QMetaType::fromType<QDate>()));
    return group.execute(publish);
}

bool sendWithdrawal(Database& group, const QString& entry)
{
    SqlStatement withdraw(QStringLiteral("delete from announcements where estate = group_estate() and entry = :entry"));
    return group.execute(withdraw.bind(QStringLiteral("entry"), entry));
}

// The payload is a month as yyyy-MM, and appending -01 gives the first day that MonthSummary::of
// takes. The job fails when the summary cannot be computed.
bool sendSummary(Database& local, Database& group, const QString& month)
{
    const Result<MonthSummary> summary = MonthSummary::of(local, QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate));
    if (!summary)
        return false;
    // The key is (estate, month), so sending the same month again replaces its figures and sets
    // uploaded to now().
    SqlStatement upload(QStringLiteral(
        "insert into summaries (month, rent, utilities, late_fees, check_ins, supplementary, other_income, expenses, refunds, "
        "deposits_held, units, vacant_days) values (:month, :rent, :utilities, :late, :checkins, :supplementary, :other, "
        ":expenses, :refunds, :deposits, :units, :vacant) on conflict (estate, month) do update set rent = excluded.rent, "
        "utilities = excluded.utilities, late_fees = excluded.late_fees, check_ins = excluded.check_ins, "
        "supplementary = excluded.supplementary, other_income = excluded.other_income, expenses = excluded.expenses, "
        "refunds = excluded.refunds, deposits_held = excluded.deposits_held, units = excluded.units, "
        "vacant_days = excluded.vacant_days, uploaded = now()"));
    upload.bind(QStringLiteral("month"), summary->month)
        .bind(QStringLiteral("rent"), summary->rent)
        .bind(QStringLiteral("utilities"), summary->utilities)
        .bind(QStringLiteral("late"), summary->lateFees)
        .bind(QStringLiteral("checkins"), summary->checkIns)
        .bind(QStringLiteral("supplementary"), summary->supplementary)
        .bind(QStringLiteral("other"), summary->otherIncome)
        .bind(QStringLiteral("expenses"), summary->expenses)
        .bind(QStringLiteral("refunds"), summary->refunds)
        .bind(QStringLiteral("deposits"), summary->depositsHeld)
        .bind(QStringLiteral("units"), summary->units)
        .bind(QStringLiteral("vacant"), summary->vacantDays);
    return group.execute(upload);
}

bool sendContacts(Database& local, Database& group)
{
    QList<QVariantList> rows;
    RowCursor tenants(local);
    // Only rows with flag 2 whose istrue and is_sc are both true are sent. As with listings, the
    // estate's contacts are deleted and rewritten whole.
    if (!tenants.open(QStringLiteral("select id, name, coalesce(expand3, ''), coalesce(expand4, ''), coalesce(zdb, '') from baseinfo "
                                     "where flag = 2 and istrue = true and is_sc = true order by id")))
        return false;
    while (tenants.next())
        rows.append({tenants.integer(0), tenants.text(1), tenants.text(2), tenants.text(3), tenants.text(4)});
    return !tenants.failed() && group.execute(QStringLiteral("delete from contacts where estate = group_estate()")) &&
           insertRows(group, QStringLiteral("contacts"),
                      {QStringLiteral("tenant"), QStringLiteral("tenant_name"), QStringLiteral("contact"), QStringLiteral("phone"),
                       QStringLiteral("unit_code")},
                      rows);
}

// What the vacant units look like now, to tell whether the group's listings are behind.
QString vacancyPrint(Database& local, bool* ok)
{
    // Each of the six fields ends with 0x1f and each row with 0x1e, so moving text between fields
    // or rows changes the hash: "ab","c" and "a","bc" differ.
    QCryptographicHash print(QCryptographicHash::Sha256);
    RowCursor units(local);
    *ok = units.open(VacantUnits);
    while (*ok && units.next()) {
        for (int c = 0; c < 6; ++c)
            print.addData((units.text(c) + QLatin1Char('\x1f')).toUtf8());
        print.addData(QByteArrayView("\x1e"));
    }
    *ok = *ok && !units.failed();
    return QString::fromLatin1(print.result().toHex());
}
} // namespace

bool queueBlacklistEntry(Database& local, qint64 entryId)
{
    return GroupOutbox::enqueue(local, BlacklistEntry, QString::number(entryId));
}

bool queueAnnouncement(Database& local, const QString& title, const QString& body, const QDate& validUntil)
{
    // A fresh UUID names the announcement. The same value is sent as entry, and it is the key for
    // later upserts and for a withdrawal.
    const QJsonObject notice{{QStringLiteral("entry"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                             {QStringLiteral("title"), title.trimmed()},
                             {QStringLiteral("body"), body},
                             {QStringLiteral("valid_until"), validUntil.toString(Qt::ISODate)}};
    return GroupOutbox::enqueue(local, Announcement, QString::fromUtf8(QJsonDocument(notice).toJson(QJsonDocument::Compact)));
}

bool queueWithdrawal(Database& local, const QString& entry) { return GroupOutbox::enqueue(local, Withdrawal, entry); }

bool noteVacancies(Database& local)
{
    bool ok = false;
    const QString print = vacancyPrint(local, &ok);
    if (!ok)
        return false;
    // A new Listings job is queued only when the fingerprint differs from the payload of the last
    // one. When they match, nothing is queued and the call returns true.
    return print == GroupOutbox::lastPayload(local, Listings) || GroupOutbox::enqueue(local, Listings, print);
}

bool queueMonthlyUpload(Database& local, const QDate& today)
{
    // Working from the first of the month keeps addMonths from clamping days. back runs from 11
    // down to 0, so the eleven earlier months and the current one are queued oldest first.
    const QDate first(today.year(), today.month(), 1);
    for (int back = SummaryMonths - 1; back >= 0; --back) {
        if (!GroupOutbox::enqueue(local, Summary, first.addMonths(-back).toString(QStringLiteral("yyyy-MM"))))
            return false;
    }
    // The first failed enqueue ends the call, so a failure can leave only some of the months
    // queued.
    return GroupOutbox::enqueue(local, Contacts, QString()) && noteVacancies(local);
}

// Once a Summary job is queued today, by either path, this returns false until tomorrow.
bool dailyUploadDue(Database& local) { return !GroupOutbox::queuedToday(local, Summary); }

GroupOutbox::Flushed send(Database& local, GroupServer& group, const QString& phone)
{
    // Each lambda adapts one sender to the outbox's signature (local database, group database,
    // payload); the listings and contacts senders ignore the payload. The captures refer to this
    // call's arguments, so the table serves only the flush below.
    const QHash<QString, GroupOutbox::Sender> senders{
        {BlacklistEntry, [&group](Database& l, Database& g, const QString& p) { return sendBlacklistEntry(l, g, group, p); }},
        {Listings, [&phone](Database& l, Database& g, const QString&) { return sendListings(l, g, phone); }},
        {Announcement, [](Database&, Database& g, const QString& p) { return sendAnnouncement(g, p); }},
        {Withdrawal, [](Database&, Database& g, const QString& p) { return sendWithdrawal(g, p); }},
        {Summary, [](Database& l, Database& g, const QString& p) { return sendSummary(l, g, p); }},
        {Contacts, [](Database& l, Database& g, const QString&) { return sendContacts(l, g); }},
    };
    return GroupOutbox::flush(local, group, senders);
}

Status uploadNow(Database& local, GroupServer& group, const QString& phone, const QDate& today)
{
    // Queueing comes first, so the current summaries, contacts and listings are in the outbox
    // before the flush. A failed queue reports the local database's last error.
    if (!queueMonthlyUpload(local, today))
        return Status::failure(QStringLiteral("数据上传没有完成：") + local.lastError());
    const GroupOutbox::Flushed flushed = send(local, group, phone);
    // Jobs still waiting mean the server stopped taking them. They stay queued, and the message
    // gives their count and the server's error.
    if (flushed.left > 0)
        return Status::failure(QStringLiteral("联盟服务器连不上，%1 项上传等服务器恢复后再发送。\n%2").arg(flushed.left).arg(flushed.error));
    return Status::success(QStringLiteral("数据上传完成：%1 项已送到联盟服务器。").arg(flushed.sent));
}

void keepUp(Database& local, GroupServer& group, const QString& phone, const QDate& today)
{
    // Does nothing without a configured group or an open local database. The results of the steps
    // below are not reported.
    if (!group.configured() || !local.isOpen())
        return;
    noteVacancies(local);
    // The daily upload is queued at most once a day, because dailyUploadDue turns false as soon as
    // a Summary job is queued today.
    if (group.config().daily && dailyUploadDue(local))
        queueMonthlyUpload(local, today);
    // reach() is tried only when something is waiting, so an empty queue never contacts the
    // server.
    if (GroupOutbox::waiting(local) > 0 && group.reach())
        send(local, group, phone);
}

} // namespace GroupUpload
