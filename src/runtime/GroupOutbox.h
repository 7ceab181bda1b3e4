#pragma once

#include <QHash>
#include <QString>

#include <functional>

class Database;
class GroupServer;

// The estate's queue of uploads to the group (table group_outbox): each job is written here first
// and sent when the group's server answers. A job carries a number of its own that the group keeps
// on arrival, so a job sent again after its answer was lost is not applied twice.
namespace GroupOutbox {

bool enqueue(Database& local, const QString& kind, const QString& payload);
// The payload of the newest job of the kind, sent or not; "" when there is none.
QString lastPayload(Database& local, const QString& kind);
// Whether a job of the kind was queued today.
bool queuedToday(Database& local, const QString& kind);
int waiting(Database& local);

// Applies one job's payload on the group's connection, inside the group's transaction.
using Sender = std::function<bool(Database& local, Database& group, const QString& payload)>;

struct Flushed {
    int sent = 0;
    int left = 0;
    QString error; // why the rest waits; "" when nothing is left
};
// Sends the waiting jobs in their order and stops at the first that does not arrive.
Flushed flush(Database& local, GroupServer& group, const QHash<QString, Sender>& senders);

} // namespace GroupOutbox
