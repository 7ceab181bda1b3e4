/*
 * Queues uploads for the group in the local table group_outbox and later sends them in sequence
 * order. enqueue writes a job with a fresh UUID and the next seq. flush reads every unsent job,
 * reaches the server eagerly, and hands each job to send with the Sender registered for its kind.
 * send records a receipt on the group and applies the payload in one group transaction, then marks
 * the job sent locally. This lets a job whose local mark was lost be sent again without being
 * applied twice.
 */
#include "runtime/GroupOutbox.h"

#include "data/Database.h"
#include "data/RowCursor.h"
#include "framework/Clock.h"
#include "runtime/GroupServer.h"

#include <QUuid>

namespace GroupOutbox {
namespace {
// The fixed-width stamp sorts as text in time order. queuedToday's made >= "yyyy-MM-dd" therefore
// catches any stamp from today onward.
QString stamp() { return Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); }

struct Job {
    QString id, kind, payload;
};

bool send(Database& local, GroupServer& group, const Job& job, const Sender& sender)
{
    Database& db = group.db();
    Transaction transaction(db);
    SqlStatement receipt(QStringLiteral("insert into receipts (job, kind) values (:job, :kind) on conflict do nothing"));
    // The result is 1 on the first arrival and 0 when the receipt already exists, meaning the job
    // was applied before. It is negative on error.
    const int arrived = db.changedRows(receipt.bind(QStringLiteral("job"), job.id).bind(QStringLiteral("kind"), job.kind));
    // The sender runs only on the first arrival. If the commit succeeds but the local mark below
    // fails, the job stays unsent, and its next send finds the receipt, skips the sender and just
    // marks it.
    if (arrived < 0 || (arrived == 1 && !sender(local, db, job.payload)) || !transaction.commit())
        return false;
    SqlStatement sent(QStringLiteral("update group_outbox set sent = :sent where job = :job"));
    return local.execute(sent.bind(QStringLiteral("sent"), stamp()).bind(QStringLiteral("job"), job.id));
}
} // namespace

bool enqueue(Database& local, const QString& kind, const QString& payload)
{
    Transaction transaction(local);
    // This runs inside the transaction: an empty table gives seq 1, otherwise the highest seq plus
    // one.
    const int seq = local.scalar(QStringLiteral("select coalesce(max(seq), 0) + 1 from group_outbox")).toInt();
    SqlStatement job(QStringLiteral("insert into group_outbox (job, seq, kind, payload, made) values (:job, :seq, :kind, :payload, :made)"));
    // The UUID is the job's identity on both sides. It is also the receipt key that makes a resend
    // harmless.
    job.bind(QStringLiteral("job"), QUuid::createUuid().toString(QUuid::WithoutBraces))
        .bind(QStringLiteral("seq"), seq)
        .bind(QStringLiteral("kind"), kind)
        .bind(QStringLiteral("payload"), payload)
        .bind(QStringLiteral("made"), stamp());
    return local.execute(job) && transaction.commit();
}

QString lastPayload(Database& local, const QString& kind)
{
    // Picks the newest job by seq, whether sent or not.
    SqlStatement last(QStringLiteral("select payload from group_outbox where kind = :kind order by seq desc limit 1"));
    return local.scalar(last.bind(QStringLiteral("kind"), kind)).toString();
}

bool queuedToday(Database& local, const QString& kind)
{
    SqlStatement today(QStringLiteral("select count(*) from group_outbox where kind = :kind and made >= :today"));
    today.bind(QStringLiteral("kind"), kind).bind(QStringLiteral("today"), Clock::today().toString(Qt::ISODate));
    return local.scalar(today).toInt() > 0;
}

int waiting(Database& local) { return local.scalar(QStringLiteral("select count(*) from group_outbox where sent is null")).toInt(); }

Flushed flush(Database& local, GroupServer& group, const QHash<QString, Sender>& senders)
{
    QList<Job> jobs;
    RowCursor rows(local);
    // Jobs are read in seq order, with made as a tiebreak, which is the order they are sent.
    if (rows.open(QStringLiteral("select job, kind, payload from group_outbox where sent is null order by seq, made"))) {
        while (rows.next())
            jobs.append({rows.text(0), rows.text(1), rows.text(2)});
    }
    Flushed flushed;
    // left starts as the whole queue and moves to sent one job at a time.
    flushed.left = static_cast<int>(jobs.size());
    if (rows.failed()) {
        flushed.error = local.lastError();
        return flushed;
    }
    // With nothing waiting, no connection is attempted.
    if (jobs.isEmpty())
        return flushed;
    // The reach is eager, so a flush tries even during the wait after a failure.
    if (!group.reach(true)) {
        flushed.error = group.lastError();
        return flushed;
    }
    for (const Job& job : jobs) {
        const auto sender = senders.constFind(job.kind);
        // An unknown kind or a failed send stops the flush there, so later jobs never overtake an
        // earlier one.
        if (sender == senders.cend() || !send(local, group, job, *sender)) {
            flushed.error = sender == senders.cend() ? QStringLiteral("不认识的上传：") + job.kind : group.db().lastError();
            return flushed;
        }
        ++flushed.sent;
        --flushed.left;
    }
    return flushed;
}

} // namespace GroupOutbox
