#pragma once

#include "data/SqlStatement.h"
#include "framework/Result.h"

#include <QDate>
#include <QString>

class Database;

// The estate's own blacklist (kind 111): each entry kept here, and sent to the group while it is
// marked 已发布. Every change queues the entry's upload in the same transaction.
namespace BlacklistRegister {

struct Entry {
    qint64 id = 0; // 0: a new entry
    QString tenantName;
    QString idNumber;
    QDate listed;
    QString reason;
    bool published = false;
};

SqlStatement entries();
// Saves the entry and queues it for the group; the id of the row saved.
Result<qint64> save(Database& local, const Entry& entry);
Status remove(Database& local, qint64 id);

} // namespace BlacklistRegister
