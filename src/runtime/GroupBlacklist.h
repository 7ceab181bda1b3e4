#pragma once

#include "data/SqlStatement.h"
#include "framework/Result.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class GroupServer;

// The group's shared blacklist: who is on it as this estate sees it, and the requests between
// estates to read each other's whole list.
namespace GroupBlacklist {

inline const QString Question = QStringLiteral("此客户已列入【鹿鸣庐联盟】黑名单,是否确定要登记？");
inline const QString Unreachable = QStringLiteral("联盟服务器连不上，没有查黑名单");

struct Match {
    QString tenantName;
    QString reason;
    QString estate;
    QDate listedOn;
};

struct Answer {
    bool reached = false;
    QList<Match> matches;
    // The entries found, one line each: reason, estate and date; "" when none.
    QString text() const;
};

// Looks the identity number up (by its keyed hash), or the name when there is no number.
Answer lookup(GroupServer& group, const QString& idNumber, const QString& name);

// What registering a tenant asks of the group: the text of the entries found ("" for none).
using Lookup = std::function<QString(const QString& idNumber, const QString& name)>;
// The group's lookup for registering tenants: "" without a group; when the server cannot be reached
// it says so through the program's messages and lets the registration go on.
Lookup lookupFor(GroupServer& group);
// Whether to go on registering: without a lookup or a match yes, with a match the clerk decides.
bool allowsRegistering(const Lookup& lookup, const Confirm& confirm, const QString& idNumber, const QString& name);

// The estates of the group but this one, with where the requests between them stand (mine to
// them as "my_request", theirs to me as "their_request").
SqlStatement estatesAndRequests();
// The entries this estate may read whole: its own and those of estates that accepted its request.
SqlStatement readableEntries(const QString& search);
Status ask(GroupServer& group, int owner);
Status answer(GroupServer& group, int asker, bool accept);

} // namespace GroupBlacklist
